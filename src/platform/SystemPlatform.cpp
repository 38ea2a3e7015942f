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
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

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

std::optional<QString> SystemFileDialogs::saveFileName(QWidget* parent, const QString& suggestedName,
                                                       const QString& nameFilter)
{
    QString start = suggestedName;
    if (QFileInfo(suggestedName).isRelative())
        start = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(suggestedName);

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
    if (!choice.startFolder.isEmpty())
        dialog.setDirectory(choice.startFolder);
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

bool SystemConfirmationDialogs::confirmDestructive(QWidget* parent, const QString& title, const QString& message,
                                                   const QString& destructiveLabel)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(title);
    box.setText(title);
    box.setInformativeText(message);
    QPushButton* destructive = box.addButton(destructiveLabel, QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == destructive;
}

void SystemClipboard::setText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

QString SystemClipboard::text() const
{
    return QGuiApplication::clipboard()->text();
}

bool SystemPrintDialogs::confirmPrint(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool SystemUrlOpener::openWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return QDesktopServices::openUrl(url);
}

QUrl SystemUrlOpener::mailDraftUrl(const QString& recipient, const QString& subject, const QString& body)
{
    QByteArray encoded = "mailto:" + QUrl::toPercentEncoding(recipient, "@");
    encoded += "?subject=" + QUrl::toPercentEncoding(subject);
    encoded += "&body=" + QUrl::toPercentEncoding(body);
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

bool SystemUrlOpener::openMailDraft(const QString& recipient, const QString& subject, const QString& body)
{
    const QUrl url = mailDraftUrl(recipient, subject, body);
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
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
