/*
 * Copies store files and settings files from the places of an earlier application identifier to
 * those of the current one, and records the outcome in the settings. `prepareMigrationIfNeeded` is
 * the entry: a stored status other than failed ends it at once, otherwise `runMigration` handles
 * the store folders and then the preference files. Helpers stop a run by throwing
 * `MigrationFailure`, which is caught only in the entry. What a run puts on disk is noted in one
 * shared `created` list, so a failed run can be taken back before the failure is stored. Sources
 * are only read, and existing destinations are skipped.
 */
#include "services/shell/BundleIdentityMigrationService.h"

#include "core/FileSystemChecks.h"
#include "store/StoreLock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <climits>

#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(bundleIdentityMigrationLog, "com.wendlebrook.studio.BundleIdentityMigration")

namespace {

const QString kAlreadyCompletedMessage = QStringLiteral("Bundle identity migration already completed.");
const QString kFailedPrefix = QStringLiteral("Bundle identity migration failed: ");

// The error that stops a run; its description becomes part of the stored message.
struct MigrationFailure {
    QString description;
};

QString quoted(const QString& path)
{
    return QStringLiteral("\u201C") + path + QStringLiteral("\u201D");
}

// Throws on each call and never returns, so the code after a failed step in `copyEntry` can rely
// on the step having worked.
[[noreturn]] void failCopy(const QString& source, const QString& destination, const QString& reason)
{
    // The three texts are filled in by one `arg` call, which replaces all markers in a single
    // pass. With chained calls, a path containing "%2" would be taken for a marker.
    throw MigrationFailure{QStringLiteral("Could not copy %1 to %2: %3")
                               .arg(quoted(source), quoted(destination), reason)};
}

QString cleanAbsolute(const QString& path)
{
    // Makes a path absolute and drops ".", "..", doubled and trailing slashes, so that two
    // spellings can be compared as text: "/home/./me/" becomes "/home/me". Symbolic links are not
    // resolved.
    return QDir::cleanPath(QDir(path).absolutePath());
}

bool isUsersOwnHome(const QString& homeDirectory)
{
    return cleanAbsolute(homeDirectory) == cleanAbsolute(QDir::homePath());
}

// $XDG_DATA_HOME and $XDG_CONFIG_HOME for the user's own home, as the rest of the
// studio resolves them; their defaults below any other home.
QString dataHome(const QString& homeDirectory)
{
    // The environment describes only the running user's home. For any other home the fixed default
    // is used, so the paths stay inside that home and cannot lead to the user's own data.
    if (isUsersOwnHome(homeDirectory))
        return cleanAbsolute(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return QDir(homeDirectory).filePath(QStringLiteral(".local/share"));
}

QString configHome(const QString& homeDirectory)
{
    // Same rule as in `dataHome`, for the settings files.
    if (isUsersOwnHome(homeDirectory))
        return cleanAbsolute(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    return QDir(homeDirectory).filePath(QStringLiteral(".config"));
}

// ~/.var/app/<identifier>: the per-application container.
QString containerFolder(const QString& homeDirectory, const QString& identifier)
{
    return QDir(homeDirectory).filePath(QStringLiteral(".var/app/") + identifier);
}

QString joined(const QString& folder, const QString& name)
{
    // `QDir::filePath` returns an absolute name unchanged, so `name` has to be relative to stay
    // below `folder`.
    return QDir(folder).filePath(name);
}

// Copies a file, a symbolic link (as a link) or a folder with all its contents;
// the destination does not exist yet.
void copyEntry(const QString& source, const QString& destination)
{
    const QFileInfo info(source);
    // Must be tested first, because `isDir` and `isFile` follow links. Otherwise a link to a
    // folder would be copied as the folder's contents, and a link with a missing target would fail
    // as not found.
    if (info.isSymLink()) {
        const QByteArray sourcePath = QFile::encodeName(source);
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(sourcePath.constData(), target.data(), size_t(target.size()));
        if (length < 0)
            failCopy(source, destination, qt_error_string(errno));
        // `readlink` writes no terminating zero. Cutting the array to the returned length drops
        // the unused rest and leaves the terminated string that `symlink` needs.
        target.truncate(length);
        if (::symlink(target.constData(), QFile::encodeName(destination).constData()) != 0)
            failCopy(source, destination, qt_error_string(errno));
    } else if (info.isDir()) {
        // Checked up front because listing an unreadable folder just yields no names: it would be
        // copied as an empty folder and reported as a success.
        if (!info.isReadable() || !info.isExecutable())
            failCopy(source, destination, qt_error_string(EACCES));
        // The mode is reduced by the process's umask. An existing destination makes this fail
        // instead of mixing two folders.
        if (::mkdir(QFile::encodeName(destination).constData(), 0777) != 0)
            failCopy(source, destination, qt_error_string(errno));
        // Hidden and system entries are asked for explicitly. Without them dot files, broken links
        // and pipes would be left out silently; this way a pipe reaches the failing branch below.
        const QStringList names =
            QDir(source).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                   QDir::Name);
        // A failure at any depth throws through all levels, so the remaining entries are not
        // tried.
        for (const QString& name : names)
            copyEntry(joined(source, name), joined(destination, name));
    } else if (info.isFile()) {
        // `QFile::copy` does not overwrite, so a file that has appeared at the destination in the
        // meantime is reported as a failure.
        QFile file(source);
        if (!file.copy(destination))
            failCopy(source, destination, file.errorString());
    } else if (!info.exists()) {
        // Reached when the source is gone by the time it is copied, for instance removed after its
        // folder was listed.
        failCopy(source, destination, qt_error_string(ENOENT));
    } else {
        // A pipe, socket or device: reading one could block the start for ever.
        failCopy(source, destination, QStringLiteral("it is not a file, folder or symbolic link"));
    }
}

// A stored list of texts; anything else reads as an empty list. A list of one
// text comes back from the settings file as a plain text.
QStringList storedTextList(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QStringList:
        return value.toStringList();
    case QMetaType::QString:
        return {value.toString()};
    case QMetaType::QVariantList: {
        QStringList texts;
        for (const QVariant& item : value.toList()) {
            // One item that is not text discards the whole list, not just that item, so a damaged
            // record is not shown as if it were complete.
            if (item.typeId() != QMetaType::QString)
                return {};
            texts << item.toString();
        }
        return texts;
    }
    default:
        return {};
    }
}

} // namespace

