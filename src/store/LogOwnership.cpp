/*
 * Ties a write-ahead log to its store file by device and inode numbers, kept in a small text note
 * beside the store. note() writes that pair while both files are known. setAsideLogOfAnotherFile()
 * later compares it with what is on the disk, and either drops the note as answered or has
 * setAside() rename the log and its index. The note outlives a failed move, so the next start can
 * try again.
 */
#include "store/LogOwnership.h"

#include "store/StoreError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

using Identity = LastCloseRecord::OwnWrites::Identity;

// Uses lstat, so a symbolic link is judged as itself and, like a directory or a missing path,
// gives no identity.
std::optional<Identity> identityOf(const QString& path)
{
    struct stat file {};
    if (::lstat(QFile::encodeName(path).constData(), &file) != 0 || !S_ISREG(file.st_mode))
        return std::nullopt;
    return Identity{file.st_dev, file.st_ino};
}

// Decimal "device:inode", such as "2049:131". Notes are compared as text, so both sides must come
// from this form.
QByteArray text(const Identity& identity)
{
    return QByteArray::number(quint64(identity.device)) + ':' + QByteArray::number(quint64(identity.inode));
}

struct Note {
    QByteArray file;
    QByteArray log;
};

// Both values must be present; the "#" line matches neither prefix and is passed over.
std::optional<Note> readNote(const QString& storePath)
{
    QFile file(LogOwnership::notePath(storePath));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    Note note;
    for (const QByteArray& line : file.read(4096).split('\n')) {
        if (line.startsWith("store="))
            note.file = line.mid(6).trimmed();
        else if (line.startsWith("log="))
            note.log = line.mid(4).trimmed();
    }
    if (note.file.isEmpty() || note.log.isEmpty())
        return std::nullopt;
    return note;
}

// A rename replaces a file already at `to` without asking, so the caller must pick a free name.
bool moveFile(const QString& from, const QString& to, QString* failure)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (failure)
        *failure = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

} // namespace

namespace LogOwnership {

QString notePath(const QString& storePath)
{
    return storePath + QStringLiteral(".log-owner");
}

void note(const QString& storePath, const Identity& file, const Identity& log)
{
    const QByteArray content = QByteArray("# Thistlemarch Pro: the store file (disk:file number) its write-ahead log "
                                          "(beside it) was written for.\n")
        + "store=" + text(file) + '\n' + "log=" + text(log) + '\n';
    // Read only after a crash, long after it was written, so it is not forced to the disk
    // (a start waits for nothing); put in place whole, and a note cut short is read as
    // none: the log is then applied as SQLite would.
    const QString path = notePath(storePath);
    QFile part(path + QStringLiteral(".part"));
    if (part.open(QIODevice::WriteOnly | QIODevice::Truncate) && part.write(content) == content.size()) {
        part.close();
        // The rename swaps an older note for the new one in a single step, so a reader never meets
        // a mixture.
        if (::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(path).constData()) == 0)
            return;
    }
    // Reached when opening, writing or renaming failed. The caller is not told, and an older note
    // stays in place.
    part.remove();
}

void remove(const QString& storePath)
{
    QFile::remove(notePath(storePath));
}

QString setAsideLogPath(const QString& base)
{
    return base + QStringLiteral(".log");
}

QString datedName(const QString& stem, const QDateTime& at, const std::function<bool(const QString&)>& taken)
{
    const QString base = stem + at.toString(QStringLiteral("yyyy-MM-dd-HHmm"));
    QString candidate = base;
    // Names go down to the minute, so two in one minute collide: with "…-0930" taken, "…-0930-2"
    // is tried, then "…-0930-3". Nothing is reserved; the name is only free at the moment of
    // asking.
    for (int n = 2; taken(candidate); ++n)
        candidate = base + QLatin1Char('-') + QString::number(n);
    return candidate;
}

