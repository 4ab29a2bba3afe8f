#include "platform/sdl/web_app.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <emscripten.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_renderer.h"

namespace engine {
namespace {

constexpr int kOpeningFontSize = 24;

}  // namespace

WebApp::WebApp(PassKey, const Config& config, Engine& engine, Log& log)
    : config_(config), engine_(engine), log_(log) {}

WebApp::~WebApp() {
    painter_.reset();
    if (font_)
        TTF_CloseFont(font_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
}

std::unique_ptr<WebApp> WebApp::Start(const Config& config, Engine& engine, Log& log,
                                      std::string& error) {
    auto app = std::make_unique<WebApp>(PassKey(), config, engine, log);
    if (!app->Init(error))
        return nullptr;
    return app;
}

bool WebApp::Init(std::string& error) {
    auto fail = [&](const std::string& what, const char* why) {
        error = what + ": " + (why && *why ? why : "no reason given");
        return false;
    };
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Keys go to the page too (the browser's own shortcuts keep working).
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, kCanvas);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail("SDL_Init failed", SDL_GetError());
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        return fail("IMG_Init failed", IMG_GetError());
    if (TTF_Init() != 0)
        return fail("TTF_Init failed", TTF_GetError());
    font_ = TTF_OpenFont(config_.font.c_str(), kOpeningFontSize);
    if (!font_)
        return fail("could not open the font " + config_.font, TTF_GetError());

    // Sized by the page's style sheet: SDL then follows the canvas's CSS size, in pixels of the
    // device (high DPI), whenever the page is resized or turned.
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 360, 640,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_)
        return fail("could not make the window on the canvas", SDL_GetError());
    // The browser paces the pictures (one per animation frame): no vsync of SDL's own.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_)
        return fail("could not make the WebGL renderer", SDL_GetError());
    painter_ = std::make_unique<SdlRenderer>(renderer_, font_, log_);
    UpdateView();
    return true;
}

std::string WebApp::RendererName() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name)
        return "nothing";
    return info.name;
}

void WebApp::Run() {
    last_ = emscripten_get_now() / 1000.0;
    emscripten_set_main_loop_arg([](void* app) { static_cast<WebApp*>(app)->AnimationFrame(); },
                                 this, 0, /*simulate_infinite_loop=*/0);
}

void WebApp::AnimationFrame() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        Handle(e);
    if (automated_) {
        pointers_.Drop();
        Paint();
        return;
    }
    if (hidden_)
        return;
    const double now = emscripten_get_now() / 1000.0;
    owed_ += now - last_;
    last_ = now;
    int ran = 0;
    // A little early, so that a display at exactly 60 Hz does not alternate 0 and 2 frames.
    while (owed_ >= kFrameTime * 0.75 && ran < kMaxFramesPerPicture) {
        pointers_.Flush(engine_.GetInput());
        engine_.RunFrame();
        owed_ -= kFrameTime;
        ++ran;
    }
    if (ran == kMaxFramesPerPicture && owed_ >= kFrameTime)
        owed_ = 0;  // a stall (the tab was throttled): dropped, not caught up
    if (ran > 0)
        Paint();  // a faster display shows the same picture again without a new one
}

void WebApp::PresentOnce() {
    Paint();
}

void WebApp::Paint() {
    UpdateView();
    list_.Clear();
    if (const Scene* scene = engine_.CurrentScene())
        list_.Build(*scene);
    if (config_.services && config_.services->BannerShown())
        list_.AddBanner(config_.services->BannerSprite(), DesktopServices::kBannerLine);
    painter_->Draw(list_, engine_.GetView());
    SDL_RenderPresent(renderer_);
}

void WebApp::UpdateView() {
    View& view = engine_.GetView();
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
        view.pixelWidth = w;
        view.pixelHeight = h;
    }
}

void WebApp::PageHidden(bool hidden) {
    if (hidden_ == hidden)
        return;
    hidden_ = hidden;
    if (config_.audio)
        config_.audio->SetPaused(hidden);
    engine_.NotifyPause(hidden);
    // Time spent hidden is not simulated: the game resumes where it stopped.
    last_ = emscripten_get_now() / 1000.0;
    owed_ = kFrameTime;
}

void WebApp::PageLeft() {
    engine_.NotifyQuit();
}

void WebApp::Handle(const SDL_Event& e) {
    if (pointers_.Handle(e, window_, renderer_, engine_.GetView())) {
        const bool press = e.type == SDL_FINGERDOWN ||
                           (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT);
        if (press && !soundStarted_ && config_.audio) {
            soundStarted_ = true;
            config_.audio->Open();
        }
        return;
    }
    // The page's visibility comes from page.js (PageHidden), not from SDL's window events.
}

}  // namespace engine