const QStringList& BundleIdentityMigrationService::legacyBundleIdentifiers()
{
    // Built on first use and kept until the program ends, so the returned reference stays valid.
    static const QStringList identifiers{QStringLiteral("com.local.FallowmeadowsStudio")};
    return identifiers;
}

BundleIdentityMigrationService::BundleIdentityMigrationService(
    QSettings& userDefaults, std::optional<QString> homeDirectory, std::optional<QString> currentSupportURL,
    std::optional<QStringList> legacySupportURLs,
    std::optional<QList<BundleIdentityMigrationFilePair>> preferenceMigrationPairs, const QLoggingCategory& logger)
    : m_userDefaults(&userDefaults)
    , m_logger(&logger)
{
    // An absent or empty home means the user's real one. It is settled first because the defaults
    // below are built from it.
    m_homeDirectory = cleanAbsolute(homeDirectory && !homeDirectory->isEmpty() ? *homeDirectory : QDir::homePath());
    m_currentSupportURL = currentSupportURL ? *currentSupportURL : defaultCurrentApplicationSupportURL(m_homeDirectory);
    // A list that is given but empty counts as given and means no legacy folders; only an absent
    // one brings in the defaults. The same holds for the pairs below.
    m_legacySupportURLs = legacySupportURLs ? *legacySupportURLs : defaultLegacyApplicationSupportURLs(m_homeDirectory);
    m_preferenceMigrationPairs =
        preferenceMigrationPairs ? *preferenceMigrationPairs : defaultPreferenceMigrationPairs(m_homeDirectory);
}

QString BundleIdentityMigrationService::defaultCurrentApplicationSupportURL(const QString& homeDirectory)
{
    return joined(dataHome(homeDirectory), currentBundleIdentifier);
}

QStringList BundleIdentityMigrationService::defaultLegacyApplicationSupportURLs(const QString& homeDirectory)
{
    QStringList folders;
    const QString data = dataHome(homeDirectory);
    // The order is a ranking: `runMigration` goes through the folders in turn and the first one
    // with store files fills the current folder, after which the later ones are only reported as
    // skipped. The per-application container therefore goes before the shared data folder.
    for (const QString& legacy : legacyBundleIdentifiers()) {
        folders << joined(containerFolder(homeDirectory, legacy), QStringLiteral("data"))
                << joined(data, legacy) << joined(data, QStringLiteral("FallowmeadowsStudio"));
    }
    return folders;
}

