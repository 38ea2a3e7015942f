#pragma once

// A layer of the tests' own beneath the store's guarded layer (StoreFileLayer): once armed,
// the chosen write to the store file or its log calls the trap after the guard has looked
// and before the system makes the write (or right after it); armed for a read, the chosen read (on whatever
// thread) calls it before the system reads. Tests use it to have another program's hand land
// inside one of the studio's own writes, where no report of the kernel's can tell the two
// apart.
//
// The test main registers it as SQLite's default before anything opens a store; the
// store's layer, put in place over the default when the first store opens, then reaches the
// disk through it. Unarmed, it passes everything straight through.

#include "support/SqliteFileForwarding.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>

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
    bool afterWrite = false; // called once the system has made the write, not before
    bool fails = false;      // the write fails (an I/O error) rather than calling a trap
};

inline Armed& armed()
{
    static Armed state;
    return state;
}

// The layer that was SQLite's default when the trap was registered.
inline sqlite3_vfs*& beneath()
{
    static sqlite3_vfs* vfs = nullptr;
    return vfs;
}

constexpr const char* name = "store-write-trap";

inline void fire(sqlite3_file* file, bool afterWrite)
{
    const TrapFile* trapFile = reinterpret_cast<TrapFile*>(file);
    Armed& state = armed();
    if (!state.trap || state.afterWrite != afterWrite
        || !state.matches(trapFile->name ? trapFile->name : "", trapFile->flags))
        return;
    if (state.remaining-- > 0)
        return;
    const std::function<void()> fire = std::move(state.trap);
    state.trap = nullptr;
    fire();
}

// Whether the armed failure falls on this write (once).
inline bool failsHere(sqlite3_file* file)
{
    const TrapFile* trapFile = reinterpret_cast<TrapFile*>(file);
    Armed& state = armed();
    if (!state.fails || !state.matches(trapFile->name ? trapFile->name : "", trapFile->flags))
        return false;
    if (state.remaining-- > 0)
        return false;
    state.fails = false;
    return true;
}

inline int write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    if (failsHere(f))
        return SQLITE_IOERR_WRITE;
    fire(f, false);
    const int result = SqliteFileForwarding::real(f)->pMethods->xWrite(SqliteFileForwarding::real(f), b, n, o);
    fire(f, true);
    return result;
}

// A read trap, for reads made on any thread (a store's reading in the background).
struct ArmedRead {
    std::mutex mutex;
    std::function<bool(const char* name, int flags)> matches;
    int remaining = 0;
    std::function<void()> trap;
    bool fails = false; // the read fails (an I/O error) rather than calling a trap
};

inline ArmedRead& armedRead()
{
    static ArmedRead state;
    return state;
}

inline int read(sqlite3_file* f, void* b, int n, sqlite3_int64 o)
{
    const TrapFile* trapFile = reinterpret_cast<TrapFile*>(f);
    std::function<void()> fire;
    bool fails = false;
    {
        ArmedRead& state = armedRead();
        const std::lock_guard<std::mutex> lock(state.mutex);
        if ((state.trap || state.fails) && state.matches(trapFile->name ? trapFile->name : "", trapFile->flags)
            && state.remaining-- <= 0) {
            fire = std::move(state.trap);
            fails = state.fails;
            state.trap = nullptr;
            state.fails = false;
        }
    }
    if (fire)
        fire();
    if (fails)
        return SQLITE_IOERR_READ;
    return SqliteFileForwarding::read(f, b, n, o);
}

inline const sqlite3_io_methods* methods()
{
    static const sqlite3_io_methods table = [] {
        sqlite3_io_methods methods = SqliteFileForwarding::methodsWith(write);
        methods.xRead = read;
        return methods;
    }();
    return &table;
}

inline int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* trapFile = reinterpret_cast<TrapFile*>(file);
    trapFile->real = reinterpret_cast<sqlite3_file*>(trapFile + 1);
    trapFile->flags = flags;
    trapFile->name = name;
    std::memset(trapFile->real, 0, std::size_t(beneath()->szOsFile));
    const int rc = beneath()->xOpen(beneath(), name, trapFile->real, flags, outFlags);
    // SQLite calls xClose only on a file whose methods are set.
    trapFile->base.pMethods = trapFile->real->pMethods ? methods() : nullptr;
    return rc;
}

} // namespace detail

// Registers the trap as SQLite's default, over the default of the moment, once per process.
// It must come before the first store opens (whose layer goes over it): a trap registered
// later would sit above the store's layer, where the guard sees its hand as its own write.
inline void registerAsDefault()
{
    static sqlite3_vfs layer;
    if (detail::beneath())
        return;
    detail::beneath() = sqlite3_vfs_find(nullptr);
    if (!detail::beneath() || std::strcmp(detail::beneath()->zName, "unix") != 0)
        std::abort();
    layer = *detail::beneath();
    layer.zName = detail::name;
    layer.szOsFile = int(sizeof(detail::TrapFile)) + detail::beneath()->szOsFile;
    layer.xOpen = detail::open;
    layer.pNext = nullptr;
    sqlite3_vfs_register(&layer, 1);
}

// A scope in which a test arms the trap: it ends disarmed.
struct Installed {
    Installed()
    {
        // Registered by the test main, beneath the store's layer.
        if (!detail::beneath())
            std::abort();
    }
    ~Installed() { disarm(); }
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
    // Calls `trap` once, right after the system has made that write to `target`, before the
    // guard checks what the write left: another hand lands inside the studio's write
    // without touching its bytes.
    static void armAfter(Target target, int skip, std::function<void()> trap)
    {
        arm(target, skip, std::move(trap));
        detail::armed().afterWrite = true;
    }
    static void disarm()
    {
        detail::armed() = {};
        const std::lock_guard<std::mutex> lock(detail::armedRead().mutex);
        detail::armedRead().trap = nullptr;
        detail::armedRead().fails = false;
    }
    // The write to a file `matches` picks that comes after `skip` more fails with an I/O
    // error (a disk that fails, or fills, at that moment), once.
    static void armWriteFailure(std::function<bool(const char* name, int flags)> matches, int skip)
    {
        detail::armed() = {std::move(matches), skip, nullptr, false, true};
    }
    static bool fired() { return !detail::armed().trap && !detail::armed().fails; }

    // Calls `trap` once, on the thread that reads, right before the read of a file `matches`
    // picks that comes after `skip` more.
    static void armRead(std::function<bool(const char* name, int flags)> matches, int skip, std::function<void()> trap)
    {
        const std::lock_guard<std::mutex> lock(detail::armedRead().mutex);
        detail::armedRead().matches = std::move(matches);
        detail::armedRead().remaining = skip;
        detail::armedRead().trap = std::move(trap);
    }
    // The same read fails with an I/O error instead (right after `trap`, where one is given).
    static void armReadFailure(std::function<bool(const char* name, int flags)> matches, int skip,
                               std::function<void()> trap = nullptr)
    {
        const std::lock_guard<std::mutex> lock(detail::armedRead().mutex);
        detail::armedRead().matches = std::move(matches);
        detail::armedRead().remaining = skip;
        detail::armedRead().trap = std::move(trap);
        detail::armedRead().fails = true;
    }
    static bool readFired()
    {
        const std::lock_guard<std::mutex> lock(detail::armedRead().mutex);
        return !detail::armedRead().trap && !detail::armedRead().fails;
    }
};

} // namespace StoreWriteTrap