namespace {

// A log of its header alone (or less) holds no save: SQLite would begin it anew.
constexpr qint64 logHeaderBytes = 32;

// 32 bytes count as no save, 33 do not. A log that cannot be examined gives false, so it is kept
// rather than deleted.
bool holdsNoSave(const QString& log)
{
    struct stat file {};
    return ::stat(QFile::encodeName(log).constData(), &file) == 0 && file.st_size <= logHeaderBytes;
}

} // namespace

// An empty result has three causes: no log, a log without saves (deleted here), or a failed move.
// Only the last fills `failure`.
QString setAside(const QString& storePath, const QString& base, QString* failure)
{
    const QString log = storePath + QStringLiteral("-wal");
    if (!QFileInfo::exists(log))
        return QString();
    if (holdsNoSave(log)) {
        QFile::remove(log);
        QFile::remove(storePath + QStringLiteral("-shm"));
        return QString();
    }
    const QString target = setAsideLogPath(base);
    // The log goes first: if it cannot be moved, its index stays beside it and nothing has
    // changed.
    if (!moveFile(log, target, failure))
        return QString();
    // The index holds nothing of the saves, but it goes with its log rather than be
    // read beside another file; where it cannot be moved it is removed, as SQLite does.
    const QString index = storePath + QStringLiteral("-shm");
    if (QFileInfo::exists(index) && !moveFile(index, target + QStringLiteral("-index"), nullptr))
        QFile::remove(index);
    return target;
}

QString setAsideLogOfAnotherFile(const QString& storePath, const QDateTime& at)
{
    const std::optional<Note> note = readNote(storePath);
    if (!note)
        return QString();
    const QString logPath = storePath + QStringLiteral("-wal");
    const std::optional<Identity> log = identityOf(logPath);
    // No identity here means the store file is gone, which counts as another file below. With a
    // note of 2049:10 and 2049:11, a log still 2049:11 beside a store now 2049:12 goes on to be
    // set aside.
    const std::optional<Identity> file = identityOf(storePath);
    // Not the studio's log, or still beside the file it was written for.
    if (!log || text(*log) != note->log || (file && text(*file) == note->file)) {
        remove(storePath);
        return QString();
    }
    // Handled before setAside(), whose empty result for such a log would be taken below for a
    // failed move.
    if (holdsNoSave(logPath)) {
        QFile::remove(logPath);
        QFile::remove(storePath + QStringLiteral("-shm"));
        remove(storePath);
        return QString();
    }
    // exists() follows links and calls a dangling one absent, hence the second test: the rename
    // would replace that link.
    const QString base = datedName(storePath + QStringLiteral(".set-aside-"), at, [](const QString& name) {
        return QFileInfo::exists(setAsideLogPath(name)) || QFileInfo(setAsideLogPath(name)).isSymLink();
    });
    QString failure;
    const QString target = setAside(storePath, base, &failure);
    if (target.isEmpty()) {
        throw StoreError(QStringLiteral("The store “%1” is not the file its write-ahead log “%2” was written for (a "
                                        "backup or another file was put in its place while Thistlemarch Pro had it "
                                        "open), and the log could not be set aside (%3). Thistlemarch Pro does not "
                                        "apply it to another file. Make the folder writable and start again. %4")
                             .arg(storePath, logPath, failure, storeLeftUntouched()));
    }
    // Only after the move: should the program end between the two, the next start finds no log at
    // the path and drops the note.
    remove(storePath);
    const QString where = file ? QStringLiteral("The store “%1” is not the file its write-ahead log was written for: "
                                                "another file was put in its place while Thistlemarch Pro had it "
                                                "open, and Thistlemarch Pro ended before it could set the log aside. "
                                                "The file in place is opened as it is.")
                                     .arg(storePath)
                               : QStringLiteral("The store “%1” was moved away or deleted while Thistlemarch Pro had "
                                                "it open, and Thistlemarch Pro ended before it could set its "
                                                "write-ahead log aside. A new, empty store is begun.")
                                     .arg(storePath);
    return where
        + QStringLiteral("\n\nThe log holds changes saved before that, for the file it was written for; it is "
                         "never applied to another file. It is set aside as “%1”.")
              .arg(target);
}

} // namespace LogOwnership
