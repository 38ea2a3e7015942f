/*
 * Stacks a SQLite VFS on top of the default one, so that writes, truncations and size hints on
 * chosen files are announced to a guard, which can refuse them before they reach the disk. A file
 * SQLite opens is one block of memory: this layer's head, then the file of the layer beneath, to
 * which the calls are forwarded. It starts unguarded; guardConnection sends it a private file
 * control that stores the target guarded() then consults. The pointer to the layer beneath is set
 * once during installation, so a connection must be opened after that to be guardable.
 */
#include "store/StoreFileLayer.h"

#include "store/StoreFileGuard.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>

namespace {

// A file as this layer hands it to SQLite: its own head, then the file of the layer beneath.
struct LayeredFile {
    // Must stay the first member: SQLite knows the file only by a pointer to this base, and
    // layered() casts that pointer back to the whole head.
    sqlite3_file base; // its methods: one of the tables below
    std::shared_ptr<StoreFileLayerTarget> target; // none: straight through
    StoreFileGuard::OwnWrite::Target role = StoreFileGuard::OwnWrite::Target::file;
};

// The file of the layer beneath sits right after the head, as aligned as anything SQLite
// allocates.
constexpr std::size_t headBytes = (sizeof(LayeredFile) + 15) & ~std::size_t(15);

// Steps over the head to the file beneath. The offset is the rounded head size: a head of 40
// bytes, say, gives (40 + 15) & ~15 = 48. Valid only for files allocated with this layer's
// szOsFile, which counts both parts.
sqlite3_file* lower(sqlite3_file* file)
{
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + headBytes);
}

LayeredFile* layered(sqlite3_file* file)
{
    return reinterpret_cast<LayeredFile*>(file);
}

// The layer that was SQLite's default when this one was put in place (the system's own),
// through which every file reaches the disk.
sqlite3_vfs* beneath = nullptr;

// A file control of this layer's own: the file it reaches takes the target and its role.
// Other layers pass on what they do not know, as SQLite asks of them.
constexpr int guardOperation = 0x54474431; // "TGD1"

// Lives on the caller's stack for the length of one file control; fileControl copies both fields
// into the head, so the file holds its own share of the target afterwards.
struct GuardRequest {
    std::shared_ptr<StoreFileLayerTarget> target;
    StoreFileGuard::OwnWrite::Target role;
};

// Guarded writes: the bracket around the write of the layer beneath, or a refusal.
template <typename Write>
int guarded(sqlite3_file* file, StoreFileGuard::OwnWrite::Change change, Write write, const void* data = nullptr,
            int amount = 0, sqlite3_int64 offset = 0)
{
    // Runs the write directly when the file has no target, when the guard is gone, or when the
    // call comes from a thread other than the target's. The guard is thus never entered from a
    // second thread through here.
    LayeredFile* head = layered(file);
    StoreFileGuard* guard = head->target ? head->target->guard : nullptr;
    if (!guard || std::this_thread::get_id() != head->target->thread)
        return write();
    // Made before the write and destroyed on return, so it spans the whole call to the layer
    // beneath.
    StoreFileGuard::OwnWrite bracket(*guard, head->role, change);
    // A refused write never reaches the layer beneath. SQLite sees an ordinary failure, either a
    // full disk or a write error, and handles the transaction accordingly.
    if (!bracket.allowed())
        return bracket.refusedForRoom() ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    const int result = write();
    // Only a write that succeeded is reported as done. Truncations and size hints come here with
    // no data and an amount of 0.
    if (result == SQLITE_OK)
        bracket.wrote(data, amount, qint64(offset));
    return result;
}

// SQLite owns the memory and frees it without knowing of the C++ head, so the destructor is called
// by hand; otherwise the share of the target would leak. The file beneath is closed first, while
// the block is still whole.
int closeFile(sqlite3_file* file)
{
    sqlite3_file* below = lower(file);
    const int result = below->pMethods ? below->pMethods->xClose(below) : SQLITE_OK;
    layered(file)->~LayeredFile();
    return result;
}

