#pragma once
// Timed sequences as C++20 coroutines.
//
//   engine::Task MiningDestroyAction() {
//       sprite->enabled = false;
//       co_await engine::Wait(0.5);
//       sprite->enabled = true;
//   }
//   StartSequence("MiningDestroyAction", MiningDestroyAction());
//
// Starting a sequence runs its first step (up to the first co_await) at once. A wait ends in the
// first frame whose simulated time has reached the end of the wait; every sequence resumed in a
// frame sees the same clock. A sequence is owned by the behaviour that started it and is
// destroyed, without resuming, when that behaviour, its object or its scene goes away.

#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/coroutine.h"

namespace engine {

class Behaviour;
class SequenceScheduler;

class Task {
  public:
    struct promise_type {
        SequenceScheduler* scheduler = nullptr;
        double wakeTime = 0;
        std::exception_ptr error;

        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    // Hands the coroutine to the scheduler, which then owns it.
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    explicit Task(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

double SchedulerNow(const SequenceScheduler& scheduler);

// co_await Wait(seconds): resume in the first frame whose simulated time is at least
// now + seconds. Negative waits are treated as zero.
struct Wait {
    double seconds = 0;
    explicit Wait(double s) : seconds(s < 0 ? 0 : s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept {
        h.promise().wakeTime = SchedulerNow(*h.promise().scheduler) + seconds;
    }
    void await_resume() const noexcept {}
};

// Runs the timed sequences of one scene. The clock is read from the owner (the scene), sampled
// once per frame.
class SequenceScheduler {
  public:
    explicit SequenceScheduler(const double* clock) : clock_(clock) {}
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    // Registers the sequence under `name` for `owner` and runs its first step at once.
    void Start(Behaviour& owner, std::string name, Task task);
    // Kills every waiting sequence of `owner` started under `name` (without resuming it).
    void Stop(const Behaviour& owner, std::string_view name);
    // Kills every sequence of `owner`; called when a behaviour is destroyed.
    void StopAll(const Behaviour& owner);
    // The sequence phase of a frame: resumes every sequence whose wait has run out.
    void ResumeDue();

    double Now() const { return *clock_; }
    // Number of sequences that are still waiting.
    size_t Count() const;
    bool IsRunning(const Behaviour& owner, std::string_view name) const;

  private:
    struct Entry {
        Behaviour* owner;
        std::string name;
        Task::Handle handle;
        bool dead = false;
    };
    void Resume(size_t index);
    void Compact();

    const double* clock_;
    std::vector<Entry> entries_;
    int running_ = 0;  // >0 while a sequence step runs: kills are deferred to Compact
};

}  // namespace engine
