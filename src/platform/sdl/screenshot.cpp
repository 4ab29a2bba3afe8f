/*
 * Reads the output back into a 24-bit surface, saves it as a PNG under a temporary name and
 * renames that to the final one. Once the surface exists, `ok` carries a failure past the
 * remaining steps, so the surface is still freed and the temporary file still removed.
 */
#include "platform/sdl/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <system_error>

namespace engine {

bool WriteScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file,
                     std::string& error) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        error = std::string("no picture to write: ") + SDL_GetError();
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!surface) {
        error = std::string("no memory for the screenshot: ") + SDL_GetError();
        return false;
    }
    // SDL may pad a surface's rows, so the pitch is passed rather than w * 3.
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels,
                                   surface->pitch) == 0;
    if (!ok)
        error = std::string("could not read the picture: ") + SDL_GetError();

    std::filesystem::path partial = file;
    partial += ".partial";
    if (ok && IMG_SavePNG(surface, partial.c_str()) != 0) {
        error = "could not write " + partial.string() + ": " + IMG_GetError();
        ok = false;
    }
    SDL_FreeSurface(surface);
    if (ok) {
        std::error_code ec;
        std::filesystem::rename(partial, file, ec);
        if (ec) {
            error = "could not write " + file.string() + ": " + ec.message();
            ok = false;
        }
    }
    if (!ok) {
        // The temporary file may not exist, and `error` must keep the failure that led here.
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
    }
    return ok;
}

}  // namespace engine
