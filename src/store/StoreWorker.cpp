#include "store/StoreWorker.h"

#include <algorithm>

StoreWorker::~StoreWorker()
{
    requestStop();
    join();
}

void StoreWorker::start(std::function<void(InspectionStop&)> job, std::function<void()> whenEnded)
{
    join();
    // A stop of its own for each job: one asked of an earlier job does not end this one.
    m_stop = std::make_unique<InspectionStop>();
    m_ended.store(false, std::memory_order_relaxed);
    m_thread = std::thread([this, stop = m_stop.get(), job = std::move(job), whenEnded = std::move(whenEnded)] {
        job(*stop);
        m_ended.store(true, std::memory_order_release);
        if (whenEnded)
            whenEnded();
    });
}

void StoreWorker::requestStop()
{
    if (m_thread.joinable())
        m_stop->request();
}

void StoreWorker::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

std::size_t StoreWorker::threadsAtMost(std::size_t most)
{
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, std::max<std::size_t>(most, 1));
}
