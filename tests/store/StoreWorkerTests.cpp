// The store's one kind of background worker: a job's result is handed over once and only
// after its thread has ended, whoever is told of its end finds it ended already (a queued
// "take it in" that found it running would never come again), and a job asked to stop
// ends, while the next job starts with a stop of its own.

#include "store/StoreWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(StoreWorker, HandsItsResultOverOnceAfterItsThreadHasEnded)
{
    StoreWork<int> work;
    EXPECT_FALSE(work.started());
    EXPECT_FALSE(work.pending());

    std::atomic<bool> release{false};
    std::atomic<bool> endedWhenTold{false};
    int toldAfterResult = 0; // written on the worker's thread after the result: read after the join only
    work.start(
        [&release](InspectionStop&) {
            while (!release)
                std::this_thread::yield();
            return 42;
        },
        [&](const int& result) {
            endedWhenTold = work.ended();
            toldAfterResult = result;
        });

    // Asked while the job runs: nothing waits.
    EXPECT_TRUE(work.started());
    EXPECT_TRUE(work.pending());
    EXPECT_FALSE(work.ended());

    release = true;
    EXPECT_EQ(work.take(), 42); // waits for the job, its telling included
    EXPECT_EQ(toldAfterResult, 42);
    EXPECT_TRUE(endedWhenTold);
    EXPECT_FALSE(work.pending());
    EXPECT_FALSE(work.ended());
    EXPECT_TRUE(work.started()); // until reset: the one reading of a file is not begun twice

    // A job started again hands over its own result, once more.
    work.start([](InspectionStop&) { return 7; });
    EXPECT_EQ(work.take(), 7);

    work.reset();
    EXPECT_FALSE(work.started());
    EXPECT_FALSE(work.pending());
}

TEST(StoreWorker, AJobAskedToStopEndsAndTheNextHasAStopOfItsOwn)
{
    // Dropped while its job runs until stopped: the drop asks it to stop, and waits.
    {
        StoreWork<bool> work;
        std::atomic<bool> running{false};
        work.start([&running](InspectionStop& stop) {
            running = true;
            while (!stop.isRequested())
                std::this_thread::yield();
            return true;
        });
        while (!running)
            std::this_thread::yield();
    }

    StoreWork<bool> work;
    work.start([](InspectionStop& stop) {
        while (!stop.isRequested())
            std::this_thread::yield();
        return stop.isRequested();
    });
    work.requestStop();
    EXPECT_TRUE(work.take());
    work.start([](InspectionStop& stop) { return stop.isRequested(); });
    EXPECT_FALSE(work.take());

    // The untyped worker likewise, asked by its owner and then joined.
    StoreWorker worker;
    std::atomic<bool> stopped{false};
    worker.start([&stopped](InspectionStop& stop) {
        while (!stop.isRequested())
            std::this_thread::yield();
        stopped = true;
    });
    EXPECT_TRUE(worker.running());
    worker.requestStop();
    worker.join();
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(worker.ended());
    EXPECT_FALSE(worker.running());
}
