#pragma once

// A large store opens without holding the window: the records not read yet are read on
// a worker thread over a read-only connection of its own, the small groups first, and
// each group is handed to the store on the window's thread as it arrives. A first use of
// a group before then takes it from the worker (waiting while it is read), and a store
// that closes stops the worker at once, also in the middle of a group.

#include "store/StoreFileStatus.h"
#include "store/StoreTables.h"
#include "store/StoreWorker.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

// Reads groups on a worker's thread, over a read-only connection of its own.
class StoreContext::BackgroundReader {
public:
    enum State { unread, reading, read, taken };

    // `file`: the store's file, as the guard knows it; nothing else at the path is read.
    BackgroundReader(StoreContext& context, std::vector<int> groups, std::optional<StoreFileIdentity> file);
    ~BackgroundReader();

    // Takes a group for the caller's thread: its read records when the worker has them
    // (waiting while it reads them), or an empty result when the caller must read it.
    std::optional<LoadedGroup> take(int group);

private:
    void run(InspectionStop& stop);

    StoreContext& m_context;
    std::vector<int> m_groups;
    std::optional<StoreFileIdentity> m_file;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::unordered_map<int, State> m_state;
    std::unordered_map<int, LoadedGroup> m_results;
    StoreWorker m_worker; // last: its thread ends before what it hands over goes
};
