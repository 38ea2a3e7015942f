#pragma once

// A layer of the test's own put beneath the store's guarded layer (StoreFileLayer), in the
// test process only: once armed, the chosen write to the store file or its log calls the
// trap after the guard has looked and before the system makes the write. Tests use it to
// have another program's hand land inside one of the studio's own writes, where no report
// of the kernel's can tell the two apart.

#include "support/SqliteFileForwarding.h"

#include "store/StoreFileLayer.h"

#include <sqlite3.h>

#include <cstring>
#include <functional>

namespace StoreWriteTrap {

enum class Target { store, log };

namespace detail {

struct TrapFile : SqliteFileForwarding::File {
    int flags;
    const char* name;
};

struct Armed {
    std::function<bool(const char* name, int flags)> matches;
    int remaining = 0; // writes to let pass before the trap
    std::function<void()> trap;
};

inline Armed& armed()
{
    static Armed state;
    return state;
}

inline sqlite3_vfs* system()
{
    return sqlite3_vfs_find("unix");
}

inline void fireBefore(sqlite3_file* file)
{
    const TrapFile* trapFile = reinterpret_cast<TrapFile*>(file);
    Armed& state = armed();
    if (!state.trap || !state.matches(trapFile->name ? trapFile->name : "", trapFile->flags))
        return;
    if (state.remaining-- > 0)
        return;
    const std::function<void()> fire = std::move(state.trap);
    state.trap = nullptr;
    fire();
}

inline int write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    fireBefore(f);
    return SqliteFileForwarding::real(f)->pMethods->xWrite(SqliteFileForwarding::real(f), b, n, o);
}

inline const sqlite3_io_methods* methods()
{
    static const sqlite3_io_methods table = SqliteFileForwarding::methodsWith(write);
    return &table;
}

inline int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* trapFile = reinterpret_cast<TrapFile*>(file);
    trapFile->real = reinterpret_cast<sqlite3_file*>(trapFile + 1);
    trapFile->flags = flags;
    trapFile->name = name;
    std::memset(trapFile->real, 0, std::size_t(system()->szOsFile));
    const int rc = system()->xOpen(system(), name, trapFile->real, flags, outFlags);
    // SQLite calls xClose only on a file whose methods are set.
    trapFile->base.pMethods = trapFile->real->pMethods ? methods() : nullptr;
    return rc;
}

inline sqlite3_vfs* layer()
{
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs made = *system();
        made.zName = "store-write-trap";
        made.szOsFile = int(sizeof(TrapFile)) + system()->szOsFile;
        made.xOpen = open;
        made.pNext = nullptr;
        return made;
    }();
    return &vfs;
}

} // namespace detail

// Beneath the store's layer for the files opened from now on, until the scope ends.
struct Installed {
    Installed() { StoreFileLayer::putBeneathForTests(detail::layer()); }
    ~Installed()
    {
        disarm();
        StoreFileLayer::putBeneathForTests(nullptr);
    }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    // Calls `trap` once, right before the write to `target` (of any store) that comes
    // after `skip` more.
    static void arm(Target target, int skip, std::function<void()> trap)
    {
        arm([target](const char*, int flags) {
            return (flags & (target == Target::store ? SQLITE_OPEN_MAIN_DB : SQLITE_OPEN_WAL)) != 0;
        }, skip, std::move(trap));
    }
    // The same for the files `matches` picks, by their name and SQLite's flags.
    static void arm(std::function<bool(const char* name, int flags)> matches, int skip, std::function<void()> trap)
    {
        detail::armed() = {std::move(matches), skip, std::move(trap)};
    }
    static void disarm() { detail::armed() = {}; }
    static bool fired() { return !detail::armed().trap; }
};

} // namespace StoreWriteTrap
