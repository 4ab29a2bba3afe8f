#pragma once
/// The connection of a window to its display server, as far as SDL lets it be seen (X11):
/// whether anything waits to be read on it, so that a picture at rest can leave SDL's event pump
/// out (PumpSchedule). On other video drivers nothing is known, and the pump always runs.
///
/// Cost: one poll() of the connection's socket, never waiting. Lifetime: the window's.

struct SDL_Window;

namespace engine {

class DisplayConnection {
  public:
    DisplayConnection() = default;
    explicit DisplayConnection(SDL_Window* window);

    // True only when the connection is known to hold nothing to read; false with something
    // waiting, on error, and without a connection to look at.
    bool NothingToRead() const;

  private:
    [[maybe_unused]] int socket_ = -1;  // only X11 has one to look at
};

}  // namespace engine
