#pragma once

// A layer under SQLite, in the test process only: every file SQLite opens goes through
// it to the system's own layer, and once armed, the first write to a main database file
// calls the trap (before the write). Tests use it to act at a moment the code under test
// does not announce: the close's last checkpoint, say. Installed as SQLite's default, so
// Qt's connections go through it too.

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <functional>

namespace SqliteWriteTrap {

namespace detail {

struct TrapFile {
    sqlite3_file base;
    sqlite3_file* real;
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

inline sqlite3_file* real(sqlite3_file* file)
{
    return reinterpret_cast<TrapFile*>(file)->real;
}

inline int close(sqlite3_file* f)
{
    const int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    return rc;
}
inline int read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); }
inline int write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    if (reinterpret_cast<TrapFile*>(f)->mainDatabase && trap()) {
        const std::function<void()> fire = std::move(trap());
        trap() = nullptr;
        fire();
    }
    return real(f)->pMethods->xWrite(real(f), b, n, o);
}
inline int truncate(sqlite3_file* f, sqlite3_int64 s) { return real(f)->pMethods->xTruncate(real(f), s); }
inline int sync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
inline int fileSize(sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); }
inline int lock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
inline int unlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
inline int checkReservedLock(sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); }
inline int fileControl(sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); }
inline int sectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
inline int deviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
inline int shmMap(sqlite3_file* f, int i, int s, int e, void volatile** p) { return real(f)->pMethods->xShmMap(real(f), i, s, e, p); }
inline int shmLock(sqlite3_file* f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); }
inline void shmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
inline int shmUnmap(sqlite3_file* f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); }
inline int fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return real(f)->pMethods->xFetch(real(f), o, n, p); }
inline int unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

inline const sqlite3_io_methods* methods()
{
    static const sqlite3_io_methods table = {
        3, close, read, write, truncate, sync, fileSize, lock, unlock, checkReservedLock, fileControl, sectorSize,
        deviceCharacteristics, shmMap, shmLock, shmBarrier, shmUnmap, fetch, unfetch,
    };
    return &table;
}

inline int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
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

} // namespace SqliteWriteTrap