int readFile(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset)
{
    sqlite3_file* below = lower(file);
    return below->pMethods->xRead(below, data, amount, offset);
}

int writeFile(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
{
    sqlite3_file* below = lower(file);
    // The change carries the end of the write as well as its start: 4096 bytes at offset 8192 end
    // at 12288, the least size the file has afterwards.
    return guarded(
        file, {StoreFileGuard::OwnWrite::Kind::write, qint64(offset) + amount, qint64(offset), data},
        [&] { return below->pMethods->xWrite(below, data, amount, offset); }, data, amount, offset);
}

int truncateFile(sqlite3_file* file, sqlite3_int64 size)
{
    sqlite3_file* below = lower(file);
    return guarded(file, {StoreFileGuard::OwnWrite::Kind::truncate, qint64(size)},
                   [&] { return below->pMethods->xTruncate(below, size); });
}

int syncFile(sqlite3_file* file, int flags)
{
    sqlite3_file* below = lower(file);
    return below->pMethods->xSync(below, flags);
}

int fileSize(sqlite3_file* file, sqlite3_int64* size)
{
    sqlite3_file* below = lower(file);
    return below->pMethods->xFileSize(below, size);
}

int lockFile(sqlite3_file* file, int level)
{
    sqlite3_file* below = lower(file);
    return below->pMethods->xLock(below, level);
}

int unlockFile(sqlite3_file* file, int level)
{
    sqlite3_file* below = lower(file);
    return below->pMethods->xUnlock(below, level);
}

int checkReservedLock(sqlite3_file* file, int* reserved)
{
    sqlite3_file* below = lower(file);
    return below->pMethods->xCheckReservedLock(below, reserved);
}

int fileControl(sqlite3_file* file, int operation, void* argument)
{
    // Answered here and not passed down. A second request replaces the target and role of the
    // first.
    if (operation == guardOperation) {
        const auto* request = static_cast<const GuardRequest*>(argument);
        layered(file)->target = request->target;
        layered(file)->role = request->role;
        return SQLITE_OK;
    }
    sqlite3_file* below = lower(file);
    // A size hint may grow the file as a truncate would.
    if (operation == SQLITE_FCNTL_SIZE_HINT && argument) {
        return guarded(file, {StoreFileGuard::OwnWrite::Kind::sizeHint, qint64(*static_cast<sqlite3_int64*>(argument))},
                       [&] { return below->pMethods->xFileControl(below, operation, argument); });
    }
    // The answer of the layer beneath goes back unchanged, including its refusal of operations it
    // does not know.
    return below->pMethods->xFileControl(below, operation, argument);
}

int sectorSize(sqlite3_file* file)
{
    sqlite3_file* below = lower(file);
    return below->pMethods->xSectorSize(below);
}

int deviceCharacteristics(sqlite3_file* file)
{
    sqlite3_file* below = lower(file);
    return below->pMethods->xDeviceCharacteristics(below);
}

// The shared-memory calls are forwarded without the guard. They are in the table only for files of
// version 2 or later, so the methods beneath exist when these run.
int shmMap(sqlite3_file* file, int region, int size, int extend, void volatile** mapped)
{
    sqlite3_file* below = lower(file);
    return below->pMethods->xShmMap(below, region, size, extend, mapped);
}

int shmLock(sqlite3_file* file, int offset, int count, int flags)
{
    sqlite3_file* below = lower(file);
    return below->pMethods->xShmLock(below, offset, count, flags);
}

void shmBarrier(sqlite3_file* file)
{
    sqlite3_file* below = lower(file);
    below->pMethods->xShmBarrier(below);
}

int shmUnmap(sqlite3_file* file, int deleteFlag)
{
    sqlite3_file* below = lower(file);
    return below->pMethods->xShmUnmap(below, deleteFlag);
}

// Offsets need no adjusting: the head exists only in memory and adds nothing to the file on disk.
int fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pages)
{
    sqlite3_file* below = lower(file);
    return below->pMethods->xFetch(below, offset, amount, pages);
}

