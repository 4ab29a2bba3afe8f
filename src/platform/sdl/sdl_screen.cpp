/*
 * Brings up SDL, its image and font libraries, and either a window or a surface in memory, then a
 * renderer and the painter that draws through it. Each step that succeeds leaves a flag or a
 * non-null pointer behind, and the destructor reads these, so a start that stops halfway is undone
 * just as far as it got. The painter comes last because it is built from both the renderer and the
 * font.
 */
#include "platform/sdl/sdl_screen.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include "platform/sdl/sdl_renderer.h"

namespace engine {

SdlScreen::SdlScreen(Log& log) : log_(log) {}

SdlScreen::~SdlScreen() {
    painter_.reset();  // its textures go before their renderer
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    // The software renderer draws into this surface without owning it, so the surface is freed
    // separately and after the renderer.
    if (target_)
        SDL_FreeSurface(target_);
    if (window_)
        SDL_DestroyWindow(window_);
    if (font_)
        TTF_CloseFont(font_);
    if (ttfStarted_)
        TTF_Quit();
    if (imageStarted_)
        IMG_Quit();
    if (sdlStarted_)
        SDL_Quit();
}

bool SdlScreen::Fail(std::string& error, const std::string& what, const char* why) {
    // SDL_GetError gives an empty string, not null, when no error is set, so both cases are
    // tested: "SDL_Init failed" with "" becomes "SDL_Init failed: no reason given".
    error = what + ": " + (why && *why ? why : "no reason given");
    return false;
}

bool SdlScreen::StartSdl(Uint32 systems, std::string& error) {
    // A mouse is never also a finger; fingers still make mouse events, which the pointer mapper
    // ignores.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL reads this hint as each texture is created, so it has to be set before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Draw calls are queued and sent together whichever renderer is chosen.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_Init(systems) != 0)
        return Fail(error, "SDL_Init failed", SDL_GetError());
    sdlStarted_ = true;
    return true;
}

bool SdlScreen::OpenFont(const std::filesystem::path& font, std::string& error) {
    // IMG_Init returns a mask of the formats ready, not zero for success, hence the test of the
    // PNG bit.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        return Fail(error, "IMG_Init failed", IMG_GetError());
    imageStarted_ = true;
    if (TTF_Init() != 0)
        return Fail(error, "TTF_Init failed", TTF_GetError());
    ttfStarted_ = true;
    font_ = TTF_OpenFont(font.c_str(), kOpeningFontSize);
    if (!font_)
        return Fail(error, "could not open the font " + font.string(), TTF_GetError());
    return true;
}

bool SdlScreen::OpenWindow(const char* title, int width, int height, Uint32 flags,
                           std::string& error) {
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               flags);
    if (!window_)
        return Fail(error, "could not open the window", SDL_GetError());
    return true;
}

bool SdlScreen::OpenOffscreen(int width, int height, std::string& error) {
    target_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target_)
        return Fail(error, "could not make the offscreen picture", SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    if (!renderer_)
        return Fail(error, "could not make the software renderer", SDL_GetError());
    return true;
}

bool SdlScreen::MakeRenderer(Uint32 flags) {
    // Index -1 takes the first driver that supports the flags; on failure renderer_ is null, so a
    // call with other flags can follow.
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    return renderer_ != nullptr;
}

void SdlScreen::StartPainter() {
    painter_ = std::make_unique<SdlRenderer>(renderer_, font_, log_);
}

std::string SdlScreen::RendererName() const {
    SDL_RendererInfo info;
    // The order matters: info is filled in only when the query succeeds, so its name is read last.
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name)
        return "nothing";
    return info.name;
}

}  // namespace engine
