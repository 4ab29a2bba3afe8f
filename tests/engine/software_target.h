#pragma once
// A picture in memory and SDL's software renderer drawing into it, for the painters' tests.

#include <SDL.h>

namespace engine::test {

class SoftwareTarget {
  public:
    explicit SoftwareTarget(int width = 360, int height = 640)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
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
