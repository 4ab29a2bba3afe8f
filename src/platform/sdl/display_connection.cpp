/*
 * Takes the X11 socket once, at construction, and polls it without waiting on each question.
 */
#include "platform/sdl/display_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <poll.h>
#endif

namespace engine {

DisplayConnection::DisplayConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads this version before filling the struct.
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        socket_ = ConnectionNumber(info.info.x11.display);
#else
    (void)window;
#endif
}

bool DisplayConnection::NothingToRead() const {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (socket_ < 0)
        return false;
    pollfd connection{socket_, POLLIN, 0};
    // Zero means nothing was ready; 1 and -1 (an error) both give false.
    return poll(&connection, 1, 0) == 0;
#else
    return false;
#endif
}

}  // namespace engine
