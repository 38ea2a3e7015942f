#pragma once

// Finding and launching the cutting machine's design application on Linux. It is
// an outside product: the studio only starts it (with fixed arguments, never
// through a shell) and sends it nothing. It is found, in this order, as
// - the program configured in the studio's settings under
//   "WendlebrookStudio.designApplicationCommand" (a program path), or
// - an installed desktop entry "com.cricut.design.desktop" in the applications folders.

#include "platform/PlatformServices.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct DesignApplicationCommand {
    QString program;
    QStringList arguments;

    bool operator==(const DesignApplicationCommand&) const = default;
};

class DesignApplicationLocator {
public:
    static constexpr const char* settingsKey = "WendlebrookStudio.designApplicationCommand";
    static constexpr const char* desktopEntryName = "com.cricut.design.desktop";

    // `settingsFile` is an INI settings file; `applicationFolders` are searched in order.
    DesignApplicationLocator(QString settingsFile, QStringList applicationFolders);
    // The studio's settings file and the XDG applications folders.
    static DesignApplicationLocator forThisSystem();

    // The configured program when it exists, else the first desktop entry's command.
    std::optional<DesignApplicationCommand> find() const;

    // The command of a desktop entry file: its Exec line split without a shell and
    // with the field codes (%f, %U, …) removed. None when the file has no usable
    // Exec line, is hidden, or names a TryExec program that is not installed.
    static std::optional<DesignApplicationCommand> readDesktopEntry(const QString& path);
    // An Exec value (already unescaped as a desktop-entry string) split into arguments.
    static QStringList splitExec(const QString& exec);

private:
    std::optional<DesignApplicationCommand> configuredCommand() const;

    QString m_settingsFile;
    QStringList m_applicationFolders;
};

// Whether a process runs whose executable has the base name of `program`, judged
// from the process folders under `processRoot` (normally /proc).
bool isProgramRunning(const QString& program, const QString& processRoot = QStringLiteral("/proc"));

class SystemDesignApplication : public DesignApplication {
public:
    // Starts a program detached; true when it started.
    using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;

    explicit SystemDesignApplication(DesignApplicationLocator locator = DesignApplicationLocator::forThisSystem(),
                                     QString processRoot = QStringLiteral("/proc"), Launcher launcher = {});

    // Opened when the application already runs (nothing is started) or was started.
    DesignSpaceOpening open() override;

private:
    DesignApplicationLocator m_locator;
    QString m_processRoot;
    Launcher m_launcher;
};
