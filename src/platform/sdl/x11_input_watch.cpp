/*
 * Decides whether SDL's events need pumping by peeking at Xlib's queue and then at the
 * connection's socket, reading neither; without X11 support Start returns null.
 */
#include "platform/sdl/x11_input_watch.h"

#include <SDL_syswm.h>

#if defined(HM_X11_PRESENT) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <poll.h>
#define HM_HAS_X11_INPUT_WATCH 1
#endif

namespace engine {

#if defined(HM_HAS_X11_INPUT_WATCH)

struct X11InputWatch::State {
    Display* display = nullptr;  // SDL's own connection: only looked at, never read
};

std::unique_ptr<X11InputWatch> X11InputWatch::Start(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo fails unless the version is filled in first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
        !info.info.x11.display) {
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->display = info.info.x11.display;
    return std::unique_ptr<X11InputWatch>(new X11InputWatch(std::move(state)));
}

bool X11InputWatch::PumpDue() {
    // The count rises before the test, so with a limit of 4 three quiet calls return false and the
    // fourth returns true without looking at the display.
    bool due =
        ++unpumped_ >= kPumpAtLeastEvery || XEventsQueued(state_->display, QueuedAlready) > 0;
    if (!due) {
        // QueuedAlready counts only events Xlib has read, so bytes still in the socket need this
        // poll; its zero timeout keeps it from waiting.
        pollfd fd{ConnectionNumber(state_->display), POLLIN, 0};
        due = poll(&fd, 1, 0) != 0;  // an error too: let SDL find out
    }
    if (due)
        unpumped_ = 0;
    return due;
}

#else

struct X11InputWatch::State {};

std::unique_ptr<X11InputWatch> X11InputWatch::Start(SDL_Window*) {
    return nullptr;
}

bool X11InputWatch::PumpDue() {
    return true;
}

#endif

X11InputWatch::X11InputWatch(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11InputWatch::~X11InputWatch() = default;

}  // namespace engine
