#pragma once

// Which store file the studio's write-ahead log was written for.
//
// SQLite applies whatever log it finds beside a store file to that file: it cannot tell a
// log written for another file. When the owner puts a backup in place of the open store
// and the studio cannot take its log away (it crashed, the power went, the folder was
// read-only at that moment), the next start would apply the day's log to the backup:
// the restore undone, or a sound backup taken for a damaged store. So while the studio
// has a store open, a note beside it ("<store>.log-owner") names the file numbers of
// the store file and of the log it writes. An orderly close takes the note away with the
// log; after a crash the next start reads it: the studio's own log beside another file
// (or beside none) is set aside under a name of its own, never applied and never
// deleted, and the owner is told where it is.
//
// A log the note does not name (another program's, or one the owner put there) is left
// as it is: it was written for the file beside it as far as anyone can tell.

#include "store/LastCloseRecord.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace LogOwnership {

QString notePath(const QString& storePath);

// Notes that the log at the store's path was written for the store file; written once
// when the store opens (the log keeps its file number while the store is open).
void note(const QString& storePath, const LastCloseRecord::OwnWrites::Identity& file,
          const LastCloseRecord::OwnWrites::Identity& log);
void remove(const QString& storePath);

// Where a log set aside goes: "<base>.log" (its index file "<base>.log-index"), a name
// SQLite never reads as a log.
QString setAsideLogPath(const QString& base);

// A name for a file made at `at`: "<stem>YYYY-MM-DD-HHmm", with "-2", "-3"… added while
// `taken` says the name is in use.
QString datedName(const QString& stem, const QDateTime& at, const std::function<bool(const QString&)>& taken);

// Moves the store's log and its index file to setAsideLogPath(base); returns where the
// log went, or an empty text when there was no log or it could not be moved (the
// reason in `failure`).
QString setAside(const QString& storePath, const QString& base, QString* failure = nullptr);

// At a start, before anything reads the log: when the log beside the store is the one
// the note names and the file it was written for is no longer there, sets it aside
// ("<store>.set-aside-YYYY-MM-DD-HHmm.log", the time given) and returns what the owner
// is told; otherwise returns an empty text and leaves everything as it is. The note goes
// once it has been answered. Throws a StoreError, with nothing changed, when the log
// should be set aside and cannot be.
QString setAsideLogOfAnotherFile(const QString& storePath, const QDateTime& at);

} // namespace LogOwnership
