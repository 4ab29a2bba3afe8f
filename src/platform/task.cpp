/*
 * Runs coroutine sequences one step at a time. Start and ResumeDue both go through Resume, which
 * runs a step up to its next suspension and marks the entry dead if it finished or threw. Stop and
 * StopAll only mark entries too, and Compact later destroys the marked coroutines. Since a step
 * may itself start or stop sequences, those calls leave the clean-up alone while running_ is above
 * zero.
 */
#include "platform/task.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <string>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace engine {

// Waits end when the clock has reached them; the tolerance absorbs the rounding of adding
// seconds to a time counted in sixtieths.
static constexpr double kClockTolerance = 1e-6;

double SchedulerNow(const SequenceScheduler& scheduler) {
    return scheduler.Now();
}

SequenceScheduler::~SequenceScheduler() {
    for (auto& e : entries_) {
        if (e.handle)
            e.handle.destroy();
    }
}

void SequenceScheduler::Start(Behaviour& owner, std::string name, Task task) {
    Task::Handle h = task.Release();
    if (!h)
        return;
    // Has to be set before the first step, because co_await on a Wait reads the clock through this
    // pointer.
    h.promise().scheduler = this;
    entries_.push_back({&owner, std::move(name), h});
    Resume(entries_.size() - 1);
    if (running_ == 0)
        Compact();
}

void SequenceScheduler::Resume(size_t index) {
    Task::Handle h = entries_[index].handle;
    Behaviour* owner = entries_[index].owner;
    ++running_;
    h.resume();
    --running_;
    // entries_ may have grown while the step ran; look the entry up again by index.
    Entry& e = entries_[index];
    if (h.promise().error) {
        std::string what = "unknown error";
        try {
            // Rethrowing is how the message is reached; anything not derived from std::exception
            // keeps the default text.
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& ex) {
            what = ex.what();
        } catch (...) {
        }
        owner->GetEngine().GetLog().Write("sequence \"" + e.name + "\" stopped: " + what);
        e.dead = true;
    }
    if (h.done())
        e.dead = true;
}

void SequenceScheduler::Stop(const Behaviour& owner, std::string_view name) {
    for (auto& e : entries_) {
        if (e.owner == &owner && e.name == name)
            e.dead = true;
    }
    if (running_ == 0)
        Compact();
}

void SequenceScheduler::StopAll(const Behaviour& owner) {
    for (auto& e : entries_) {
        if (e.owner == &owner)
            e.dead = true;
    }
    if (running_ == 0)
        Compact();
}

void SequenceScheduler::ResumeDue() {
    const double now = Now() + kClockTolerance;
    const size_t count = entries_.size();  // sequences started during this phase wait a frame
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.dead || e.handle.promise().wakeTime > now)
            continue;
        // The sequence stays suspended rather than dead; its owner's StopAll marks it later.
        if (e.owner->Object().IsPendingRemoval())
            continue;
        Resume(i);
    }
    Compact();
}

void SequenceScheduler::Compact() {
    for (auto& e : entries_) {
        // A coroutine may be destroyed only while suspended; a finished one qualifies because it
        // stops at its final suspension.
        if (e.dead && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    }
    std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

size_t SequenceScheduler::Count() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

bool SequenceScheduler::IsRunning(const Behaviour& owner, std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.dead && e.owner == &owner && e.name == name;
    });
}

}  // namespace engine
