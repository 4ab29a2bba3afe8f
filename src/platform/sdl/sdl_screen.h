#pragma once
/// What the desktop and the browser start alike: SDL with the shared hints, SDL_image, SDL_ttf
/// and the font, a window or an offscreen picture, a renderer on it, and the SdlRenderer. Each
/// front end takes the steps in its own order; a failing step sets `error` to one line naming
/// the call and SDL's reason.
///
/// Lifetime: one per process; undoes its steps in reverse, SDL last, so whatever uses SDL must
/// stop before it goes.

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Log;
class SdlRenderer;

class SdlScreen {
  public:
    // Every text sets its own size before it is rasterised; this is only the one opened with.
    static constexpr int kOpeningFontSize = 24;

    explicit SdlScreen(Log& log);
    ~SdlScreen();
    SdlScreen(const SdlScreen&) = delete;
    SdlScreen& operator=(const SdlScreen&) = delete;

    // Sets `error` to "<what>: <why>" (or "no reason given") and returns false.
    static bool Fail(std::string& error, const std::string& what, const char* why);

    // The shared hints, then SDL_Init(systems).
    bool StartSdl(Uint32 systems, std::string& error);
    // SDL_image (PNG), SDL_ttf and the font file.
    bool OpenFont(const std::filesystem::path& font, std::string& error);
    // A window of `width` x `height` points with SDL_CreateWindow's `flags`, centred.
    bool OpenWindow(const char* title, int width, int height, Uint32 flags, std::string& error);
    // Instead of a window: a picture of `width` x `height` pixels in memory, and SDL's software
    // renderer drawing into it.
    bool OpenOffscreen(int width, int height, std::string& error);
    // A renderer on the window with SDL_CreateRenderer's `flags`; false, SDL's error left set,
    // when there is none such (another may be tried).
    bool MakeRenderer(Uint32 flags);
    // Once the renderer is made: the painter drawing through it.
    void StartPainter();

    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    SdlRenderer* Painter() const { return painter_.get(); }
    // What the renderer is ("opengl", "software", ...), or "nothing" before there is one.
    std::string RendererName() const;

  private:
    Log& log_;
    bool sdlStarted_ = false;
    bool imageStarted_ = false;
    bool ttfStarted_ = false;
    TTF_Font* font_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Surface* target_ = nullptr;  // the offscreen picture
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> painter_;
};

}  // namespace engine
