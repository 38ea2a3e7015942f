#pragma once

// What the guard's files (StoreFileGuard*.cpp, StoreFileAsLeft.cpp, LastCloseRecord.cpp)
// share of the files beside a store: the database header's size, a file's status and
// identity, comparing times, reading a header, and setting the store's log aside.

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

#include <ctime>
#include <optional>

// The database header: page size, change counter, page count, schema cookie, versions.
constexpr qsizetype storeHeaderBytes = 100;

// The size of the whole file as its header gives it (its page count times its page size),
// where the header is a SQLite database's and keeps that count (as every SQLite since 2010
// does); none otherwise. A copy writes the header first, so a file shorter than this is
// still being copied, or its copy was cut short.
std::optional<qint64> sizeHeaderGives(const QByteArray& header);
// Whether the bytes are the beginning of a SQLite database's header, as far as they go.
bool beginsAsDatabase(const QByteArray& header);

inline bool sameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

inline bool laterTime(const timespec& a, const timespec& b)
{
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
}

// What a new file cannot share with the one it names: its number on its disk, and its
// birth time where the file system keeps one (a file made after a crash may be given the
// number of one deleted, never its birth time).
struct StoreFileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    std::optional<timespec> born;
    // The same file; where either side has no birth time, by its number alone.
    bool sameFileAs(const StoreFileIdentity& other) const;
};

// A file's status and birth time, the link itself where the path is one, in one call.
struct StoreFileStatus {
    struct stat file {};
    std::optional<timespec> born;
    StoreFileIdentity identity() const { return {file.st_dev, file.st_ino, born}; }
};

// The regular file at `path` itself (a link is not followed); none for anything else.
std::optional<StoreFileStatus> statusOf(const QString& path);

// Gives the file at `from` the name `to` (in the same folder) only where nothing stands at
// `to`: never over another file, whatever comes there meanwhile. The move is one step of
// the system's where the file system has it; otherwise a second name made and the first
// removed (a crash between the two leaves both names on the one file); where the file
// system has neither (some FUSE, network and shared folders), the name claimed by an empty
// file made only where none was (O_EXCL), its identity recorded beside `from`
// (claimRecordPath), and the file moved over that claim only while it is still that very
// empty file. The folder is synced once the name is in place.
enum class Placement { placed, somethingThere, failed };
Placement placeWithoutReplacing(const QString& from, const QString& to, QString* failure);

// Where a placement by a claim records the claim's identity while it stands at `to`.
QString claimRecordPath(const QString& from);
// What a placement cut off (a kill, a power cut) between its claim and its move left: the
// claim at `to` is removed while it is still the very empty file the record names and the
// file to be moved over it is still at `from`; the record goes in any case. Nothing else
// at `to` is ever touched.
void removeLeftClaim(const QString& from, const QString& to);

// Whether the disk that holds `path` has less room left than a new store needs; never
// where the file system gives no sizes.
bool diskNearlyFull(const QString& path);

// Up to `size` bytes from the start of the file open as `descriptor`.
QByteArray readAt(int descriptor, qsizetype size);

// The file at `path` opened for reading (a link is not followed); -1 when it cannot be.
int openForReading(const QString& path);

// The first `size` bytes of the file at `path`, as many as it has (none when it cannot be
// read). Only for a file the store's connection holds no lock on (the log, or the store
// file before the connection opens it): closing a descriptor lets go of every lock the
// process holds on the file.
QByteArray headerOf(const QString& path, qsizetype size);

// Moves the store's log and its index file to StoreFileGuard::setAsideLogPath(base); a log
// of its header alone holds no save and is removed as SQLite would. Where the log went, or
// an empty text when there was none or it could not be moved (the reason in `failure`).
QString moveStoreLogAside(const QString& storePath, const QString& base, QString* failure);
