#pragma once
// A picture in memory and SDL's software renderer drawing into it, for the painters' tests.

#include <SDL.h>

namespace engine::test {

class SoftwareTarget {
  public:
    // `format`: a window's is RGB888 (no alpha), which SDL blends onto with other blitters.
    explicit SoftwareTarget(int width = 360, int height = 640,
                            Uint32 format = SDL_PIXELFORMAT_ARGB8888)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format)),
          renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr) {}
    ~SoftwareTarget() {
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (surface)
            SDL_FreeSurface(surface);
    }
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    SDL_Surface* const surface;
    SDL_Renderer* const renderer;
};

}  // namespace engine::test
