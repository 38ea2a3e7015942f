#pragma once

// Desktop services for tests: dialogs answer with what the test set (until it sets
// something else), and every call is recorded. Nothing is shown and nothing launches.
//
//   TestPlatform platform;
//   platform.fileDialogs().setNextFileName(folder.filePath("out.csv"));
//   ... run the screen's action ...
//   EXPECT_EQ(platform.fileDialogs().lastSuggestedName, "Customers.csv");

#include "platform/PlatformServices.h"

#include <QList>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <utility>

class TestFileDialogs : public FileDialogs {
public:
    // The path the save dialog returns; none (the default) means cancelled.
    void setNextFileName(std::optional<QString> fileName) { nextFileName = std::move(fileName); }
    // The folder the folder chooser returns; none (the default) means cancelled.
    void setNextFolder(std::optional<QString> folder) { nextFolder = std::move(folder); }

    std::optional<QString> saveFileName(QWidget*, const QString& suggestedName, const QString& nameFilter) override
    {
        ++saveDialogCount;
        lastSuggestedName = suggestedName;
        lastNameFilter = nameFilter;
        return nextFileName;
    }

    std::optional<QString> chooseFolder(QWidget*, const FolderChoice& choice) override
    {
        ++folderDialogCount;
        lastFolderChoice = choice;
        return nextFolder;
    }

    std::optional<QString> nextFileName;
    std::optional<QString> nextFolder;
    int saveDialogCount = 0;
    int folderDialogCount = 0;
    QString lastSuggestedName;
    QString lastNameFilter;
    std::optional<FolderChoice> lastFolderChoice;
};

class TestConfirmationDialogs : public ConfirmationDialogs {
public:
    struct Question {
        QString title;
        QString message;
        QString destructiveLabel;
    };

    // Whether the destructive button is chosen; false (Cancel) by default.
    void setNextAnswer(bool confirm) { nextAnswer = confirm; }

    bool confirmDestructive(QWidget*, const QString& title, const QString& message,
                            const QString& destructiveLabel) override
    {
        questions.append({title, message, destructiveLabel});
        return nextAnswer;
    }

    std::optional<Question> lastQuestion() const
    {
        return questions.isEmpty() ? std::nullopt : std::optional<Question>(questions.last());
    }

    // The next answer to a question whether to save; Cancel by default.
    void setNextSaveChoice(SaveChoice choice) { nextSaveChoice = choice; }

    struct SaveQuestion {
        QString title;
        QString message;
        QString saveLabel;
        QString discardLabel;
    };

    SaveChoice askToSave(QWidget*, const QString& title, const QString& message, const QString& saveLabel,
                         const QString& discardLabel) override
    {
        saveQuestions.append({title, message, saveLabel, discardLabel});
        return nextSaveChoice;
    }

    bool nextAnswer = false;
    QList<Question> questions;
    SaveChoice nextSaveChoice = SaveChoice::cancel;
    QList<SaveQuestion> saveQuestions;
};

// Starts empty: no plain text until something is put on it.
class TestClipboard : public Clipboard {
public:
    void setText(const QString& text) override
    {
        ++setCount;
        m_text = text;
    }
    std::optional<QString> plainText() const override { return m_text; }

    // What was put on it last; empty when it holds no plain text.
    QString text() const { return m_text.value_or(QString()); }
    // As after copying a picture: something is on the clipboard, but no plain text.
    void holdImageOnly() { m_text.reset(); }

    int setCount = 0;

private:
    std::optional<QString> m_text;
};

class TestPrintDialogs : public PrintDialogs {
public:
    // Whether the owner chooses to print; true by default.
    void setAccept(bool accept) { m_accept = accept; }
    // Sends what is printed to a PDF file at that path (empty: leave the printer as it is).
    void setPdfOutput(const QString& path) { m_pdfPath = path; }

    // Draws the preview (into a file of its own, counted), then prints when the owner
    // chooses to.
    bool printWithPreview(QWidget*, QPrinter& printer, const std::function<void(QPrinter&)>& paint) override
    {
        ++dialogCount;
        lastJobTitle = printer.docName();
        {
            QTemporaryDir previewFolder;
            QPrinter preview(QPrinter::HighResolution);
            preview.setPageLayout(printer.pageLayout());
            preview.setOutputFormat(QPrinter::PdfFormat);
            preview.setOutputFileName(previewFolder.filePath(QStringLiteral("preview.pdf")));
            paint(preview);
            ++previewCount;
        }
        if (!m_accept)
            return false;
        if (!m_pdfPath.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(m_pdfPath);
        }
        paint(printer);
        return true;
    }

