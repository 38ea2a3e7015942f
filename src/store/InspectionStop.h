#pragma once

// What reaches into an inspection of a store file (StoreInspection) running on another
// thread: the stop that ends it, and for tests a hook run at its steps.

#include <atomic>
#include <functional>
#include <mutex>

struct sqlite3;

// Ends an inspection at once: at SQLite's next step, also in the middle of its own check
// of the pages, which heeds nothing but an interrupt.
class InspectionStop {
public:
    void request();
    bool isRequested() const { return m_requested; }

    // The inspection's connection, while it is open.
    void attach(sqlite3* db);
    void detach();

private:
    std::atomic<bool> m_requested{false};
    std::mutex m_mutex; // a connection is interrupted only while it is open
    sqlite3* m_db = nullptr;
};

// For tests: runs on the thread of an inspection that can be stopped, every thousand
// steps of SQLite, so a test can slow the full check of a small store down to see what
// happens while it runs.
void setFullCheckTestHook(std::function<void()> hook);
