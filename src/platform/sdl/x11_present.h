#pragma once
// Showing a software picture on an X11 display without waiting for the server.
//
// SDL_UpdateWindowSurfaceRects ends with XSync, a round trip to the display server, and that
// costs the server's wake-up whatever the size of the picture (0.1–0.2 ms of every picture
// under Xvfb here, more than painting a fifth of the screen). This keeps a shared-memory image
// of the window's size, on a display connection of its own, into which the painter copies each
// rectangle it repaints as soon as it has painted it (on the thread that painted it, while the
// pixels are at hand), and asks the server to show the changed rectangles (XShmPutImage)
// without waiting. The server tells when it has taken them (a completion event), and the next
// picture goes into the image only after that: 16 ms later it has long arrived.
//
// Where any part is missing (not X11, no MIT-SHM, a display of another depth) Start returns
// null and SDL presents; ImageFor returning null means the same from then on.

#include <SDL.h>

#include <memory>
#include <vector>

namespace engine {

class Log;

class X11Present {
  public:
    // For `window`, whose surface SDL's software renderer paints; null when it cannot be used.
    static std::unique_ptr<X11Present> Start(SDL_Window* window, Log& log);
    ~X11Present();
    X11Present(const X11Present&) = delete;
    X11Present& operator=(const X11Present&) = delete;

    // The image the next picture of `surface` (the window's surface) is copied into, of its size
    // and layout, once the server has taken the last one; null when there is none to be had.
    SDL_Surface* ImageFor(const SDL_Surface& surface);
    // Sends `rects` of the image, copied into it since ImageFor, to the display.
    void Show(const std::vector<SDL_Rect>& rects);

  private:
    struct State;
    explicit X11Present(std::unique_ptr<State> state, Log& log);

    std::unique_ptr<State> state_;
    Log& log_;
};

}  // namespace engine
