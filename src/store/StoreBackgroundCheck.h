#pragma once

// A store file that must be checked whole (after a crash, a copy, a restore) is checked
// on a worker thread while the window shows, rather than before it: the same
// inspection as at opening (StoreInspection), over a read-only connection of its own
// that cannot change a byte of the store, its log or its index file. It starts with the
// reading in the background (after the window's first paint, so it does not compete
// with the window for the machine), or at a first use of records. The outcome is handed
// to the store on its own thread as soon as the check ends, and a store that is closed
// (the program quits) stops the check at once, also in the middle of a table.

#include "store/StoreContext.h"
#include "store/StoreWorker.h"

#include <exception>
#include <optional>

class StoreContext::BackgroundCheck {
public:
    struct Outcome {
        InspectedStore inspected;
        std::exception_ptr failure; // why the file is refused; none when it passed
        bool stopped = false;       // ended by stop(): nothing is known of the file
    };

    BackgroundCheck(StoreContext& context, StoreSchema schema);
    // Stops the check and waits for its thread.
    ~BackgroundCheck();

    const StoreSchema& schema() const { return m_schema; }
    // Starts the check on its thread, once.
    void start();
    // Waits for the check to end (starting it first when it has not started), and hands
    // over how it ended.
    Outcome outcome();

private:
    StoreContext& m_context;
    const QString m_path;
    const StoreSchema m_schema;
    std::optional<Outcome> m_outcome; // once taken from the worker
    StoreWork<Outcome> m_work;
};
