#include "store/StoreFileNote.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace StoreFileNote {

namespace {

// The size of a note on the disk: room for a report and a notice, several times over.
constexpr qsizetype roomBytes = 32 * 1024;

QByteArray timeText(const timespec& time)
{
    return QByteArray::number(qint64(time.tv_sec)) + '.' + QByteArray::number(qint64(time.tv_nsec)).rightJustified(9, '0');
}

std::optional<timespec> timeFromText(const QByteArray& text)
{
    const qsizetype point = text.indexOf('.');
    bool secondsRead = false;
    bool nanosecondsRead = false;
    const qint64 seconds = text.left(point).toLongLong(&secondsRead);
    const qint64 nanoseconds = text.mid(point + 1).toLongLong(&nanosecondsRead);
    if (point < 0 || !secondsRead || !nanosecondsRead)
        return std::nullopt;
    return timespec{time_t(seconds), long(nanoseconds)};
}

QByteArray identityLines(const char* key, const FileIdentity& identity)
{
    QByteArray lines = QByteArray(key) + '=' + QByteArray::number(quint64(identity.device)) + ':'
        + QByteArray::number(quint64(identity.inode)) + '\n';
    if (identity.born)
        lines += QByteArray(key) + "-born=" + timeText(*identity.born) + '\n';
    return lines;
}

std::optional<FileIdentity> identityFromText(const QByteArray& number, const QByteArray& born)
{
    const qsizetype colon = number.indexOf(':');
    bool deviceRead = false;
    bool inodeRead = false;
    FileIdentity identity;
    identity.device = dev_t(number.left(colon).toULongLong(&deviceRead));
    identity.inode = ino_t(number.mid(colon + 1).toULongLong(&inodeRead));
    if (colon < 0 || !deviceRead || !inodeRead)
        return std::nullopt;
    if (!born.isEmpty())
        identity.born = timeFromText(born);
    return identity;
}

// Texts that may hold anything (a report of several lines, a path) on one line.
QByteArray escaped(const QString& text)
{
    return QUrl::toPercentEncoding(text, "/ “”.,:;()-_");
}

QString unescaped(const QByteArray& text)
{
    return QUrl::fromPercentEncoding(text);
}

bool syncDescriptorOf(const QString& path, int flags)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

// The room of the next note: the blocks of a file of the note's size, allocated on the
// disk, which the next note is written into (writing over allocated blocks takes none).
void keepRoom(const QString& next)
{
    const int descriptor = ::open(QFile::encodeName(next).constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (descriptor < 0)
        return;
    const bool kept = ::posix_fallocate(descriptor, 0, roomBytes) == 0;
    ::close(descriptor);
    // Part of the room is no room: what it took goes back to the disk.
    if (!kept)
        QFile::remove(next);
}

} // namespace

QString pathFor(const QString& storePath)
{
    return storePath + QStringLiteral(".log-owner");
}

QString nextPathFor(const QString& storePath)
{
    return pathFor(storePath) + QStringLiteral(".next");
}

QByteArray headerDigest(const QByteArray& header)
{
    return QCryptographicHash::hash(header, QCryptographicHash::Sha256).toHex();
}

QByteArray logMark(const QByteArray& logHeader)
{
    // Bytes 12 to 23: the checkpoint sequence, then the two salts.
    constexpr qsizetype headerBytes = 32;
    if (logHeader.size() < headerBytes)
        return QByteArray();
    return logHeader.mid(12, 12).toHex();
}

bool namesLogHeader(const std::optional<QByteArrayList>& headers, const QByteArray& logHeader)
{
    const QByteArray mark = logMark(logHeader);
    return !headers || (!mark.isEmpty() && headers->contains(mark));
}

QByteArray contentDigestText(std::uint64_t digest)
{
    return QByteArray::number(quint64(digest), 16).rightJustified(16, '0');
}

ReadResult read(const QString& storePath)
{
    ReadResult result;
    const QString path = pathFor(storePath);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return result;
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        result.kind = ReadResult::Kind::unreadable;
        result.failure = info.isDir() ? QStringLiteral("a folder has that name") : file.errorString();
        return result;
    }
    result.kind = ReadResult::Kind::read;
    QHash<QByteArray, QByteArray> fields;
    for (const QByteArray& line : file.read(1024 * 1024).split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0 && !line.startsWith('#'))
            fields.insert(line.left(equals), line.mid(equals + 1).trimmed());
    }
    Note& note = result.note;
    // A note cut short names nothing: the log is then applied as SQLite would.
    note.store = identityFromText(fields.value("store"), fields.value("store-born"));
    note.log = identityFromText(fields.value("log"), fields.value("log-born"));
    // Present, if empty, in every note that names the log by its header.
    if (fields.contains("log-headers"))
        note.logHeaders = fields.value("log-headers").split(' ');
    if (note.logHeaders)
        note.logHeaders->removeAll(QByteArray());
    bool sizeRead = false;
    const qint64 size = fields.value("store-size").toLongLong(&sizeRead);
    const std::optional<timespec> modified = timeFromText(fields.value("store-modified"));
    const std::optional<timespec> changed = timeFromText(fields.value("store-changed"));
    const QByteArray digest = fields.value("store-header");
    if (sizeRead && modified && changed && !digest.isEmpty())
        note.storeAsLeft = FileState{off_t(size), *modified, *changed, digest, fields.value("store-content")};
    note.writingStore = fields.value("writing-store") == "1";
    note.setAsideLog = unescaped(fields.value("set-aside"));
    note.keeping = unescaped(fields.value("keeping"));
    note.keepWhole = fields.value("keep-whole") == "1";
    note.keepHoldsChanges = fields.value("keep-changes") == "1";
    note.keptCopy = unescaped(fields.value("kept"));
    note.keptNotReadBack = fields.value("kept-not-read-back") == "1";
    note.report = unescaped(fields.value("report"));
    note.notice = unescaped(fields.value("notice"));
    return result;
}

