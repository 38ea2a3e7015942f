/*
 * Finds what file system a store lies on, says why another program's writes there may go unseen,
 * and wraps the calls that placing a file and measuring disk room need. A path becomes the
 * system's type number, which is looked up in a fixed table, and the texts are built from the
 * entry found. The rename and link wrappers return -1 with errno set on failure, and
 * placeWithoutReplacing picks its next way by that errno. Tests can put their own answers in front
 * through two statics kept for the whole process.
 */
#include "store/StoreFileSystems.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace StoreFileSystems {

namespace {

std::optional<long>& typeForTests()
{
    static std::optional<long> type;
    return type;
}

TestAnswers& testAnswers()
{
    static TestAnswers answers;
    return answers;
}

struct Entry {
    unsigned long type;
    Kind kind;
};

// Local file systems keep every write in this kernel; of those, the ones listed with exact
// change times are the ones a copy put in place cannot pass for the file the studio left.
// Any file system not here is taken as one whose writes may go unseen.
constexpr Entry table[] = {
    {0xEF53UL, {"ext2, ext3 or ext4", true, true}},
    {0x9123683EUL, {"Btrfs", true, true}},
    {0x58465342UL, {"XFS", true, true}},
    {0xF2F52010UL, {"F2FS", true, true}},
    {0x2FC12FC1UL, {"ZFS", true, true}},
    {0xCA451A4EUL, {"bcachefs", true, true}},
    {0x01021994UL, {"tmpfs", true, true}},
    {0x794C7630UL, {"overlay", true, true}},
    {0x858458F6UL, {"ramfs", true, true}},
    {0x3153464AUL, {"JFS", true, false}},
    {0x3434UL, {"NILFS2", true, false}},
    {0xF15FUL, {"eCryptfs", true, false}},
    {0x482BUL, {"HFS+", true, false}},
    {0x15013346UL, {"UDF", true, false}},
    {0x4D44UL, {"FAT", true, false}},
    {0x2011BAB0UL, {"exFAT", true, false}},
    {0x5346544EUL, {"NTFS", true, false}}, // the older kernel driver
    {0x7366746EUL, {"NTFS", true, false}}, // ntfs3
    {0x6969UL, {"NFS", false, false, true}},
    {0x517BUL, {"SMB", false, false, true}},
    {0xFF534D42UL, {"CIFS", false, false, true}},
    {0xFE534D42UL, {"SMB", false, false, true}},
    {0x00C36400UL, {"Ceph", false, false, true}},
    {0x5346414FUL, {"AFS", false, false, true}},
    {0x6B414653UL, {"AFS", false, false, true}},
    {0x01021997UL, {"9P", false, false, true}},
    {0x73757245UL, {"Coda", false, false, true}},
    {0x65735546UL, {"FUSE", false, false, false, true}},
};

} // namespace

std::optional<long> typeOf(const QString& storePath)
{
    // A type set by a test wins before the disk is asked, so the path need not exist.
    if (typeForTests())
        return *typeForTests();
    // A folder not made yet, or taken back by a first start that failed, lies on the file
    // system of the nearest folder above it that is there.
    QString folder = QFileInfo(storePath).absolutePath();
    for (;;) {
        struct statfs system {};
        if (::statfs(QFile::encodeName(folder).constData(), &system) == 0)
            return long(system.f_type);
        const QString above = QFileInfo(folder).path();
        // Only a missing folder sends the search upwards: with just /a there, a store in /a/b/c is
        // asked for at /a/b/c, /a/b and then /a. Any other error ends it with none, as does the
        // root, which is its own parent and would otherwise loop forever.
        if (errno != ENOENT || above == folder)
            return std::nullopt;
        folder = above;
    }
}

Kind kindOf(const QString& storePath)
{
    const std::optional<long> type = typeOf(storePath);
    if (!type)
        return {};
    // The system's number may be negative in a signed long: -11317950 widens to
    // 0xFFFFFFFFFF534D42, and only its low 32 bits, 0xFF534D42, match the table.
    const unsigned long number = static_cast<unsigned long>(*type) & 0xffffffffUL;
    for (const Entry& entry : table) {
        if (entry.type == number)
            return entry.kind;
    }
    return {};
}

// An empty text means that every write is seen, so callers can test for that alone.
QString whyWritesGoUnseen(const QString& storePath)
{
    const Kind kind = kindOf(storePath);
    if (kind.everyWriteSeen)
        return QString();
    if (kind.network) {
        return QStringLiteral("it is on a network folder (%1), which other computers can write to without this "
                              "computer being told")
            .arg(QLatin1String(kind.name));
    }
    if (kind.userSpace) {
        return QStringLiteral("it is on a FUSE mount, where the program behind the mount can change files without "
                              "this computer's kernel being told");
    }
    // Asked again because kindOf gives the same empty kind for a type that could not be read and
    // for one not in the table.
    const std::optional<long> type = typeOf(storePath);
    if (!type)
        return QStringLiteral("the kind of disk it is on cannot be told");
    return QStringLiteral("it is on a kind of file system Thistlemarch Pro does not know (type 0x%1), which may not "
                          "tell this computer of every write")
        .arg(QString::number(static_cast<unsigned long>(*type) & 0xffffffffUL, 16));
}

QString describe(const QString& storePath)
{
    const Kind kind = kindOf(storePath);
    // FUSE and network entries have names too, so they must be tested before the plain name.
    if (kind.userSpace)
        return QStringLiteral("a FUSE mount");
    if (kind.network)
        return QStringLiteral("a network folder (%1)").arg(QLatin1String(kind.name));
    if (kind.name)
        return QStringLiteral("a file system of type “%1”").arg(QLatin1String(kind.name));
    const std::optional<long> type = typeOf(storePath);
    if (!type)
        return QStringLiteral("a file system whose type cannot be told");
    return QStringLiteral("a file system of a type Thistlemarch Pro does not know (0x%1)")
        .arg(QString::number(static_cast<unsigned long>(*type) & 0xffffffffUL, 16));
}

int renameNoReplace(const char* from, const char* to)
{
    if (testAnswers().noRenameNoReplace) {
        // One of the errors placeWithoutReplacing takes for a missing move, so it goes on to
        // link().
        errno = EINVAL;
        return -1;
    }
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

int link(const char* from, const char* to)
{
    if (testAnswers().noLinks) {
        // Sends placeWithoutReplacing on to the placement by a claim.
        errno = EPERM;
        return -1;
    }
    return ::link(from, to);
}

std::optional<qint64> roomLeft(const QString& path)
{
    struct statvfs disk {};
    // The folder is asked, as the file itself may not exist yet. Under noSizes the call is skipped
    // and the zeroed struct gives none below.
    if (!testAnswers().noSizes && ::statvfs(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &disk) != 0)
        return std::nullopt;
    // No sizes given is not a full disk: returning 0 here would make diskNearlyFull true.
    if (disk.f_blocks == 0)
        return std::nullopt;
    // Blocks open to ordinary users, counted in f_frsize units: 200 of 4096 bytes give 819200,
    // under the 1 MiB diskNearlyFull asks for.
    return qint64(disk.f_bavail) * qint64(disk.f_frsize);
}

void setTypeForTests(std::optional<long> type)
{
    // An empty optional brings the real type back.
    typeForTests() = type;
}

void setTestAnswers(TestAnswers answers)
{
    testAnswers() = std::move(answers);
}

void reachedStep(PlacementStep step)
{
    // Runs inside the placement itself, so a test can change the files between two steps, such as
    // after the claim and before it is checked again.
    if (testAnswers().atStep)
        testAnswers().atStep(step);
}

} // namespace StoreFileSystems
