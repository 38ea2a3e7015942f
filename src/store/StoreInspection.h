#pragma once

// The checks an existing store file passes before the studio writes to it.
//
// Everything here reads the file through a connection that cannot change a byte of the
// store, its write-ahead log or its shared-memory index, so a file that is refused (not
// one of ours, of a newer version, damaged, or lacking part of its layout) is exactly as
// it was. Without a log holding changes the file is read as immutable (no locks, no
// log, no index file); with one, the file and its log are copied to a private folder
// and the copy is read, since even a read-only connection rebuilds the index beside a
// log.
//
// The full check (every page, every record and every index against its table; see
// StoreFullCheck) reads the whole file, so it runs only when the file may have changed
// outside the studio:
// when it is not exactly as the studio left it at its last orderly close (see
// LastCloseRecord), or its log holds changes. A normal start reads only the header and
// the layout.
//
// A start that shows its window while the full check runs (StoreContext::FullCheck)
// inspects twice: first only the header and the layout, before the window, then the
// whole file on a thread of its own, which a quit stops at once.

#include "store/StoreSchema.h"

#include <QString>

// Marks the file as one of our stores ("WBST"), so a foreign SQLite file is never taken for one.
constexpr int storeApplicationId = 0x57425354;

// How the file was checked when it was opened.
struct StoreOpeningCheck {
    bool full = false;       // every page, record and index was checked
    QString reason;          // why it was checked in full; empty when it was not
    double milliseconds = 0; // the checks' own time, with the copy of a log
};

struct InspectedStore {
    int version = 0;
    StoreOpeningCheck check;
    // Read without its log, the file held no store yet, or could not be read whole, while
    // its log holds changes: a studio stopped before its first saves were written into the
    // file, or while it wrote them there (a full disk at the close). What it is can only be
    // told with its log.
    bool onlyInItsLog = false;
};

class InspectionStop; // InspectionStop.h

struct InspectionOptions {
    // Reads only the header and the layout of the file as it stands without its log
    // (as immutable, so nothing is copied, whatever the log holds), and keeps no copy
    // before an upgrade. check.reason still tells whether the full check is due; the
    // full check that follows reads what the log holds.
    bool layoutOnly = false;
    // Requested from another thread, ends the inspection at once with a StoreError; the
    // file is untouched, and nothing about it is known.
    InspectionStop* stop = nullptr;
};

// Checks the existing store file at `path` for `schema`, and keeps a copy of it before
// an upgrade (the one thing written, beside it, and only for a store that passed).
// Throws a StoreError for the owner when the file is refused; the file is untouched.
InspectedStore inspectStore(const QString& path, const StoreSchema& schema, const InspectionOptions& options = {});
