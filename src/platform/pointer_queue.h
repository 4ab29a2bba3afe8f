#pragma once
/// The mouse and the fingers as the engine's pointers, held between frames: the mouse is
/// pointer 0; each finger gets the lowest free pointer number (so a lone finger on a phone is
/// the primary pointer, 0) and keeps it until it lifts. Positions in the view's pixels become
/// world units through the view. Presses and releases are all kept, in order; consecutive moves
/// of one pointer are merged into the last, as a frame needs only where a drag ended. A
/// backend feeds it its window system's events (platform/sdl/pointer_mapper.h for SDL's).
///
/// Cost: a few comparisons an event; fingers are few.

#include <cstdint>
#include <map>
#include <vector>

#include "platform/input.h"

namespace engine {

class PointerQueue {
  public:
    // The (left) mouse button or the mouse moving.
    void Mouse(PointerEvent::Kind kind, Vec2 pixel, const View& view);
    // A finger, by the window system's id for it: a move or lift of one never put down is
    // ignored.
    void Finger(int64_t finger, PointerEvent::Kind kind, Vec2 pixel, const View& view);
    // Queues what is held, in order, for the next frame.
    void Flush(Input& input);
    // Forgets what is held (a driver that owns the input).
    void Drop() { pending_.clear(); }

  private:
    void Hold(PointerEvent::Kind kind, int pointer, Vec2 pixel, const View& view);
    int FreePointerId() const;

    std::vector<PointerEvent> pending_;
    bool mouseDown_ = false;
    std::map<int64_t, int> fingers_;  // finger -> pointer id
};

}  // namespace engine
