/*
 * Turns mouse and finger events into numbered pointer events and holds them until Flush hands them
 * to the input. Mouse and Finger settle the pointer number, then Hold converts the position with
 * the view given at that moment and appends or merges. The number of a lifted finger is freed only
 * after its release is queued.
 */
#include "platform/pointer_queue.h"

#include <algorithm>

namespace engine {

void PointerQueue::Mouse(PointerEvent::Kind kind, Vec2 pixel, const View& view) {
    if (kind != PointerEvent::Kind::Move)
        mouseDown_ = kind == PointerEvent::Kind::Press;
    Hold(kind, 0, pixel, view);
}

void PointerQueue::Finger(int64_t finger, PointerEvent::Kind kind, Vec2 pixel, const View& view) {
    auto it = fingers_.find(finger);
    if (kind == PointerEvent::Kind::Press) {
        // A repeated press of a finger already down keeps its number.
        if (it == fingers_.end())
            it = fingers_.emplace(finger, FreePointerId()).first;
    } else if (it == fingers_.end()) {
        return;
    }
    Hold(kind, it->second, pixel, view);
    if (kind == PointerEvent::Kind::Release)
        fingers_.erase(it);
}

void PointerQueue::Flush(Input& input) {
    for (const PointerEvent& e : pending_)
        input.Queue(e);
    pending_.clear();
}

int PointerQueue::FreePointerId() const {
    for (int id = 0;; ++id) {
        // A held mouse button reserves 0, so a finger landing meanwhile gets 1 or higher.
        if (id == 0 && mouseDown_)
            continue;
        const bool used = std::any_of(fingers_.begin(), fingers_.end(),
                                      [id](const auto& f) { return f.second == id; });
        if (!used)
            return id;
    }
}

void PointerQueue::Hold(PointerEvent::Kind kind, int pointer, Vec2 pixel, const View& view) {
    const PointerEvent event{kind, pointer, view.ScreenToWorld(pixel)};
    // Only the last entry is compared: moves of pointers 0, 1, 0 stay three events.
    if (kind == PointerEvent::Kind::Move && !pending_.empty() &&
        pending_.back().kind == PointerEvent::Kind::Move && pending_.back().pointerId == pointer) {
        pending_.back() = event;
        return;
    }
    pending_.push_back(event);
}

}  // namespace engine
