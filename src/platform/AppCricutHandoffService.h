#pragma once

// Writes a cutting-machine hand-off package into a new folder the owner places,
// then helps the owner across: the upload instructions go to the clipboard, the
// folder is shown in the file browser and the design application is brought forward.

#include "services/handoff/CricutHandoffPackage.h"

#include <QString>

#include <stdexcept>

class PlatformServices;
class QWidget;

struct CricutHandoffResult {
    QString folderURL; // absolute path of the folder written
    DesignSpaceOpening designSpace = DesignSpaceOpening::notFound;
};

// The owner cancelled the folder panel: nothing was written.
class HandoffCancelled : public std::runtime_error {
public:
    HandoffCancelled() : std::runtime_error("The operation was cancelled.") {}
};

// A folder or file could not be created or written, or the package names a path
// outside its folder. Files already written stay in place.
class HandoffWriteError : public std::runtime_error {
public:
    explicit HandoffWriteError(const QString& description)
        : std::runtime_error(description.toStdString()), m_description(description) {}
    QString description() const { return m_description; }

private:
    QString m_description;
};

class AppCricutHandoffService {
public:
    AppCricutHandoffService() = delete;

    static constexpr const char* folderPanelTitle = "Choose Cricut Handoff Folder";
    static constexpr const char* folderPanelMessage =
        "Choose where Thistlemarch Pro should create the Cricut handoff package.";
    static constexpr const char* folderPanelConfirmLabel = "Create Handoff";
    static constexpr const char* defaultFolderName = "Cricut-Handoff";

    // Throws HandoffCancelled or HandoffWriteError.
    static CricutHandoffResult exportPackage(PlatformServices& services, QWidget* parent,
                                             const CricutHandoffPackage& package);

private:
    static QString uniqueFolderURL(const QString& folderName, const QString& parentFolder);
    static void checkPaths(const CricutHandoffPackage& package);
};
