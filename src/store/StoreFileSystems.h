#pragma once

// The one table of file systems the store knows, by the kernel's number for each (statfs's
// f_type): whether every write to a file on it passes through this computer's kernel, so
// that its watch can tell the studio of another program's (the local ones, not network
// folders or FUSE mounts, where another computer or a program below the mount writes
// unseen), and whether it keeps change times to a fraction of a second and sets them
// itself on every change, out of any program's reach (so that a change time can vouch for
// a file between two starts).

#include <QString>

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

// For the fault-injection tests: the file system as another one.
void setTypeForTests(std::optional<long> type);

} // namespace StoreFileSystems
