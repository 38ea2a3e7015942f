#pragma once

#include <chrono>
#include <functional>
#include <optional>

// The desktop services of the running application: Qt's dialogs, the system
// clipboard, the browser and mail program, the file browser and the design
// application.

#include "platform/DesignApplicationLocator.h"
#include "platform/PlatformServices.h"

#include <memory>

class QMessageBox;

class SystemFileDialogs : public FileDialogs {
public:
    // Where the dialogs start: the Documents folder when there is one, else the home
    // folder (never the program's working folder).
    static QString startFolder();

    // Starts in startFolder() when the suggested name has no folder; the filter's
    // first pattern supplies the suffix of a name typed without one.
    std::optional<QString> saveFileName(QWidget* parent, const QString& suggestedName,
                                        const QString& nameFilter) override;
    // Folders only, new folders allowed; the message is shown below the file list.
    // Without a start folder of its own it starts in startFolder().
    std::optional<QString> chooseFolder(QWidget* parent, const FolderChoice& choice) override;
};

class SystemConfirmationDialogs : public ConfirmationDialogs {
public:
    // The question's box: the destructive button's label as its short window title, the
    // question in bold and the message below it, with room for the message to run on a
    // line or two rather than wrap in a narrow column; Cancel is the default.
    static std::unique_ptr<QMessageBox> confirmationBox(QWidget* parent, const QString& title, const QString& message,
                                                        const QString& destructiveLabel);

    bool confirmDestructive(QWidget* parent, const QString& title, const QString& message,
                            const QString& destructiveLabel) override;

    // The box of a question whether to save: as a confirmation's, with the save button
    // as the default (it loses nothing), then the one that goes on without saving;
    // Escape and the window's close button are Cancel.
    static std::unique_ptr<QMessageBox> saveQuestionBox(QWidget* parent, const QString& title,
                                                        const QString& message, const QString& saveLabel,
                                                        const QString& discardLabel);

    SaveChoice askToSave(QWidget* parent, const QString& title, const QString& message, const QString& saveLabel,
                         const QString& discardLabel) override;
};

class SystemClipboard : public Clipboard {
public:
    void setText(const QString& text) override;
    std::optional<QString> plainText() const override;
};

class SystemPrintDialogs : public PrintDialogs {
public:
    bool printWithPreview(QWidget* parent, QPrinter& printer,
                          const std::function<void(QPrinter&)>& paint) override;
};

class SystemUrlOpener : public UrlOpener {
public:
    // How long the desktop's opener may take to answer: still running after it, without
    // having failed, it has handed the address on (see open()).
    static constexpr std::chrono::milliseconds openerMoment{5000};

    // The desktop's opener, which every address is handed to: its path, or empty when
    // there is none.
    using OpenerLookup = std::function<QString()>;
    // xdg-open, found on the PATH.
    static QString desktopOpener();

    explicit SystemUrlOpener(OpenerLookup lookup = desktopOpener) : m_lookup(std::move(lookup)) {}

    void openWebAddress(const QUrl& url, QObject* receiver, Answer answer) override;
    void openMailDraft(const QString& recipient, const QString& subject, const QString& body, QObject* receiver,
                       Answer answer) override;

    // "mailto:" + recipient, then "subject" and "body" query items, every value
    // percent-encoded (only the "@" of the address stays as it is).
    static QUrl mailDraftUrl(const QString& recipient, const QString& subject, const QString& body);

private:
    void open(const QUrl& url, QObject* receiver, const Answer& answer);

    OpenerLookup m_lookup;
};

class SystemFolderRevealer : public FolderRevealer {
public:
    // Asks the desktop's file manager (org.freedesktop.FileManager1) to show the item;
    // without one, opens the folder (or the file's folder) instead.
    void reveal(const QString& path) override;
};

class SystemPlatform : public PlatformServices {
public:
    FileDialogs& fileDialogs() override { return m_fileDialogs; }
    ConfirmationDialogs& confirmations() override { return m_confirmations; }
    Clipboard& clipboard() override { return m_clipboard; }
    PrintDialogs& printDialogs() override { return m_printDialogs; }
    UrlOpener& urls() override { return m_urls; }
    FolderRevealer& revealer() override { return m_revealer; }
    DesignApplication& designApplication() override { return m_designApplication; }

private:
    SystemFileDialogs m_fileDialogs;
    SystemConfirmationDialogs m_confirmations;
    SystemClipboard m_clipboard;
    SystemPrintDialogs m_printDialogs;
    SystemUrlOpener m_urls;
    SystemFolderRevealer m_revealer;
    SystemDesignApplication m_designApplication;
};
