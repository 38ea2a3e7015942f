#pragma once

// What the guard's two files (StoreFileGuard.cpp, StoreFileGuardNote.cpp) share of the
// files beside a store: the database header's size, comparing times, reading a header,
// and setting the store's log aside.

#include <QByteArray>
#include <QString>

#include <ctime>

// The database header: page size, change counter, page count, schema cookie, versions.
constexpr qsizetype storeHeaderBytes = 100;

inline bool sameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

inline bool laterTime(const timespec& a, const timespec& b)
{
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
}

// The first `size` bytes of the file at `path`, as many as it has (none when it cannot be
// read). Only for a file the store's connection holds no lock on (the log, or the store
// file before the connection opens it): closing a descriptor lets go of every lock the
// process holds on the file.
QByteArray headerOf(const QString& path, qsizetype size);

// Moves the store's log and its index file to StoreFileGuard::setAsideLogPath(base); a log
// of its header alone holds no save and is removed as SQLite would. Where the log went, or
// an empty text when there was none or it could not be moved (the reason in `failure`).
QString moveStoreLogAside(const QString& storePath, const QString& base, QString* failure);