int unfetch(sqlite3_file* file, sqlite3_int64 offset, void* pages)
{
    sqlite3_file* below = lower(file);
    return below->pMethods->xUnfetch(below, offset, pages);
}

// One table per version of the files of the layer beneath, so SQLite asks this layer for
// no more than that layer offers.
sqlite3_io_methods methodsOfVersion(int version)
{
    // Zeroed first, so methods above the given version stay null.
    sqlite3_io_methods methods{};
    methods.iVersion = version;
    methods.xClose = closeFile;
    methods.xRead = readFile;
    methods.xWrite = writeFile;
    methods.xTruncate = truncateFile;
    methods.xSync = syncFile;
    methods.xFileSize = fileSize;
    methods.xLock = lockFile;
    methods.xUnlock = unlockFile;
    methods.xCheckReservedLock = checkReservedLock;
    methods.xFileControl = fileControl;
    methods.xSectorSize = sectorSize;
    methods.xDeviceCharacteristics = deviceCharacteristics;
    if (version >= 2) {
        methods.xShmMap = shmMap;
        methods.xShmLock = shmLock;
        methods.xShmBarrier = shmBarrier;
        methods.xShmUnmap = shmUnmap;
    }
    if (version >= 3) {
        methods.xFetch = fetch;
        methods.xUnfetch = unfetch;
    }
    return methods;
}

const sqlite3_io_methods* methodsFor(int version)
{
    // Static because SQLite keeps the pointer for as long as a file is open. Versions are clamped
    // to the tables there are: 0 uses the first, 4 the third.
    static const sqlite3_io_methods tables[3] = {methodsOfVersion(1), methodsOfVersion(2), methodsOfVersion(3)};
    return &tables[std::clamp(version, 1, 3) - 1];
}

int openFile(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    sqlite3_file* below = lower(file);
    // Cleared first, so that the check after xOpen shows whether the layer beneath set its
    // methods.
    below->pMethods = nullptr;
    const int result = beneath->xOpen(beneath, name, below, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. With none beneath,
    // ours is null too and no head is built, since closeFile would never run to destroy it. If
    // methods are set despite an error, the head is built and the error still returned.
    if (!below->pMethods) {
        file->pMethods = nullptr;
        return result;
    }
    auto* head = new (file) LayeredFile{};
    head->base.pMethods = methodsFor(below->pMethods->iVersion);
    return result;
}

// Like the other VFS calls below, ignores the VFS it is given, which is this layer, and hands over
// the one beneath, whose functions expect their own object.
int deleteFile(sqlite3_vfs*, const char* name, int syncFolder)
{
    return beneath->xDelete(beneath, name, syncFolder);
}

int access(sqlite3_vfs*, const char* name, int flags, int* result)
{
    return beneath->xAccess(beneath, name, flags, result);
}

int fullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return beneath->xFullPathname(beneath, name, size, out);
}

void* dlOpen(sqlite3_vfs*, const char* name)
{
    return beneath->xDlOpen(beneath, name);
}

void dlError(sqlite3_vfs*, int size, char* message)
{
    beneath->xDlError(beneath, size, message);
}

void (*dlSym(sqlite3_vfs*, void* library, const char* symbol))(void)
{
    return beneath->xDlSym(beneath, library, symbol);
}

void dlClose(sqlite3_vfs*, void* library)
{
    beneath->xDlClose(beneath, library);
}

int randomness(sqlite3_vfs*, int size, char* out)
{
    return beneath->xRandomness(beneath, size, out);
}

int sleepFor(sqlite3_vfs*, int microseconds)
{
    return beneath->xSleep(beneath, microseconds);
}

int currentTime(sqlite3_vfs*, double* now)
{
    return beneath->xCurrentTime(beneath, now);
}

int lastError(sqlite3_vfs*, int size, char* message)
{
    // This method may be absent beneath; 0 then stands for no error code.
    return beneath->xGetLastError ? beneath->xGetLastError(beneath, size, message) : 0;
}

