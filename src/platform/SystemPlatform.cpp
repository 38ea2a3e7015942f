#include "platform/SystemPlatform.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// "CSV (*.csv)" gives "csv"; nothing when the filter has no "*.suffix" pattern.
QString firstSuffix(const QString& nameFilter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^\\s);]+)"));
    const QRegularExpressionMatch match = pattern.match(nameFilter);
    return match.hasMatch() ? match.captured(1) : QString();
}

void openFolderOf(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

} // namespace

QString SystemFileDialogs::startFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

std::optional<QString> SystemFileDialogs::saveFileName(QWidget* parent, const QString& suggestedName,
                                                       const QString& nameFilter)
{
    QString start = suggestedName;
    if (QFileInfo(suggestedName).isRelative())
        start = QDir(startFolder()).filePath(suggestedName);

    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!nameFilter.isEmpty())
        dialog.setNameFilter(nameFilter);
    dialog.setDefaultSuffix(firstSuffix(nameFilter));
    dialog.setDirectory(QFileInfo(start).absolutePath());
    dialog.selectFile(QFileInfo(start).fileName());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    return files.first();
}

std::optional<QString> SystemFileDialogs::chooseFolder(QWidget* parent, const FolderChoice& choice)
{
    // Qt's own dialog, because a platform dialog would not show the message.
    QFileDialog dialog(parent, choice.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    if (!choice.confirmLabel.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, choice.confirmLabel);
    dialog.setDirectory(choice.startFolder.isEmpty() ? startFolder() : choice.startFolder);
    if (!choice.message.isEmpty()) {
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            auto* message = new QLabel(choice.message, &dialog);
            message->setWordWrap(true);
            grid->addWidget(message, grid->rowCount(), 0, 1, grid->columnCount());
        } else {
            dialog.setWindowTitle(choice.title.isEmpty() ? choice.message
                                                         : choice.title + QStringLiteral(": ") + choice.message);
        }
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList folders = dialog.selectedFiles();
    if (folders.isEmpty() || folders.first().isEmpty())
        return std::nullopt;
    return folders.first();
}

namespace {

// A question's box: a short window title, the question in bold and the message below it,
// with room for the message to run on a line or two rather than wrap in a narrow column.
std::unique_ptr<QMessageBox> questionBox(QWidget* parent, const QString& windowTitle, const QString& title,
                                         const QString& message)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(windowTitle);
    box->setTextFormat(Qt::PlainText);
    box->setText(title);
    box->setInformativeText(message);
    // The box sizes itself by its short question; the message gets a readable line
    // length of its own (about 60 characters), but never more than it needs.
    if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        informative->setTextFormat(Qt::PlainText);
        const QFontMetrics metrics(informative->font());
        const int readable = metrics.averageCharWidth() * 60;
        int widest = 0;
        for (const QString& line : message.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        informative->setMinimumWidth(std::min(readable, widest));
    }
    if (auto* question = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        QFont bold = question->font();
        bold.setBold(true);
        question->setFont(bold);
    }
    return box;
}

} // namespace

std::unique_ptr<QMessageBox> SystemConfirmationDialogs::confirmationBox(QWidget* parent, const QString& title,
                                                                     const QString& message,
                                                                     const QString& destructiveLabel)
{
    auto box = questionBox(parent, destructiveLabel, title, message);
    QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box->addButton(destructiveLabel, QMessageBox::DestructiveRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    return box;
}

bool SystemConfirmationDialogs::confirmDestructive(QWidget* parent, const QString& title, const QString& message,
                                                   const QString& destructiveLabel)
{
    const std::unique_ptr<QMessageBox> box = confirmationBox(parent, title, message, destructiveLabel);
    box->exec();
    const QMessageBox::ButtonRole role = box->buttonRole(box->clickedButton());
    return role == QMessageBox::DestructiveRole;
}

std::unique_ptr<QMessageBox> SystemConfirmationDialogs::saveQuestionBox(QWidget* parent, const QString& title,
                                                                     const QString& message,
                                                                     const QString& saveLabel,
                                                                     const QString& discardLabel)
{
    auto box = questionBox(parent, saveLabel, title, message);
    QPushButton* save = box->addButton(saveLabel, QMessageBox::AcceptRole);
    box->addButton(discardLabel, QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box->setDefaultButton(save);
    box->setEscapeButton(cancel);
    return box;
}

ConfirmationDialogs::SaveChoice SystemConfirmationDialogs::askToSave(QWidget* parent, const QString& title,
                                                                     const QString& message,
                                                                     const QString& saveLabel,
                                                                     const QString& discardLabel)
{
    const std::unique_ptr<QMessageBox> box = saveQuestionBox(parent, title, message, saveLabel, discardLabel);
    box->exec();
    switch (box->buttonRole(box->clickedButton())) {
    case QMessageBox::AcceptRole:
        return SaveChoice::save;
    case QMessageBox::DestructiveRole:
        return SaveChoice::discard;
    default:
        return SaveChoice::cancel;
    }
}

void SystemClipboard::setText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

std::optional<QString> SystemClipboard::plainText() const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text();
}

bool SystemPrintDialogs::printWithPreview(QWidget* parent, QPrinter& printer,
                                          const std::function<void(QPrinter&)>& paint)
{
    // The preview's Print button opens the print dialog; the preview is accepted only
    // once the pages went to the printer chosen there.
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(printer.docName().isEmpty() ? QStringLiteral("Print")
                                                      : QStringLiteral("Print ") + printer.docName());
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter* target) { paint(*target); });
    return dialog.exec() == QDialog::Accepted;
}

