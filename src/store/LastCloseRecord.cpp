#include "store/LastCloseRecord.h"

#include "store/StoreFileContent.h"
#include "store/StoreFileNote.h"
#include "store/StoreFileStatus.h"
#include "store/StoreFileSystems.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

#include <map>

namespace {

// The database header: page size, change counter, page count, schema cookie, versions.
constexpr qsizetype headerSize = 100;

LastCloseRecord::TestHooks& testHooks()
{
    static LastCloseRecord::TestHooks hooks;
    return hooks;
}

void applyTestHooks(struct stat& file)
{
    if (testHooks().wholeSecondTimes) {
        file.st_mtim.tv_nsec = 0;
        file.st_ctim.tv_nsec = 0;
    }
}

bool walHoldsChanges(const QString& storePath)
{
    struct stat wal {};
    return ::stat(QFile::encodeName(storePath + QStringLiteral("-wal")).constData(), &wal) == 0 && wal.st_size > 0;
}

QByteArray timeText(const timespec& time)
{
    return QByteArray::number(qint64(time.tv_sec)) + '.' + QByteArray::number(qint64(time.tv_nsec)).rightJustified(9, '0');
}

// The file as it is now, through one descriptor: its status (none when it is not a
// regular file or cannot be looked at) and its header (as much of it as could be read,
// empty when none could).
struct FileNow {
    std::optional<struct stat> file;
    QByteArray header;
};

FileNow lookAt(const QString& path)
{
    FileNow now;
    struct stat file {};
    const QByteArray name = QFile::encodeName(path);
    const int descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        // A file the studio may not read can still be looked at.
        if (::stat(name.constData(), &file) == 0 && S_ISREG(file.st_mode)) {
            applyTestHooks(file);
            now.file = file;
        }
        return now;
    }
    const bool looked = ::fstat(descriptor, &file) == 0;
    now.header = QByteArray(headerSize, Qt::Uninitialized);
    const ssize_t read = ::pread(descriptor, now.header.data(), std::size_t(headerSize), 0);
    ::close(descriptor);
    now.header.truncate(read > 0 ? qsizetype(read) : 0);
    if (looked && S_ISREG(file.st_mode)) {
        applyTestHooks(file);
        now.file = file;
    }
    return now;
}

// The file as it is now, with the record's text for it; none when it cannot be read.
struct Description {
    struct stat file {};
    QByteArray text;
};

std::optional<Description> describe(const QString& storePath)
{
    const FileNow now = lookAt(storePath);
    if (!now.file || now.header.size() != headerSize)
        return std::nullopt;
    Description description;
    description.file = *now.file;
    const struct stat& file = description.file;
    description.text = QByteArray("# Thistlemarch Pro: the store file as the studio left it at its last orderly close.\n"
                                  "# A store file that differs from this is checked in full before it is used.\n")
        + "device=" + QByteArray::number(quint64(file.st_dev)) + '\n'
        + "inode=" + QByteArray::number(quint64(file.st_ino)) + '\n'
        + "size=" + QByteArray::number(qint64(file.st_size)) + '\n'
        + "modified=" + timeText(file.st_mtim) + '\n'
        + "changed=" + timeText(file.st_ctim) + '\n'
        + "header=" + QCryptographicHash::hash(now.header, QCryptographicHash::Sha256).toHex() + '\n';
    return description;
}

bool hasFractions(const struct stat& file)
{
    return file.st_mtim.tv_nsec != 0 || file.st_ctim.tv_nsec != 0;
}

constexpr char contentKey[] = "content=";

// The record's lines as names and values (the comments left out).
std::map<QByteArray, QByteArray> fieldsOf(const QByteArray& text)
{
    std::map<QByteArray, QByteArray> fields;
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (!line.startsWith('#') && equals > 0)
            fields[line.left(equals)] = line.mid(equals + 1);
    }
    return fields;
}