QList<BundleIdentityMigrationFilePair>
BundleIdentityMigrationService::defaultPreferenceMigrationPairs(const QString& homeDirectory)
{
    QList<BundleIdentityMigrationFilePair> pairs;
    const QString config = configHome(homeDirectory);
    const QString currentFile = currentBundleIdentifier + QStringLiteral(".conf");
    // Two pairs per identifier: the settings file in the configuration folder, and the one inside
    // the container. Each goes to its counterpart of the same kind, so the two never compete for
    // one destination.
    for (const QString& legacy : legacyBundleIdentifiers()) {
        const QString legacyFile = legacy + QStringLiteral(".conf");
        pairs.append({joined(config, legacyFile), joined(config, currentFile)});
        pairs.append({joined(containerFolder(homeDirectory, legacy), QStringLiteral("config/") + legacyFile),
                      joined(containerFolder(homeDirectory, currentBundleIdentifier),
                             QStringLiteral("config/") + currentFile)});
    }
    return pairs;
}

// Creates `folder` and any missing folders above it, noting each one it makes.
void BundleIdentityMigrationService::createFolder(const QString& folder, QList<CreatedEntry>& created)
{
    // Walks up until something exists, putting each missing folder in front, so parents precede
    // children. If only "/a" exists, "/a/b/c" gives "/a/b", then "/a/b/c".
    QStringList missing;
    QString path = QDir::cleanPath(folder);
    while (!somethingExistsAt(path)) {
        missing.prepend(path);
        const QString parent = QFileInfo(path).path();
        // The root is its own parent; without this test the loop would not end if nothing were
        // found to exist.
        if (parent == path)
            break;
        path = parent;
    }
    // Nothing is missing, yet the path is not a folder, so something else occupies its name. A
    // file further up the path is caught by `mkdir` below instead.
    if (missing.isEmpty() && !QFileInfo(path).isDir()) {
        throw MigrationFailure{
            QStringLiteral("Could not create the folder %1: %2").arg(quoted(path), qt_error_string(EEXIST))};
    }
    for (const QString& each : std::as_const(missing)) {
        if (::mkdir(QFile::encodeName(each).constData(), 0777) != 0) {
            // Saved at once, since building the message may itself change `errno`.
            const int error = errno;
            throw MigrationFailure{
                QStringLiteral("Could not create the folder %1: %2").arg(quoted(each), qt_error_string(error))};
        }
        // Noted right after each success, so if a deeper folder fails, those already made are
        // still taken back. `false` marks a plain folder, which is removed only when empty.
        created.append({each, false});
    }
}

// Takes back, newest first, what a failed run put on disk; entries that existed
// before the run are never among them. Best effort: a created folder that is not
// empty (something else was put there) stays.
void BundleIdentityMigrationService::removeCreatedEntries(const QList<CreatedEntry>& created)
{
    // Backwards, because a folder is noted before the things placed in it and can only be removed
    // once they are gone.
    for (auto it = created.crbegin(); it != created.crend(); ++it) {
        const QFileInfo info(it->path);
        // Folders made on the way are removed only if empty, while copied folders go with their
        // contents. A copied link to a folder is excluded from the recursive removal and removed
        // as a link, which leaves its target alone.
        if (!it->copiedItem)
            QDir().rmdir(it->path);
        else if (info.isDir() && !info.isSymLink())
            QDir(it->path).removeRecursively();
        else if (somethingExistsAt(it->path))
            QFile::remove(it->path);
    }
}

// Judges by file name alone, case included, and does not open the file. "default.store",
// "default.store-wal" and "notes.sqlite" match; "default.storefront" does not.
bool BundleIdentityMigrationService::isLikelySwiftDataStoreFile(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    if (name == QLatin1String("default.store") || name.startsWith(QLatin1String("default.store-"))
        || name.startsWith(QLatin1String("default.store.")))
        return true;
    // The "-shm" and "-wal" files belong to an SQLite database. Recent changes may exist only in
    // the "-wal" file, so it has to be copied along with its database.
    static const char* const endings[] = {".sqlite", ".sqlite-shm", ".sqlite-wal", ".store", ".store-shm", ".store-wal"};
    return std::any_of(std::begin(endings), std::end(endings),
                       [&](const char* ending) { return name.endsWith(QLatin1String(ending)); });
}

