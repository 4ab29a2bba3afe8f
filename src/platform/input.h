#pragma once
// Pointer input. Mouse and touch are one pointer kind: each finger has its own id (the mouse is
// id 0, the primary pointer). Backends queue events in world units; the frame's input phase
// delivers them (UI first, then world hit areas) and updates the polled state below.

#include <vector>

#include "platform/math.h"

namespace engine {

struct PointerEvent {
    enum class Kind { Press, Move, Release };
    Kind kind = Kind::Press;
    int pointerId = 0;
    Vec2 world;
};

class Input {
  public:
    // Queued events are delivered in the next frame's input phase, in order.
    void Queue(const PointerEvent& event) { queued_.push_back(event); }

    // Polled state of the primary pointer, as of this frame's input phase.
    Vec2 PointerWorld() const { return pointer_; }
    bool IsDown() const { return down_; }
    bool PressedThisFrame() const { return pressedThisFrame_; }
    bool ReleasedThisFrame() const { return releasedThisFrame_; }

    // Used by the frame loop.
    std::vector<PointerEvent> TakeQueued() {
        std::vector<PointerEvent> events;
        events.swap(queued_);
        return events;
    }
    void BeginFrame() { pressedThisFrame_ = releasedThisFrame_ = false; }
    void Track(const PointerEvent& e) {
        if (e.pointerId != 0)
            return;
        pointer_ = e.world;
        if (e.kind == PointerEvent::Kind::Press) {
            down_ = true;
            pressedThisFrame_ = true;
        } else if (e.kind == PointerEvent::Kind::Release) {
            down_ = false;
            releasedThisFrame_ = true;
        }
    }

  private:
    std::vector<PointerEvent> queued_;
    Vec2 pointer_;
    bool down_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
};

// The mapping between window pixels and the 360 x 640 world view, letterboxed to keep the
// aspect. Screen y grows downward, world y upward.
struct View {
    static constexpr float kWorldWidth = 360;
    static constexpr float kWorldHeight = 640;
    int pixelWidth = 360;
    int pixelHeight = 640;

    float Scale() const {
        const float sx = pixelWidth / kWorldWidth, sy = pixelHeight / kWorldHeight;
        return sx < sy ? sx : sy;
    }
    float OffsetX() const { return (pixelWidth - kWorldWidth * Scale()) * 0.5f; }
    float OffsetY() const { return (pixelHeight - kWorldHeight * Scale()) * 0.5f; }
    Vec2 ScreenToWorld(Vec2 px) const {
        const float s = Scale();
        return {(px.x - OffsetX()) / s - kWorldWidth / 2,
                kWorldHeight / 2 - (px.y - OffsetY()) / s};
    }
    Vec2 WorldToScreen(Vec2 w) const {
        const float s = Scale();
        return {(w.x + kWorldWidth / 2) * s + OffsetX(), (kWorldHeight / 2 - w.y) * s + OffsetY()};
    }
};

}  // namespace engine