int currentTimeInt64(sqlite3_vfs*, sqlite3_int64* now)
{
    // Called without a null check, as it is entered in the VFS only when the layer beneath has
    // version 2 or later. The system-call functions below rely on version 3 in the same way.
    return beneath->xCurrentTimeInt64(beneath, now);
}

int setSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call)
{
    return beneath->xSetSystemCall(beneath, name, call);
}

sqlite3_syscall_ptr getSystemCall(sqlite3_vfs*, const char* name)
{
    return beneath->xGetSystemCall(beneath, name);
}

const char* nextSystemCall(sqlite3_vfs*, const char* name)
{
    return beneath->xNextSystemCall(beneath, name);
}

void installLayer()
{
    static std::once_flag once;
    // Threads arriving together wait here until the first has finished, so none returns before the
    // layer is registered.
    std::call_once(once, [] {
        // SQLite counts the memory it holds under a lock taken at every allocation: nothing
        // here reads the count, and a large save allocates millions of times. Only possible
        // before SQLite has begun (otherwise left as it is).
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        // Looking up a VFS initialises SQLite, after which the setting above would be refused, so
        // that comes first. It must also precede the registration below: found afterwards, the
        // default would be this layer and its calls would recurse without end.
        beneath = sqlite3_vfs_find(nullptr);
        if (!beneath)
            std::abort();
        // Static because SQLite links the registered object into its own list and does not copy
        // it.
        static sqlite3_vfs layer{};
        // Capped at 3, the latest version whose fields are filled in here.
        layer.iVersion = std::min(beneath->iVersion, 3);
        // SQLite allocates this much for each file: a head of 48 bytes over a file of 120, for
        // example, asks for 168.
        layer.szOsFile = int(headBytes) + beneath->szOsFile;
        layer.mxPathname = beneath->mxPathname;
        layer.zName = "thistlemarch-guarded";
        layer.xOpen = openFile;
        layer.xDelete = deleteFile;
        layer.xAccess = access;
        layer.xFullPathname = fullPathname;
        layer.xDlOpen = dlOpen;
        layer.xDlError = dlError;
        layer.xDlSym = dlSym;
        layer.xDlClose = dlClose;
        layer.xRandomness = randomness;
        layer.xSleep = sleepFor;
        layer.xCurrentTime = currentTime;
        layer.xGetLastError = lastError;
        if (layer.iVersion >= 2)
            layer.xCurrentTimeInt64 = currentTimeInt64;
        if (layer.iVersion >= 3) {
            layer.xSetSystemCall = setSystemCall;
            layer.xGetSystemCall = getSystemCall;
            layer.xNextSystemCall = nextSystemCall;
        }
        // The 1 makes it the default for connections opened from now on without naming a VFS;
        // those already open keep theirs.
        sqlite3_vfs_register(&layer, 1);
    });
}

} // namespace

namespace StoreFileLayer {

void install()
{
    installLayer();
}

bool guardConnection(sqlite3* db, const std::shared_ptr<StoreFileLayerTarget>& target)
{
    // The main file and the log are separate SQLite files, so each gets its own request, sharing
    // one target but differing in role.
    GuardRequest file{target, StoreFileGuard::OwnWrite::Target::file};
    // Files of another layer do not know the operation and answer with something other than
    // SQLITE_OK.
    if (sqlite3_file_control(db, "main", guardOperation, &file) != SQLITE_OK)
        return false;
    // The log, once SQLite has it open.
    sqlite3_file* log = nullptr;
    // If this fails, the main file already has its target and keeps it; calling again later with
    // the same target just stores it once more.
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log || !log->pMethods)
        return false;
    GuardRequest request{target, StoreFileGuard::OwnWrite::Target::log};
    // Sent straight to the log's own methods, because sqlite3_file_control with a database name
    // reaches the main file.
    return log->pMethods->xFileControl(log, guardOperation, &request) == SQLITE_OK;
}

} // namespace StoreFileLayer
