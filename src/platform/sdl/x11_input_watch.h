#pragma once
// Whether SDL has anything to read from an X11 display, without asking SDL to look.
//
// SDL_PumpEvents reads the display connection four times over, and does its other rounds
// (joysticks, sensors, signals), every time it is called: 20–30 µs of every picture on this
// machine's virtual CPUs, where a system call after the 16 ms between pictures costs 2–3 µs.
// The window's events all come on that connection, so when nothing waits on it or in Xlib's
// queue the pump can be left out; it still runs every kPumpAtLeastEvery pictures for what
// comes another way (a quit signal, the screensaver kept off).
//
// Start returns null where the window is not on X11: there, every picture pumps.

#include <SDL.h>

#include <memory>

namespace engine {

class X11InputWatch {
  public:
    static constexpr int kPumpAtLeastEvery = 4;

    static std::unique_ptr<X11InputWatch> Start(SDL_Window* window);
    ~X11InputWatch();
    X11InputWatch(const X11InputWatch&) = delete;
    X11InputWatch& operator=(const X11InputWatch&) = delete;

    // Whether the next picture must pump SDL's events: something may wait to be read, or the
    // last pumps are kPumpAtLeastEvery pictures apart.
    bool PumpDue();

  private:
    struct State;
    explicit X11InputWatch(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
    int unpumped_ = 0;
};

}  // namespace engine
