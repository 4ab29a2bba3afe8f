/*
 * Shares numbered jobs between the caller and sleeping threads through one atomic ticket. Run
 * publishes a job under the mutex, wakes the workers and drains tickets beside them, then waits
 * until every index is counted done. GetReady beforehand makes workers spin instead of sleep, and
 * StandDown ends that early. A generation number ties each ticket to its run.
 */
#include "platform/sdl/paint_workers.h"

#include <algorithm>

#include "platform/sdl/worker_signals.h"

namespace engine {

unsigned PaintWorkers::ForThisMachine() {
    constexpr unsigned kMost = 6;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // 8 cores give 4 workers, 16 give 6, and a single core gives 0, which leaves all painting to
    // the caller.
    return std::min(kMost, cores / 2);
}

PaintWorkers::~PaintWorkers() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so a worker between testing its condition and falling asleep cannot
        // miss the wake-up.
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_)
        t.join();
}

void PaintWorkers::Start() {
    for (unsigned i = 0; i < threads_; ++i)
        workers_.emplace_back([this] { Work(); });
}

void PaintWorkers::GetReady() {
    if (threads_ == 0)
        return;
    if (workers_.empty())
        Start();
    {
        std::lock_guard lock(mutex_);
        ++readyCalls_;
    }
    standDown_.store(false, std::memory_order_release);
    wake_.notify_all();
}

void PaintWorkers::StandDown() {
    standDown_.store(true, std::memory_order_release);
}

void PaintWorkers::Run(int count, const std::function<void(int)>& job) {
    if (threads_ == 0 || count <= 1) {
        StandDown();  // any worker told to get ready
        for (int i = 0; i < count; ++i)
            job(i);
        return;
    }
    if (workers_.empty())
        Start();
    uint32_t generation;
    {
        std::lock_guard lock(mutex_);
        generation = ++generation_;
        job_ = &job;
        count_ = count;
        done_.store(0, std::memory_order_relaxed);
        // Generation 3 stores 3 in the top half and index 0 below; adding 1 then advances only the
        // index.
        next_.store(static_cast<uint64_t>(generation) << 32, std::memory_order_release);
        published_.store(generation, std::memory_order_release);
    }
    wake_.notify_all();
    Drain(generation);
    // The last bands may still be in workers' hands.
    while (done_.load(std::memory_order_acquire) < count)
        std::this_thread::yield();
}

void PaintWorkers::Drain(uint32_t generation) {
    const std::function<void(int)>* job;
    int count;
    {
        std::lock_guard lock(mutex_);
        // A worker that wakes late must not pick up a newer job under an old generation.
        if (generation != generation_)
            return;
        job = job_;
        count = count_;
    }
    uint64_t ticket = next_.load(std::memory_order_acquire);
    for (;;) {
        if (static_cast<uint32_t>(ticket >> 32) != generation)
            return;  // a later run: not ours to take
        const int index = static_cast<int>(ticket & 0xffffffffu);
        if (index >= count)
            return;
        // The whole 64 bits are compared, so this fails if another thread took the index or a new
        // run began.
        if (!next_.compare_exchange_weak(ticket, ticket + 1, std::memory_order_acq_rel))
            continue;  // taken by another: `ticket` holds the new value
        (*job)(index);
        // Counted after the job returns: Run's caller may destroy the job once the count is full,
        // and the release makes the painted results visible to it.
        done_.fetch_add(1, std::memory_order_release);
        ticket = next_.load(std::memory_order_acquire);
    }
}

void PaintWorkers::Work() {
    BlockQuitSignalsOnThisThread();
    uint32_t seen = 0;
    uint64_t seenReady = 0;
    for (;;) {
        uint32_t generation;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(
                lock, [&] { return stopping_ || generation_ != seen || readyCalls_ != seenReady; });
            if (stopping_)
                return;
            if (generation_ == seen) {
                // Told to get ready: wait awake for the run, a while at most.
                seenReady = readyCalls_;
                lock.unlock();
                const auto until = std::chrono::steady_clock::now() + kReadyFor;
                while (published_.load(std::memory_order_acquire) == seen &&
                       !standDown_.load(std::memory_order_acquire) &&
                       std::chrono::steady_clock::now() < until) {
                    std::this_thread::yield();
                }
                // Back to the wait, whose condition is already true if a run arrived meanwhile, so
                // none is lost to the time limit or StandDown.
                continue;
            }
            generation = seen = generation_;
        }
        Drain(generation);
    }
}

}  // namespace engine
