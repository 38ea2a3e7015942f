#pragma once

// A layer under SQLite, in the test process only: every file SQLite opens goes through
// it to the system's own layer, and once armed, the first write to a main database file
// (or, armed with armOpen, the opening of a file it picks) calls the trap, before the write
// or the opening. Tests use it to act at a moment the code under test does not announce:
// the close's last checkpoint, say. Installed as SQLite's default, so Qt's connections and
// the store's own layer (installed later, over it) go through it too.

#include "support/SqliteFileForwarding.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <functional>

namespace SqliteWriteTrap {

namespace detail {

struct TrapFile : SqliteFileForwarding::File {
    bool mainDatabase;
};

inline sqlite3_vfs*& realVfs()
{
    static sqlite3_vfs* vfs = nullptr;
    return vfs;
}

inline std::function<void()>& trap()
{
    static std::function<void()> armed;
    return armed;
}

struct OpenTrap {
    std::function<bool(const char* name, int flags)> matches;
    std::function<void()> trap;
};

inline OpenTrap& openTrap()
{
    static OpenTrap armed;
    return armed;
}

inline int write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    if (reinterpret_cast<TrapFile*>(f)->mainDatabase && trap()) {
        const std::function<void()> fire = std::move(trap());
        trap() = nullptr;
        fire();
    }
    return SqliteFileForwarding::real(f)->pMethods->xWrite(SqliteFileForwarding::real(f), b, n, o);
}

inline const sqlite3_io_methods* methods()
{
    static const sqlite3_io_methods table = SqliteFileForwarding::methodsWith(write);
    return &table;
}

inline int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    if (openTrap().trap && name && openTrap().matches(name, flags)) {
        const std::function<void()> fire = std::move(openTrap().trap);
        openTrap() = {};
        fire();
    }
    auto* trapFile = reinterpret_cast<TrapFile*>(file);
    trapFile->real = reinterpret_cast<sqlite3_file*>(trapFile + 1);
    trapFile->mainDatabase = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    std::memset(trapFile->real, 0, std::size_t(realVfs()->szOsFile));
    const int rc = realVfs()->xOpen(realVfs(), name, trapFile->real, flags, outFlags);
    // SQLite calls xClose only on a file whose methods are set.
    trapFile->base.pMethods = trapFile->real->pMethods ? methods() : nullptr;
    (void)vfs;
    return rc;
}

} // namespace detail

// Puts the layer in place, once per process.
inline void install()
{
    static sqlite3_vfs layer;
    if (detail::realVfs())
        return;
    detail::realVfs() = sqlite3_vfs_find(nullptr);
    layer = *detail::realVfs();
    layer.zName = "write-trap";
    layer.szOsFile = int(sizeof(detail::TrapFile)) + detail::realVfs()->szOsFile;
    layer.xOpen = detail::open;
    layer.pAppData = nullptr;
    sqlite3_vfs_register(&layer, 1);
}

// Calls `trap` once, at the next write to a main database file.
inline void arm(std::function<void()> trap)
{
    install();
    detail::trap() = std::move(trap);
}

// Calls `trap` once, as the next file `matches` picks (by its name and SQLite's flags) is
// opened.
inline void armOpen(std::function<bool(const char* name, int flags)> matches, std::function<void()> trap)
{
    install();
    detail::openTrap() = {std::move(matches), std::move(trap)};
}

} // namespace SqliteWriteTrap