QString SystemUrlOpener::desktopOpener()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

void SystemUrlOpener::open(const QUrl& url, QObject* receiver, const Answer& answer)
{
    const QString opener = m_lookup ? m_lookup() : QString();
    if (opener.isEmpty()) {
        // Without xdg-open, Qt's desktop services look for a browser themselves (the
        // BROWSER variable, then the common ones) and say only whether they started one:
        // the address went to it, and nothing more is known.
        answer(QDesktopServices::openUrl(url) ? HandOffOutcome::handedOn : HandOffOutcome::notOpened);
        return;
    }
    // The opener is asked nothing beforehand: it alone knows every way the desktop
    // opens an address (its default applications, BROWSER, x-www-browser, the desktop's
    // own associations). What it does tells whether the address was opened, and the
    // window never waits for it:
    // - It ends at once with status 0 when it handed the address to a running desktop
    //   or a browser that went on by itself: opened.
    // - It ends with a failure status when it found nothing to open the address with,
    //   or what it started failed at once: not opened. Before giving up it tries every
    //   browser it knows in turn, which takes a fraction of a second on a quiet desktop
    //   and close to three seconds on a busy one.
    // - In a plain X session it runs the browser in the foreground and lasts as long as
    //   the browser does. Still running after openerMoment, it has handed the address on
    //   without failing; whether a page showed, nothing says (an opener that hangs looks
    //   the same), so it is handed on, not opened. The moment is long enough for a busy
    //   opener's failure to be heard first, and short enough that the owner is soon told.
    // Whatever the opener does after the moment changes nothing: when that browser ends
    // later, even by a crash, xdg-open tries its other browsers and ends with status 3,
    // although the owner may have seen the page. Ended by a signal within the moment, it
    // opened nothing it could vouch for, and is counted as not opened.
    // Without a parent, so that quitting the studio does not kill it; it goes when it ends.
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({QString::fromLatin1(url.toEncoded())});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject* context = receiver ? receiver : process;
    auto answered = std::make_shared<bool>(false);
    auto settle = [answered, answer](HandOffOutcome outcome) {
        if (std::exchange(*answered, true))
            return;
        answer(outcome);
    };
    auto* moment = new QTimer(process);
    moment->setSingleShot(true);
    QObject::connect(moment, &QTimer::timeout, context, [settle] { settle(HandOffOutcome::handedOn); });
    QObject::connect(process, &QProcess::finished, context, [settle](int exitCode, QProcess::ExitStatus status) {
        settle(status == QProcess::NormalExit && exitCode == 0 ? HandOffOutcome::opened : HandOffOutcome::notOpened);
    });
    QObject::connect(process, &QProcess::errorOccurred, context, [settle](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            settle(HandOffOutcome::notOpened);
    });
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            process->deleteLater();
    });
    moment->start(openerMoment);
    process->start();
}

void SystemUrlOpener::openWebAddress(const QUrl& url, QObject* receiver, Answer answer)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        answer(HandOffOutcome::notOpened);
        return;
    }
    open(url, receiver, answer);
}

QUrl SystemUrlOpener::mailDraftUrl(const QString& recipient, const QString& subject, const QString& body)
{
    QByteArray encoded = "mailto:" + QUrl::toPercentEncoding(recipient, "@");
    encoded += "?subject=" + QUrl::toPercentEncoding(subject);
    encoded += "&body=" + QUrl::toPercentEncoding(body);
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

void SystemUrlOpener::openMailDraft(const QString& recipient, const QString& subject, const QString& body,
                                    QObject* receiver, Answer answer)
{
    const QUrl url = mailDraftUrl(recipient, subject, body);
    if (!url.isValid()) {
        answer(HandOffOutcome::notOpened);
        return;
    }
    open(url, receiver, answer);
}

void SystemFolderRevealer::reveal(const QString& path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolderOf(path);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString()} << QString();
    // Asynchronous: starting a file manager on demand may take a while, and the
    // window must not wait for it. Without one, the folder is opened instead.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [path](QDBusPendingCallWatcher* finished) {
        if (finished->isError())
            openFolderOf(path);
        finished->deleteLater();
    });
}