// "seconds.nanoseconds" as the record writes it.
std::optional<timespec> timeOf(const QByteArray& text)
{
    const QList<QByteArray> parts = text.split('.');
    bool secondsRead = false;
    bool nanosecondsRead = false;
    timespec time {};
    if (parts.size() == 2) {
        time.tv_sec = time_t(parts[0].toLongLong(&secondsRead));
        time.tv_nsec = long(parts[1].toLong(&nanosecondsRead));
    }
    return secondsRead && nanosecondsRead ? std::optional<timespec>(time) : std::nullopt;
}

// Whether the file now differs from the record only in what no write explains (the
// change time: permissions, owner, links, attributes, an access time; or a modification
// time older than recorded, as a copy with its times kept leaves), and its bytes are
// those the studio left: then it is the file the studio closed, whatever moved its times.
// A file written since (another file, size or header, a later modification time) is not.
bool sameBytesAsRecorded(const QString& storePath, const std::map<QByteArray, QByteArray>& recorded,
                         const std::map<QByteArray, QByteArray>& now)
{
    const auto value = [](const std::map<QByteArray, QByteArray>& fields, const QByteArray& name) {
        const auto found = fields.find(name);
        return found == fields.end() ? QByteArray() : found->second;
    };
    const QByteArray content = value(recorded, QByteArray(contentKey).chopped(1));
    if (content.isEmpty())
        return false;
    for (const char* name : {"device", "inode", "size", "header"}) {
        if (value(recorded, name).isEmpty() || value(recorded, name) != value(now, name))
            return false;
    }
    const std::optional<timespec> recordedModified = timeOf(value(recorded, "modified"));
    const std::optional<timespec> modified = timeOf(value(now, "modified"));
    if (!recordedModified || !modified || laterTime(*modified, *recordedModified))
        return false;
    const std::optional<std::uint64_t> digest = StoreFileContent::wholeDigestOf(storePath);
    return digest && StoreFileNote::contentDigestText(*digest) == content;
}

} // namespace

namespace LastCloseRecord {

QString filePath(const QString& storePath)
{
    return storePath + QStringLiteral(".last-close");
}

bool keepsExactChangeTimes(const QString& storePath)
{
    return StoreFileSystems::kindOf(storePath).exactChangeTimes;
}

bool matches(const QString& storePath)
{
    if (walHoldsChanges(storePath) || !keepsExactChangeTimes(storePath))
        return false;
    QFile record(filePath(storePath));
    if (!record.open(QIODevice::ReadOnly))
        return false;
    const std::optional<Description> now = describe(storePath);
    if (!now || !hasFractions(now->file))
        return false;
    const QByteArray recorded = record.read(4096);
    const qsizetype content = recorded.indexOf(QByteArray("\n") + contentKey);
    if ((content < 0 ? recorded : recorded.left(content + 1)) == now->text)
        return true;
    return sameBytesAsRecorded(storePath, fieldsOf(recorded), fieldsOf(now->text));
}

void remove(const QString& storePath)
{
    QFile::remove(filePath(storePath));
}

void record(const QString& storePath, const std::function<bool(const struct stat&)>& asLeft,
            std::optional<std::uint64_t> contentDigest)
{
    if (walHoldsChanges(storePath)) {
        remove(storePath);
        return;
    }
    const std::optional<Description> now = describe(storePath);
    if (!now || !asLeft(now->file)) {
        remove(storePath);
        return;
    }
    QByteArray text = now->text;
    if (contentDigest)
        text += contentKey + StoreFileNote::contentDigestText(*contentDigest) + '\n';
    QSaveFile note(filePath(storePath));
    if (!note.open(QIODevice::WriteOnly) || note.write(text) != text.size() || !note.commit())
        remove(storePath);
}

void setTestHooks(TestHooks hooks)
{
    testHooks() = hooks;
    StoreFileSystems::setTypeForTests(hooks.fileSystemType);
}

} // namespace LastCloseRecord
