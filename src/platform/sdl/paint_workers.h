#pragma once
// A few threads that paint parts of one picture side by side.
//
// In software every pixel of a picture is painted by the processor. The game's own painters
// compute each pixel from its own position only (pixel_rows.h, turned_quad.h), so bands of a
// picture can be painted at once by several threads and give exactly the pixels one thread
// gives. Run hands the bands out to the workers and the calling thread and returns when all are
// painted. The workers sleep between pictures; a picture with nothing to paint wakes none, and
// they are started on the first GetReady or Run that has more than one band.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class PaintWorkers {
  public:
    // `threads` besides the caller; 0: everything on the calling thread.
    explicit PaintWorkers(unsigned threads) : threads_(threads) {}
    ~PaintWorkers();
    PaintWorkers(const PaintWorkers&) = delete;
    PaintWorkers& operator=(const PaintWorkers&) = delete;

    // The threads a picture of this machine gets: a few, leaving cores for the frame thread's
    // other work and the display server.
    static unsigned ForThisMachine();

    // A run is coming soon: the workers wake now (waking takes tens of microseconds, as long
    // as painting a band) and wait awake for it, kReadyFor at most.
    void GetReady();
    static constexpr std::chrono::microseconds kReadyFor{1000};
    // No run is coming after all (the picture changed nothing): the workers go back to sleep.
    void StandDown();

    // Runs job(i) for every i in [0, count) on the workers and the caller; returns when all
    // have run. Not re-entrant: one Run at a time, from one thread.
    void Run(int count, const std::function<void(int)>& job);

  private:
    void Start();
    void Work();
    // Takes job indices of run `generation` until there are none left.
    void Drain(uint32_t generation);

    const unsigned threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
    // The run in progress: its job, its size, and the next index to take, tagged with the
    // run's generation in the top half so that a worker that wakes late never takes an index
    // of a later run for an earlier one.
    const std::function<void(int)>* job_ = nullptr;
    int count_ = 0;
    uint32_t generation_ = 0;
    std::atomic<uint64_t> next_{0};
    std::atomic<int> done_{0};
    std::atomic<uint32_t> published_{0};  // generation_, read without the lock
    std::atomic<bool> standDown_{false};
    uint64_t readyCalls_ = 0;
};

}  // namespace engine