    int dialogCount = 0;
    int previewCount = 0;
    QString lastJobTitle;

private:
    bool m_accept = true;
    QString m_pdfPath;
};

class TestUrlOpener : public UrlOpener {
public:
    struct MailDraft {
        QString recipient;
        QString subject;
        QString body;
    };

    // Whether a browser takes the addresses opened from now on; true by default.
    void setWebAddressesTaken(bool taken) { m_webTaken = taken; }
    // Whether a mail application takes the drafts opened from now on (none installed
    // when false); true by default.
    void setMailDraftsTaken(bool taken) { m_mailTaken = taken; }

    // Records the address; like the real opener, only http and https are accepted. A
    // browser that takes it opens it.
    void openWebAddress(const QUrl& url, QObject* receiver, Answer answer) override
    {
        webAddresses.append(url);
        const QString scheme = url.scheme().toLower();
        answerNow(m_webTaken && url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")),
                  receiver, std::move(answer));
    }

    void openMailDraft(const QString& recipient, const QString& subject, const QString& body, QObject* receiver,
                       Answer answer) override
    {
        mailDrafts.append({recipient, subject, body});
        answerNow(m_mailTaken, receiver, std::move(answer));
    }

    // From now on hand-offs are not answered at once but kept until answerHeld(), as
    // the desktop's opener keeps them while it runs.
    void holdAnswers() { m_holding = true; }
    // Answers every hand-off kept so far whose receiver is still there with `outcome`,
    // and answers at once again.
    void answerHeld(HandOffOutcome outcome)
    {
        m_holding = false;
        const QList<Held> held = std::exchange(m_held, {});
        for (const Held& handOff : held) {
            if (handOff.receiver)
                handOff.answer(outcome);
        }
    }

    QList<QUrl> webAddresses;
    QList<MailDraft> mailDrafts;

private:
    struct Held {
        QPointer<QObject> receiver;
        Answer answer;
    };

    // Only a hand-off that would be opened is kept: the others are answered at once.
    void answerNow(bool opened, QObject* receiver, Answer answer)
    {
        if (m_holding && opened)
            m_held.append({receiver, std::move(answer)});
        else
            answer(opened ? HandOffOutcome::opened : HandOffOutcome::notOpened);
    }

    bool m_webTaken = true;
    bool m_mailTaken = true;
    bool m_holding = false;
    QList<Held> m_held;
};

class TestFolderRevealer : public FolderRevealer {
public:
    void reveal(const QString& path) override { revealedPaths.append(path); }

    QStringList revealedPaths;
};

class TestDesignApplication : public DesignApplication {
public:
    // What open() answers: whether the application is found, and whether, found, it
    // starts; both true by default.
    void setFound(bool found) { m_found = found; }
    void setStarts(bool starts) { m_starts = starts; }

    DesignSpaceOpening open() override
    {
        ++openCount;
        if (!m_found)
            return DesignSpaceOpening::notFound;
        return m_starts ? DesignSpaceOpening::opened : DesignSpaceOpening::notStarted;
    }

    int openCount = 0;

private:
    bool m_found = true;
    bool m_starts = true;
};

class TestPlatform : public PlatformServices {
public:
    TestFileDialogs& fileDialogs() override { return m_fileDialogs; }
    TestConfirmationDialogs& confirmations() override { return m_confirmations; }
    TestClipboard& clipboard() override { return m_clipboard; }
    TestPrintDialogs& printDialogs() override { return m_printDialogs; }
    TestUrlOpener& urls() override { return m_urls; }
    TestFolderRevealer& revealer() override { return m_revealer; }
    TestDesignApplication& designApplication() override { return m_designApplication; }

private:
    TestFileDialogs m_fileDialogs;
    TestConfirmationDialogs m_confirmations;
    TestClipboard m_clipboard;
    TestPrintDialogs m_printDialogs;
    TestUrlOpener m_urls;
    TestFolderRevealer m_revealer;
    TestDesignApplication m_designApplication;
};
