#pragma once

// The file layer through which SQLite reaches the disk in this program: the layer that was
// SQLite's default when it was put in place (the system's own), with every write of a
// store's connection to its store file or log passed through that store's guard
// (StoreFileGuard::OwnWrite). Everything else (other connections, also to the same file,
// other files, other threads) goes straight through.
//
// Installed as SQLite's default once, when the first guard is made, before any store's
// connection opens, over whatever layer is the default then. For the guard's own files
// only.

#include <memory>
#include <thread>

class StoreFileGuard;
struct sqlite3;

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

} // namespace StoreFileLayer
