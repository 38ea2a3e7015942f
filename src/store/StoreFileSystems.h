#pragma once

// The one table of file systems the store knows, by the kernel's number for each (statfs's
// f_type): whether every write to a file on it passes through this computer's kernel, so
// that its watch can tell the studio of another program's (the local ones, not network
// folders or FUSE mounts, where another computer or a program below the mount writes
// unseen), and whether it keeps change times to a fraction of a second and sets them
// itself on every change, out of any program's reach (so that a change time can vouch for
// a file between two starts). And the calls whose answers differ from one file system to
// another, with a seam for the tests to make them answer as another would.

#include <QString>

#include <functional>
#include <optional>

namespace StoreFileSystems {

struct Kind {
    const char* name = nullptr;           // as the owner knows it ("ext4", "NFS"); none when unknown
    bool everyWriteSeen = false;          // local: the kernel makes and reports every write
    bool exactChangeTimes = false;        // nanosecond change times, set by the kernel alone
    bool network = false;                 // a network folder
    bool userSpace = false;               // a FUSE mount
};

// statfs's type of the file system that holds `storePath`'s folder (as the test hooks
// make it); none when it cannot be asked.
std::optional<long> typeOf(const QString& storePath);

// What the table says of the file system that holds `storePath`; a kind with no name and
// nothing vouched for when the type is unknown or cannot be asked.
Kind kindOf(const QString& storePath);

// Why the kernel cannot tell of every write to a file on it, in the owner's words ("it is
// on a network folder (NFS), …"); empty where it can.
QString whyWritesGoUnseen(const QString& storePath);

// In the owner's words, the kind of file system that holds `storePath`'s folder: "a FUSE
// mount", "a network folder (NFS)", "a file system of type “FAT”", or its number where
// the table does not know it.
QString describe(const QString& storePath);

// renameat2 with RENAME_NOREPLACE, and link(): 0, or -1 with errno set, as the system (or
// the tests) answer. Some file systems refuse either (FAT, FUSE, network and shared
// folders): EINVAL for the move, EPERM for a link.
int renameNoReplace(const char* from, const char* to);
int link(const char* from, const char* to);

// The room left on the disk that holds `path`, in bytes; none where the file system gives
// no sizes (0 blocks in all, as some FUSE and network file systems answer) or cannot be
// asked: sizes not given are not a full disk.
std::optional<qint64> roomLeft(const QString& path);

// For the fault-injection tests: the file system as another one.
void setTypeForTests(std::optional<long> type);

// The steps of putting a new store at its path without replacing a file (see
// placeWithoutReplacing): before the first call; once its second name is made by a link,
// before the first name goes; once the name is claimed by an empty file of its own and that
// claim recorded, before the store is moved over it; once the store has its name.
enum class PlacementStep { beforePlacing, linked, claimed, placed };

// For the fault-injection tests: what the file system answers, as FAT, FUSE, network and
// shared folders do (no RENAME_NOREPLACE, no links, no sizes), and a call at each step of
// the placement (a test putting a file at the path, or ending the program, at that moment).
// Empty answers restore the real behaviour.
struct TestAnswers {
    bool noRenameNoReplace = false;
    bool noLinks = false;
    bool noSizes = false;
    std::function<void(PlacementStep)> atStep;
};
void setTestAnswers(TestAnswers answers);
// Called by the placement at each of its steps.
void reachedStep(PlacementStep step);

} // namespace StoreFileSystems
