#pragma once
/// SDL's mouse and finger events as the engine's pointer: the mouse is pointer 0; each finger
/// gets the lowest free pointer number (so a lone finger on a phone is the primary pointer, 0)
/// and keeps it until it lifts. SDL's mouse events made up from touches are ignored, and only
/// the left button counts. Positions become world units through the view, whose pixel size is
/// the renderer's output size; mouse positions in window points are scaled to it first.
/// Events are held until Flush, consecutive moves of one pointer merged into the last.

#include <SDL.h>

#include <map>
#include <vector>

#include "platform/input.h"

namespace engine {

class PointerMapper {
  public:
    // Takes a mouse or finger event; false (and nothing held) for any other event.
    bool Handle(const SDL_Event& e, SDL_Window* window, SDL_Renderer* renderer, const View& view);
    // Queues what is held, in order, for the next frame.
    void Flush(Input& input);
    // Forgets what is held (a driver that owns the input).
    void Drop() { pending_.clear(); }

  private:
    void Hold(PointerEvent::Kind kind, int pointer, Vec2 pixel, const View& view);
    int FreePointerId() const;

    std::vector<PointerEvent> pending_;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;  // finger -> pointer id
};

}  // namespace engine
