#pragma once

// The one kind of thread the store starts: whatever it reads whole (a file's pages for
// their digests, a full check, the records of a large store, a kept copy read back) runs
// as a job on a worker, off the window's thread. A worker is started, asked about and
// joined from its owner's thread only. Its job may be asked to stop: the stop it is
// handed is the one an inspection heeds, and a reading of its own looks at it.
//
// StoreWork<Result> hands a job's result over once: the owner may ask whether the job has
// ended without waiting, but reads the result only after the thread has been joined, so
// nothing of the job runs beside what the owner does with it.

#include "store/InspectionStop.h"

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

class StoreWorker {
public:
    StoreWorker() = default;
    StoreWorker(const StoreWorker&) = delete;
    StoreWorker& operator=(const StoreWorker&) = delete;
    // Asks the job to stop and waits for its thread.
    ~StoreWorker();

    // Runs the job on a thread of its own; then, still there, whenEnded (ended() is true
    // by then), typically to tell the owner's thread. A job still running is waited for
    // first.
    void start(std::function<void(InspectionStop&)> job, std::function<void()> whenEnded = {});
    // Whether a thread is there to join (started and not joined yet).
    bool running() const { return m_thread.joinable(); }
    // Whether the last job started has ended; does not wait.
    bool ended() const { return m_ended.load(std::memory_order_acquire); }
    // Asks the job under way to stop (it ends at its next look at the stop).
    void requestStop();
    // Waits for the thread, if there is one: after this, everything the job did is seen.
    void join();

    // As many threads as the machine runs at once, at least one and at most `most`.
    static std::size_t threadsAtMost(std::size_t most);

private:
    std::unique_ptr<InspectionStop> m_stop;
    std::atomic<bool> m_ended{false};
    std::thread m_thread;
};

#if defined(__SANITIZE_THREAD__)
#define STORE_WORKER_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define STORE_WORKER_THREAD_SANITIZER 1
#endif
#endif
#ifdef STORE_WORKER_THREAD_SANITIZER
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

// How a job (or its whenEnded) tells its owner: call runs later on the owner's thread,
// from its event loop. The call is made (and what it captures copied) before this; Qt
// then keeps it, and its queue of posted events, under a lock of Qt's own. Qt is not
// built with ThreadSanitizer, which therefore sees neither that lock nor the ordering
// it gives: under it, what this thread touches while Qt takes the call in is left out,
// or the owner's thread running the call, or posting an event of its own beside it,
// would be taken for a race.
template <class Call>
void tellOwner(QObject* owner, Call&& call)
{
#ifdef STORE_WORKER_THREAD_SANITIZER
    __tsan_ignore_thread_begin();
#endif
    QMetaObject::invokeMethod(owner, std::forward<Call>(call), Qt::QueuedConnection);
#ifdef STORE_WORKER_THREAD_SANITIZER
    __tsan_ignore_thread_end();
#endif
}

// A job with a result, handed over once.
template <class Result>
class StoreWork {
public:
    // Starts the job (after dropping what an earlier one left). whenEnded runs on the
    // worker's thread once the result is there, and may look at it (nothing else does
    // until the thread is joined).
    void start(std::function<Result(InspectionStop&)> job, std::function<void(const Result&)> whenEnded = {})
    {
        reset();
        m_started = true;
        m_pending = true;
        std::function<void()> ended;
        if (whenEnded)
            ended = [this, whenEnded = std::move(whenEnded)] { whenEnded(*m_result); };
        m_worker.start([this, job = std::move(job)](InspectionStop& stop) { m_result.emplace(job(stop)); },
                       std::move(ended));
    }
    // A job was started since the last reset (its result taken or not).
    bool started() const { return m_started; }
    // A job was started and its result is not taken yet.
    bool pending() const { return m_pending; }
    // The pending job has ended; does not wait.
    bool ended() const { return m_pending && m_worker.ended(); }
    // Waits for the job and hands its result over: once, to a caller that found it pending.
    Result take()
    {
        m_worker.join();
        m_pending = false;
        Result result = std::move(*m_result);
        m_result.reset();
        return result;
    }
    // Waits for the job without taking its result.
    void join() { m_worker.join(); }
    void requestStop() { m_worker.requestStop(); }
    // Stops and waits for the job, and drops its result: as if none had been started.
    void reset()
    {
        m_worker.requestStop();
        m_worker.join();
        m_result.reset();
        m_started = false;
        m_pending = false;
    }

private:
    std::optional<Result> m_result; // the job's until its thread is joined
    bool m_started = false;
    bool m_pending = false;
    StoreWorker m_worker; // last: its thread ends before the result goes
};
