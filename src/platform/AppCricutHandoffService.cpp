/*
 * Exports a package in a fixed order: check its paths, ask for a parent folder, make a new
 * subfolder, write the files, then hand over. The checks come first, so a refused package opens no
 * panel and touches no disk. Failures leave as exceptions, and the clipboard, the file browser and
 * the design application are reached only after the last file is committed.
 */
#include "platform/AppCricutHandoffService.h"

#include "core/FileSystemChecks.h"
#include "platform/PlatformServices.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <optional>

namespace {

// A path that stays inside the folder it is relative to: not absolute, no ".."
// component, and naming something once empty and "." components are dropped.
std::optional<QString> unsafePathReason(const QString& path)
{
    // Returns the reason for refusing the path, worded to complete the sentence in refusal(), or
    // nullopt when the path is accepted.
    if (path.startsWith(u'/'))
        return QStringLiteral("is absolute");
    bool namesSomething = false;
    for (const QString& component : path.split(u'/')) {
        // Any ".." is refused, even in "a/../b", which would resolve inside the folder. The
        // comparison is with the whole component, so a name such as "..a" passes.
        if (component == QLatin1String(".."))
            return QStringLiteral("leaves its folder");
        if (!component.isEmpty() && component != QLatin1String("."))
            namesSomething = true;
    }
    // Reached by "", "." and ".//", which would all point at the folder itself.
    if (!namesSomething)
        return QStringLiteral("is empty");
    return std::nullopt;
}

QString refusal(const QString& what, const QString& path, const QString& reason)
{
    return QStringLiteral("The Cricut handoff package was not written: the %1 “%2” %3.").arg(what, path, reason);
}

} // namespace

void AppCricutHandoffService::checkPaths(const CricutHandoffPackage& package)
{
    // The folder name is one folder: a separator would let it reach through an
    // existing link in the chosen folder.
    if (!package.folderName.trimmed().isEmpty()) {
        std::optional<QString> reason = unsafePathReason(package.folderName);
        // Catches "a/b" and also "a/", which pass the first check. A blank name skips both, since
        // uniqueFolderURL puts the default name in its place.
        if (!reason && package.folderName.contains(u'/'))
            reason = QStringLiteral("names more than one folder");
        if (reason)
            throw HandoffWriteError(refusal(QStringLiteral("folder name"), package.folderName, *reason));
    }
    for (const CricutHandoffFile& file : package.files) {
        if (const std::optional<QString> reason = unsafePathReason(file.relativePath))
            throw HandoffWriteError(refusal(QStringLiteral("file path"), file.relativePath, *reason));
    }
}

QString AppCricutHandoffService::uniqueFolderURL(const QString& folderName, const QString& parentFolder)
{
    const QString base =
        folderName.trimmed().isEmpty() ? QString::fromLatin1(defaultFolderName) : folderName;
    const QDir parent(parentFolder);
    QString candidate = parent.absoluteFilePath(base);
    // The first candidate has no number and counting starts at 2: "Cricut-Handoff", then
    // "Cricut-Handoff-2", then "Cricut-Handoff-3".
    for (int number = 2; somethingExistsAt(candidate); ++number)
        candidate = parent.absoluteFilePath(base + u'-' + QString::number(number));
    return candidate;
}

CricutHandoffResult AppCricutHandoffService::exportPackage(PlatformServices& services, QWidget* parent,
                                                           const CricutHandoffPackage& package)
{
    checkPaths(package);

    FolderChoice choice;
    choice.title = QString::fromUtf8(folderPanelTitle);
    choice.message = QString::fromUtf8(folderPanelMessage);
    choice.confirmLabel = QString::fromUtf8(folderPanelConfirmLabel);
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Without an existing desktop folder the panel keeps the default start folder of FolderChoice.
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir())
        choice.startFolder = desktop;

    const std::optional<QString> chosen = services.fileDialogs().chooseFolder(parent, choice);
    if (!chosen || chosen->isEmpty())
        throw HandoffCancelled();

    // The new folder is made with mkdir, which fails on a folder that appeared since the
    // name was chosen, so an existing folder is never written into.
    if (!QDir().mkpath(*chosen))
        throw HandoffWriteError(QStringLiteral("The folder “%1” could not be created.").arg(*chosen));
    QString target;
    for (;;) {
        target = uniqueFolderURL(package.folderName, *chosen);
        if (QDir(*chosen).mkdir(QFileInfo(target).fileName()))
            break;
        // A failed mkdir has two meanings. If something now exists at the target, another program
        // took the name, and the loop picks the next number. If nothing is there, the folder
        // cannot be made at all, and throwing keeps the loop from running for ever.
        if (!somethingExistsAt(target))
            throw HandoffWriteError(QStringLiteral("The folder “%1” could not be created.").arg(target));
    }

    const QDir targetFolder(target);
    for (const CricutHandoffFile& file : package.files) {
        // Cleaning turns "svg/./a.svg" into "svg/a.svg", so the containing folder below is the
        // real parent.
        const QString location = QDir::cleanPath(targetFolder.filePath(file.relativePath));
        const QString containing = QFileInfo(location).absolutePath();
        if (!QDir().mkpath(containing))
            throw HandoffWriteError(QStringLiteral("The folder “%1” could not be created.").arg(containing));

        // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
        // leaves no partial file under the final name. When two entries share a path, the later
        // replaces the earlier.
        QSaveFile output(location);
        const QByteArray bytes = file.contents.toUtf8();
        if (!output.open(QIODevice::WriteOnly) || output.write(bytes) != bytes.size() || !output.commit()) {
            // Read before cancelWriting, so that the message reports the failure itself.
            const QString reason = output.errorString();
            output.cancelWriting();
            throw HandoffWriteError(
                QStringLiteral("The file “%1” could not be written: %2").arg(location, reason));
        }
    }

    services.clipboard().setText(package.uploadInstructions);
    services.revealer().reveal(target);
    // What came of opening the design application is returned to the caller; by this point the
    // package is complete on disk.
    return {target, services.designApplication().open()};
}
