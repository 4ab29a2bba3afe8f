#pragma once
/// SDL's mouse and finger events into the engine's pointers (PointerQueue numbers and holds
/// them): SDL's mouse events made up from touches are ignored, and only the left button
/// counts. Mouse positions in window points are scaled to the renderer's output pixels first;
/// finger positions, a fraction of the window, to the view's pixel size.

#include <SDL.h>

#include "platform/pointer_queue.h"

namespace engine {

class PointerMapper : public PointerQueue {
  public:
    // Takes a mouse or finger event; false (and nothing held) for any other event.
    bool Handle(const SDL_Event& e, SDL_Window* window, SDL_Renderer* renderer, const View& view);
};

}  // namespace engine