// Returns full paths, and an empty list when the folder does not exist, so callers need no
// separate test for that. Folders with a matching name are included too.
QStringList BundleIdentityMigrationService::storeFiles(const QString& folder)
{
    // Hidden entries (names beginning with a dot) are left out by not asking for them.
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    QStringList files;
    for (const QString& name : names) {
        if (isLikelySwiftDataStoreFile(name))
            files << name;
    }
    // The listing comes unsorted. Comparing the plain names, without the locale, gives the same
    // copying and reporting order on every run.
    std::stable_sort(files.begin(), files.end(), [](const QString& a, const QString& b) { return a < b; });
    for (QString& name : files)
        name = joined(folder, name);
    return files;
}

bool BundleIdentityMigrationService::currentStoreHasFiles() const
{
    // The studio takes the store's lock before it migrates, so that a second start at the
    // same moment cannot copy into the folder too: the lock file is not data.
    const QString lockFile = StoreLock::filePath(joined(m_currentSupportURL, QStringLiteral("default.store")));
    const QStringList files = storeFiles(m_currentSupportURL);
    // One matching entry besides the lock file is enough to make the current store count as
    // present.
    return std::any_of(files.begin(), files.end(), [&](const QString& file) { return file != lockFile; });
}

void BundleIdentityMigrationService::copyItemIfDestinationIsEmpty(const QString& source, const QString& destination,
                                                                  QStringList& copiedItems, QStringList& skippedItems,
                                                                  QList<CreatedEntry>& created) const
{
    // An existing destination is not an error: it is left untouched and noted as skipped, and the
    // run goes on.
    if (somethingExistsAt(destination)) {
        skippedItems << source + QStringLiteral(" -> ") + destination + QStringLiteral(" already exists");
        return;
    }
    // The parent folders are noted before the item itself, which lets the backwards removal take
    // the item first and then the emptied folders.
    createFolder(QFileInfo(destination).path(), created);
    // Noted before copying, so that a folder copied only in part is taken back too.
    created.append({destination, true});
    copyEntry(source, destination);
    // Reached only when the copy has succeeded, since a failure throws; the list therefore never
    // names a partial copy.
    copiedItems << source + QStringLiteral(" -> ") + destination;
}

BundleIdentityMigrationReport BundleIdentityMigrationService::runMigration(QList<CreatedEntry>& created) const
{
    QStringList copiedItems;
    QStringList skippedItems;
    // Taken before anything is copied, so it tells what was there at the start. It matters only
    // for the final message when no legacy data turns up.
    const bool currentDataPresent = currentStoreHasFiles();
    bool legacyDataFound = false;

    for (const QString& legacyFolder : m_legacySupportURLs) {
        const QStringList legacyFiles = storeFiles(legacyFolder);
        // A legacy folder that is missing or holds no store files does not count as legacy data
        // found.
        if (legacyFiles.isEmpty())
            continue;
        // Looked at again for each folder: an earlier legacy folder may have just filled it.
        if (currentStoreHasFiles()) {
            // The folder is skipped as a whole. Adding single files from it to a store that
            // already exists would mix files of two different databases.
            for (const QString& file : legacyFiles)
                skippedItems << file + QStringLiteral(" -> current store already exists");
            legacyDataFound = true;
            continue;
        }
        createFolder(m_currentSupportURL, created);
        for (const QString& file : legacyFiles) {
            copyItemIfDestinationIsEmpty(file, joined(m_currentSupportURL, QFileInfo(file).fileName()), copiedItems,
                                         skippedItems, created);
        }
        legacyDataFound = true;
    }

    for (const BundleIdentityMigrationFilePair& pair : m_preferenceMigrationPairs) {
        // Follows links, so a link whose target is missing counts as absent and is passed over
        // without an error. Unlike the store files, each pair is decided on its own.
        if (!QFileInfo::exists(pair.source))
            continue;
        copyItemIfDestinationIsEmpty(pair.source, pair.destination, copiedItems, skippedItems, created);
        legacyDataFound = true;
    }

    BundleIdentityMigrationReport report;
    report.copiedItems = copiedItems;
    report.skippedItems = skippedItems;
    // The cases are tested from strongest to weakest. A single copied item decides the status even
    // if others were skipped: 3 copied and 1 skipped is still a completed copy, and the message
    // gives both numbers. Next comes legacy data that was found but skipped, then current data
    // alone, then nothing at all.
    if (!copiedItems.isEmpty()) {
        report.status = BundleIdentityMigrationStatus::completedCopiedLegacyData;
        report.message = QStringLiteral("Bundle identity migration copied %1 legacy item(s) and skipped %2 existing item(s).")
                             .arg(copiedItems.size())
                             .arg(skippedItems.size());
    } else if (legacyDataFound) {
        report.status = BundleIdentityMigrationStatus::completedWithExistingCurrentData;
        report.message = QStringLiteral("Bundle identity migration found legacy data, but current Thistlemarch Pro "
                                        "data already exists. Nothing was overwritten.");
    } else if (currentDataPresent) {
        report.status = BundleIdentityMigrationStatus::completedWithExistingCurrentData;
        report.message = QStringLiteral("Bundle identity migration found current Thistlemarch Pro data already in "
                                        "place. Nothing was copied.");
    } else {
        report.status = BundleIdentityMigrationStatus::completedNoLegacyData;
        report.message = QStringLiteral("Bundle identity migration found no legacy data for ")
                         + legacyBundleIdentifiers().join(QStringLiteral(", ")) + QStringLiteral(".");
    }
    return report;
}