std::optional<QString> write(const QString& storePath, const Note& note, Room room, bool* noRoom)
{
    QByteArray content = "# Thistlemarch Pro: the store file (disk:file number, birth time) its write-ahead log "
                         "(beside it; by its header's checkpoint sequence and salts) was written for, and how its "
                         "last own write left that file.\n";
    if (note.store)
        content += identityLines("store", *note.store);
    if (note.log)
        content += identityLines("log", *note.log);
    if (note.logHeaders)
        content += "log-headers=" + note.logHeaders->join(' ') + '\n';
    if (note.storeAsLeft) {
        content += "store-size=" + QByteArray::number(qint64(note.storeAsLeft->size)) + '\n' + "store-modified="
            + timeText(note.storeAsLeft->modified) + '\n' + "store-changed=" + timeText(note.storeAsLeft->changed)
            + '\n' + "store-header=" + note.storeAsLeft->headerDigest + '\n';
        if (!note.storeAsLeft->contentDigest.isEmpty())
            content += "store-content=" + note.storeAsLeft->contentDigest + '\n';
    }
    if (note.writingStore)
        content += "writing-store=1\n";
    if (!note.setAsideLog.isEmpty())
        content += "set-aside=" + escaped(note.setAsideLog) + '\n';
    if (!note.keeping.isEmpty())
        content += "keeping=" + escaped(note.keeping) + '\n';
    if (note.keepWhole)
        content += "keep-whole=1\n";
    if (note.keepHoldsChanges)
        content += "keep-changes=1\n";
    if (!note.keptCopy.isEmpty())
        content += "kept=" + escaped(note.keptCopy) + '\n';
    if (note.keptNotReadBack)
        content += "kept-not-read-back=1\n";
    if (!note.report.isEmpty())
        content += "report=" + escaped(note.report) + '\n';
    if (!note.notice.isEmpty())
        content += "notice=" + escaped(note.notice) + '\n';
    // On the disk before it takes its name, and its name on the disk before anything it
    // announces is done: a start after a power cut finds it whole, or the one before it.
    // Written where the last note left room for it (see Room), so that a full disk still
    // takes it; padded to that room's size, so that the note it replaces leaves as much
    // room for the next one.
    const QString path = pathFor(storePath);
    const QString next = nextPathFor(storePath);
    if (content.size() < roomBytes)
        content += QByteArray(roomBytes - content.size(), '\n');
    QString failure;
    errno = 0;
    const int descriptor = ::open(QFile::encodeName(next).constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    bool written = descriptor >= 0;
    for (qsizetype done = 0; written && done < content.size();) {
        const ssize_t n = ::pwrite(descriptor, content.constData() + done, std::size_t(content.size() - done), done);
        written = n > 0;
        done += written ? n : 0;
    }
    written = written && ::ftruncate(descriptor, content.size()) == 0 && ::fsync(descriptor) == 0;
    if (!written)
        failure = QString::fromLocal8Bit(std::strerror(errno));
    if (noRoom)
        *noRoom = !written && (errno == ENOSPC || errno == EDQUOT);
    if (descriptor >= 0)
        ::close(descriptor);
    if (written && ::rename(QFile::encodeName(next).constData(), QFile::encodeName(path).constData()) == 0) {
        syncFolderOf(path);
        // The next note's room, taken now that the one just replaced has given its room back.
        if (room == Room::keep)
            keepRoom(next);
        return std::nullopt;
    }
    if (written)
        failure = QString::fromLocal8Bit(std::strerror(errno));
    // Its room stays where the store keeps one.
    if (room != Room::keep)
        QFile::remove(next);
    if (QFileInfo(path).isDir())
        failure = QStringLiteral("a folder has that name");
    return failure;
}

bool remove(const QString& storePath)
{
    giveUpRoom(storePath);
    const QString path = pathFor(storePath);
    if (QFileInfo(path).isFile() || QFileInfo(path).isSymLink())
        QFile::remove(path);
    const QFileInfo info(path);
    return !info.exists() && !info.isSymLink();
}

void giveUpRoom(const QString& storePath)
{
    const QString next = nextPathFor(storePath);
    if (QFileInfo(next).isFile())
        QFile::remove(next);
}

void syncFolderOf(const QString& path)
{
    syncDescriptorOf(QFileInfo(path).absolutePath(), O_RDONLY | O_DIRECTORY);
}

} // namespace StoreFileNote
