#pragma once

// Narrow interfaces over the desktop services the screens need: file and folder
// dialogs, confirmations, the clipboard, printing, web and mail addresses, the
// file browser and the cutting machine's design application. The application uses
// the system implementations; tests install doubles that answer without any dialog.

#include "services/handoff/CricutHandoffPackage.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QObject;
class QPrinter;
class QWidget;

// What a folder chooser shows.
struct FolderChoice {
    QString title;
    QString message;
    QString confirmLabel;
    QString startFolder; // empty: the chooser's own default
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The path the owner chose to save to, or none when cancelled. `nameFilter` is a
    // Qt name filter such as "CSV (*.csv)".
    virtual std::optional<QString> saveFileName(QWidget* parent, const QString& suggestedName,
                                                const QString& nameFilter) = 0;
    // The folder the owner chose, or none when cancelled.
    virtual std::optional<QString> chooseFolder(QWidget* parent, const FolderChoice& choice) = 0;
};

class ConfirmationDialogs {
public:
    virtual ~ConfirmationDialogs() = default;
    // A question with a destructive button and "Cancel"; true when the destructive one was chosen.
    virtual bool confirmDestructive(QWidget* parent, const QString& title, const QString& message,
                                    const QString& destructiveLabel) = 0;

    // What the owner chose when asked whether to save before something goes on.
    enum class SaveChoice { save, discard, cancel };
    // A question with a button that saves first, one that goes on without saving and
    // "Cancel", which goes back and changes nothing.
    virtual SaveChoice askToSave(QWidget* parent, const QString& title, const QString& message,
                                 const QString& saveLabel, const QString& discardLabel) = 0;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Clears the clipboard and puts plain text on it.
    virtual void setText(const QString& text) = 0;
    // The plain text on the clipboard, which may be empty; none when it holds no plain
    // text at all (nothing, or only an image or files).
    virtual std::optional<QString> plainText() const = 0;
};

class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // Shows the print dialog with its preview: `paint` draws the pages on the printer it
    // is handed, for the preview and, once the owner prints, for the printer they chose.
    // True when the owner printed; false when they cancelled, and nothing was printed.
    virtual bool printWithPreview(QWidget* parent, QPrinter& printer,
                                  const std::function<void(QPrinter&)>& paint) = 0;
};

// What became of an address handed to the desktop: only what is known.
enum class HandOffOutcome {
    // The opener ended with success: the address is open in the program it went to.
    opened,
    // The address went to a program still running after a moment (an opener that runs
    // the browser in the foreground, or a browser started for it): that program has it,
    // but nothing has said a page or draft showed.
    handedOn,
    // No program took it: there is none, or the opener failed.
    notOpened,
};

// What a page says of each outcome of its hand-off, in its own words.
struct HandOffWords {
    QString opened;
    QString handedOn;
    QString notOpened;

    const QString& of(HandOffOutcome outcome) const
    {
        switch (outcome) {
        case HandOffOutcome::opened:
            return opened;
        case HandOffOutcome::handedOn:
            return handedOn;
        case HandOffOutcome::notOpened:
            break;
        }
        return notOpened;
    }
};

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // What became of a hand-off. Told exactly once, at once or later (the window goes on
    // meanwhile, so a caller says that it is opening before it asks); never once
    // `receiver` is gone.
    using Answer = std::function<void(HandOffOutcome outcome)>;

    // Opens an http or https address in the browser; other schemes are refused (not
    // opened).
    virtual void openWebAddress(const QUrl& url, QObject* receiver, Answer answer) = 0;
    // Opens a mail draft; every value is percent-encoded into the mailto: address.
    virtual void openMailDraft(const QString& recipient, const QString& subject, const QString& body,
                               QObject* receiver, Answer answer) = 0;
};

class FolderRevealer {
public:
    virtual ~FolderRevealer() = default;
    // Shows the file browser with the item selected (or the folder opened).
    virtual void reveal(const QString& path) = 0;
};

class DesignApplication {
public:
    virtual ~DesignApplication() = default;
    // Brings the cutting machine's design application forward, launching it when it is
    // installed and not running; says whether it was found and started.
    virtual DesignSpaceOpening open() = 0;
};

// The set of services one application (or one test) uses.
class PlatformServices {
public:
    virtual ~PlatformServices() = default;
    virtual FileDialogs& fileDialogs() = 0;
    virtual ConfirmationDialogs& confirmations() = 0;
    virtual Clipboard& clipboard() = 0;
    virtual PrintDialogs& printDialogs() = 0;
    virtual UrlOpener& urls() = 0;
    virtual FolderRevealer& revealer() = 0;
    virtual DesignApplication& designApplication() = 0;
};