BundleIdentityMigrationReport BundleIdentityMigrationService::prepareMigrationIfNeeded()
{
    const QVariant storedStatus = m_userDefaults->value(statusKey);
    // Any stored text except the failed status ends the matter, so a finished migration is not
    // repeated even if legacy files appear later. A missing status, a status that is not text, or
    // a failed one leads to a run.
    if (storedStatus.typeId() == QMetaType::QString && storedStatus.toString() != rawValue(BundleIdentityMigrationStatus::failed)) {
        const QVariant storedMessage = m_userDefaults->value(messageKey);
        // Rebuilt from the stored record, so the caller sees what the earlier run did. Nothing is
        // written here, and the stored status keeps its original value.
        BundleIdentityMigrationReport report{
            BundleIdentityMigrationStatus::alreadyCompleted,
            storedTextList(m_userDefaults->value(copiedItemsKey)),
            storedTextList(m_userDefaults->value(skippedItemsKey)),
            storedMessage.typeId() == QMetaType::QString ? storedMessage.toString() : kAlreadyCompletedMessage,
        };
        if (m_logger->isDebugEnabled())
            QMessageLogger(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC).debug(*m_logger).noquote()
                << kAlreadyCompletedMessage;
        return report;
    }

    // Declared outside the `try` so that the handler can still read what was noted before the
    // failure.
    QList<CreatedEntry> created;
    try {
        const BundleIdentityMigrationReport report = runMigration(created);
        store(report);
        log(report);
        return report;
    } catch (const MigrationFailure& failure) {
        // Leave no half-copied store behind: the next start must not take it for current data.
        removeCreatedEntries(created);
        // Both lists are left empty, because whatever had been copied has just been removed again.
        const BundleIdentityMigrationReport report{BundleIdentityMigrationStatus::failed, {}, {},
                                                   kFailedPrefix + failure.description};
        // Storing the failed status is what makes the next start try again.
        store(report);
        log(report);
        return report;
    }
}

void BundleIdentityMigrationService::store(const BundleIdentityMigrationReport& report)
{
    m_userDefaults->setValue(statusKey, rawValue(report.status));
    m_userDefaults->setValue(messageKey, report.message);
    // Written for a failed run too, so this is the time of the latest run, not proof of success.
    // It is in UTC and does not depend on the system's time zone.
    m_userDefaults->setValue(completedAtKey, QDateTime::currentDateTimeUtc());
    m_userDefaults->setValue(copiedItemsKey, report.copiedItems);
    m_userDefaults->setValue(skippedItemsKey, report.skippedItems);
    // Writes the record out now instead of at some later point, so that a crash soon after does
    // not lose it and cause a second run.
    m_userDefaults->sync();
}

void BundleIdentityMigrationService::log(const BundleIdentityMigrationReport& report) const
{
    QMessageLogger logger(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    // Three levels: a copy is information, a run without legacy data is a debug detail, and a
    // failure is critical. Finding current data already in place is critical as well, because
    // legacy data may have been left uncopied.
    switch (report.status) {
    case BundleIdentityMigrationStatus::completedCopiedLegacyData:
        if (m_logger->isInfoEnabled())
            logger.info(*m_logger).noquote() << report.message;
        break;
    case BundleIdentityMigrationStatus::completedWithExistingCurrentData:
    case BundleIdentityMigrationStatus::failed:
        if (m_logger->isCriticalEnabled())
            logger.critical(*m_logger).noquote() << report.message;
        break;
    case BundleIdentityMigrationStatus::alreadyCompleted:
    case BundleIdentityMigrationStatus::completedNoLegacyData:
        if (m_logger->isDebugEnabled())
            logger.debug(*m_logger).noquote() << report.message;
        break;
    }
}
