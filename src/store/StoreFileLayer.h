#pragma once

// The file layer through which SQLite reaches the disk in this program: the system's own
// layer, with every write of a store's connection to its store file or log passed
// through that store's guard (StoreFileGuard::OwnWrite). Everything else (other
// connections, also to the same file, other files, other threads) goes straight through.
//
// Installed as SQLite's default once, when the first guard is made, before any store's
// connection opens. For the guard's own files only.

#include <memory>
#include <thread>

class StoreFileGuard;
struct sqlite3;
struct sqlite3_vfs;

// What a guard shares with the files of its store's connection; the files keep it, so a
// file outliving its guard finds no guard rather than a dangling one.
struct StoreFileLayerTarget {
    StoreFileGuard* guard = nullptr;
    std::thread::id thread; // the store's connection writes on this thread only
};

namespace StoreFileLayer {

// Puts the layer in place as SQLite's default, once per process.
void install();

// From now on the writes of `db` to its main file and its write-ahead log (once SQLite has
// it open) go through the target's guard. Whether both do: false when the log is not open
// yet, or the connection's files are not this layer's.
bool guardConnection(sqlite3* db, const std::shared_ptr<StoreFileLayerTarget>& target);

// For the fault-injection tests: files opened from now on reach the disk through `layer`
// (itself over the system's layer) beneath this one, so that what it does happens after
// the guard's look and before the system's write. None puts the system's layer back.
void putBeneathForTests(sqlite3_vfs* layer);

} // namespace StoreFileLayer
