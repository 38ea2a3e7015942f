/*
 * Keeps a short text note beside a store file and reads it back later to decide whether that file
 * still counts as the one described. On the writing side, record() takes a description from
 * describe(), lets the caller's test accept or refuse it, and replaces the note as a whole. On the
 * reading side, vouchesForFile() parses the note with recordedIn() and leaves the comparison to
 * StoreFileAsLeft. Doubt on the writing side removes the note, and doubt on the reading side
 * answers false.
 */
#include "store/LastCloseRecord.h"

#include "store/StoreFileAsLeft.h"
#include "store/StoreFileNote.h"
#include "store/StoreFileStatus.h"
#include "store/StoreFileSystems.h"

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
    // One shared instance, made on first use: setTestHooks() assigns through this reference, and
    // applyTestHooks() reads it at each look.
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
    // A missing or zero-length log counts as holding nothing.
    return ::stat(QFile::encodeName(storePath + QStringLiteral("-wal")).constData(), &wal) == 0 && wal.st_size > 0;
}

QByteArray timeText(const timespec& time)
{
    // The fraction is padded to nine digits, so 5 s and 42 ns become "5.000000042"; timeOf() reads
    // the part after the dot back as 42.
    return QByteArray::number(qint64(time.tv_sec)) + '.' + QByteArray::number(qint64(time.tv_nsec)).rightJustified(9, '0');
}

// The file as it is now, through one descriptor: its status (none when it is not a
// regular file or cannot be looked at) and its header (as much of it as could be read,
// empty when none could).
struct FileNow {
    std::optional<struct stat> file;
    QByteArray header;
};

// Status and header are taken through the same descriptor, so both belong to one file even if the
// name is given to another in between.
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
        // The header stays empty here, so describe() refuses such a file, while vouchesForFile()
        // can still use its status.
        return now;
    }
    const bool looked = ::fstat(descriptor, &file) == 0;
    now.header = QByteArray(headerSize, Qt::Uninitialized);
    const ssize_t read = ::pread(descriptor, now.header.data(), std::size_t(headerSize), 0);
    ::close(descriptor);
    // Cuts the buffer to the bytes actually read, so no uninitialized byte reaches the digest; a
    // failed read (-1) leaves it empty.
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
    // A file shorter than 100 bytes gets no description.
    if (!now.file || now.header.size() != headerSize)
        return std::nullopt;
    Description description;
    description.file = *now.file;
    const struct stat& file = description.file;
    // The names before '=' are those recordedIn() looks up, so both must change together.
    // fieldsOf() skips the lines starting with '#'.
    description.text = QByteArray("# Thistlemarch Pro: the store file as the studio left it at its last orderly close.\n"
                                  "# A store file that differs from this is checked in full before it is used.\n")
        + "device=" + QByteArray::number(quint64(file.st_dev)) + '\n'
        + "inode=" + QByteArray::number(quint64(file.st_ino)) + '\n'
        + "size=" + QByteArray::number(qint64(file.st_size)) + '\n'
        + "modified=" + timeText(file.st_mtim) + '\n'
        + "changed=" + timeText(file.st_ctim) + '\n'
        + "header=" + StoreFileNote::headerDigest(now.header) + '\n';
    return description;
}

// One nonzero fraction is enough. A file whose two times both fall on a whole second is refused
// too, which only costs a full check.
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
        // Splits at the first '=' only: "size=4096" gives "size" and "4096". A line without a name
        // is dropped, and a repeated name keeps its last value.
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

// The file the record describes: its identity (a number on its disk; the record keeps no
// birth time) and how the studio left it; none for a record not whole.
struct Recorded {
    StoreFileIdentity identity;
    StoreFileNote::FileState left;
};

std::optional<Recorded> recordedIn(const QByteArray& text)
{
    const std::map<QByteArray, QByteArray> fields = fieldsOf(text);
    // A missing name gives an empty value, which fails to parse as a number and so leaves its flag
    // false below.
    const auto value = [&fields](const char* name) {
        const auto found = fields.find(name);
        return found == fields.end() ? QByteArray() : found->second;
    };
    bool deviceRead = false;
    bool inodeRead = false;
    bool sizeRead = false;
    Recorded recorded;
    recorded.identity.device = dev_t(value("device").toULongLong(&deviceRead));
    recorded.identity.inode = ino_t(value("inode").toULongLong(&inodeRead));
    recorded.left.size = off_t(value("size").toLongLong(&sizeRead));
    const std::optional<timespec> modified = timeOf(value("modified"));
    const std::optional<timespec> changed = timeOf(value("changed"));
    recorded.left.headerDigest = value("header");
    recorded.left.contentDigest = value("content");
    // The content digest is not required here, since record() writes it only when given one.
    if (!deviceRead || !inodeRead || !sizeRead || !modified || !changed || recorded.left.headerDigest.isEmpty())
        return std::nullopt;
    recorded.left.modified = *modified;
    recorded.left.changed = *changed;
    return recorded;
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
    return !walHoldsChanges(storePath) && vouchesForFile(storePath);
}

bool vouchesForFile(const QString& storePath)
{
    if (!keepsExactChangeTimes(storePath))
        return false;
    QFile record(filePath(storePath));
    if (!record.open(QIODevice::ReadOnly))
        return false;
    // The fractions tested are those of the file as it is now, before the record is parsed.
    const FileNow now = lookAt(storePath);
    if (!now.file || !hasFractions(*now.file))
        return false;
    const std::optional<Recorded> recorded = recordedIn(record.read(4096));
    return recorded
        && StoreFileAsLeft::judgeAtStart(storePath, recorded->identity, recorded->left).verdict
        == StoreFileAsLeft::Verdict::asLeft;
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
    // The caller judges the very status the text was made from, so what it accepts is what gets
    // written.
    if (!now || !asLeft(now->file)) {
        remove(storePath);
        return;
    }
    QByteArray text = now->text;
    if (contentDigest)
        text += contentKey + StoreFileNote::contentDigestText(*contentDigest) + '\n';
    QSaveFile note(filePath(storePath));
    // QSaveFile replaces the old note only on commit, so a failed write would leave the earlier
    // one in place; it is removed because it describes an earlier close.
    if (!note.open(QIODevice::WriteOnly) || note.write(text) != text.size() || !note.commit())
        remove(storePath);
}

void setTestHooks(TestHooks hooks)
{
    // The hooks stay in force until set again; passing a default TestHooks restores normal
    // behaviour here.
    testHooks() = hooks;
    StoreFileSystems::setTypeForTests(hooks.fileSystemType);
}

} // namespace LastCloseRecord
