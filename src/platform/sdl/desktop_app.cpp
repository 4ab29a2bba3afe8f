#include "platform/sdl/desktop_app.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/quit_signals.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sprite_textures.h"

namespace engine {
namespace {

// Whether the machine has a GPU device the accelerated renderer could use. Only a Linux
// desktop can tell (Android keeps its devices out of sight; other systems always have one).
bool HasGpuDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec);
#else
    return true;
#endif
}

}  // namespace

std::unique_ptr<DesktopApp> DesktopApp::Start(const DesktopConfig& config, Log& log,
                                              std::string& error) {
    auto app = std::make_unique<DesktopApp>(PassKey(), config, log);
    if (!app->Init(error))
        return nullptr;
    return app;
}

bool DesktopApp::Init(std::string& error) {
    // Without pictures nothing of SDL is used, so it is not even loaded (late_libraries.cpp).
    if (!config_.pictures)
        return true;

    // A click that also brings the window to the front is a tap, as every touch is on a phone.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The software renderer's picture goes to the window directly, not through a GL texture
    // (which would load the GL driver after all). The accelerated renderers do not use this.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (config_.headless && config_.pictures)
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);

    // Events even headless: SDL turns SIGINT and SIGTERM into SDL_QUIT, so the game saves.
    if (!screen_.StartSdl(SDL_INIT_EVENTS | SDL_INIT_VIDEO, error))
        return false;

    // The first scene's sprites are made while SDL opens the rest; not before SDL_Init, which
    // may fork (D-Bus), and a fork while other threads hold locks can leave the child stuck.
    loader_ = SpriteTextures::NewLoader();
    if (!config_.headless && config_.firstScene) {
        View expected;
        expected.pixelWidth = config_.width;
        expected.pixelHeight = config_.height;
        loader_->WantScene(*config_.firstScene, expected.Scale());
    }

    if (!screen_.OpenFont(config_.font, error))
        return false;
    if (config_.headless) {
        if (!screen_.OpenOffscreen(config_.width, config_.height, error))
            return false;
    } else if (!OpenWindow(error)) {
        return false;
    }
    screen_.StartPainter();
    window_ = screen_.Window();
    display_ = DisplayConnection(window_);
    renderer_ = screen_.Renderer();
    painter_ = screen_.Painter();
    painter_->Texts().UseFontFile(config_.font);
    painter_->Sprites().SetLoader(std::move(loader_));
    return true;
}

bool DesktopApp::OpenWindow(std::string& error) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config_.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!screen_.OpenWindow(DesktopConfig::kTitle, config_.width, config_.height, flags, error))
        return false;
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    bool made = false;
    if ((chosen && *chosen) || HasGpuDevice()) {
        made = screen_.MakeRenderer(SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!made) {
            log_.Write(std::string("no accelerated renderer (") + SDL_GetError() +
                       "): drawing in software");
        }
    } else {
        log_.Write("no GPU device: drawing in software");
    }
    if (!made && !screen_.MakeRenderer(SDL_RENDERER_SOFTWARE))
        return SdlScreen::Fail(error, "could not make a renderer", SDL_GetError());
    SDL_RendererInfo info;
    // The software renderer may report vsync, but copying to the window never waits.
    const bool vsync = SDL_GetRendererInfo(screen_.Renderer(), &info) == 0 &&
                       (info.flags & SDL_RENDERER_ACCELERATED) != 0 &&
                       (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    pacer_ = PicturePacer(vsync);
    if (!vsync)
        log_.Write("no vsync: pacing the pictures at 60 Hz");
    return true;
}

DesktopApp::DesktopApp(PassKey, const DesktopConfig& config, Log& log)
    : config_(config), log_(log), screen_(log) {}

DesktopApp::~DesktopApp() {
    loader_.reset();  // a start that failed half way: the workers finish before SDL goes
    if (config_.audio)
        config_.audio->Close();
}

double DesktopApp::Seconds(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

double DesktopApp::Now() {
    return Seconds(std::chrono::steady_clock::now());
}

void DesktopApp::UpdateView(Engine& engine) const {
    View& view = engine.GetView();
    int w = config_.width, h = config_.height;
    if (renderer_ && (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0)) {
        w = config_.width;
        h = config_.height;
    }
    view.pixelWidth = w;
    view.pixelHeight = h;
}

std::string DesktopApp::RendererName() const {
    return screen_.RendererName();
}

// The window as the frame loop sees it.
class DesktopApp::Window : public LoopWindow {
  public:
    Window(DesktopApp& app, Engine& engine) : app_(app), engine_(engine) {}

    double Now() override { return DesktopApp::Now(); }
    void Sleep(double seconds) override {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
    void PollEvents() override {
        if (!app_.config_.headless)
            app_.PollEvents(engine_);
        else if (app_.config_.pictures)
            app_.PollQuit();
    }
    // Without a window the quit signals are quit_signals' to catch.
    bool QuitRequested() const override {
        return app_.quit_ || (app_.config_.headless && quit_signals::Requested());
    }
    bool Hidden() const override { return app_.hidden_; }
    void WaitWhileHidden() override { app_.WaitWhileHidden(engine_); }
    void BeforeFrame() override { app_.pointers_.Flush(engine_.GetInput()); }
    bool Paint() override { return app_.Paint(engine_); }
    void Present() override { app_.Present(); }
    // The device can take tens of milliseconds to open; the first picture goes first.
    void FirstPictureDone() override {
        if (app_.config_.audio)
            app_.config_.audio->Open();
    }
    void BetweenPictures() override { app_.AfterPicture(engine_); }

  private:
    DesktopApp& app_;
    Engine& engine_;
};

DesktopApp::Ending DesktopApp::Run(Engine& engine) {
    UpdateView(engine);
    Window window(*this, engine);
    WindowLoop::Config loop;
    loop.frames = config_.frames;
    loop.stats = config_.stats;
    loop.started = Seconds(config_.started);
    WindowLoop frames(window, engine, log_, loop, pacer_);
    return config_.headless ? frames.RunBackToBack() : frames.RunPaced();
}

void DesktopApp::Present() {
    SDL_RenderPresent(renderer_);
    pumps_.DisplayUsed();
    ++picturesShown_;
}

bool DesktopApp::Paint(Engine& engine, bool fade) {
    if (!painter_)
        return false;
    // Before its creation steps a scene is only what its builder laid out (every marker shown,
    // empty texts and lists): the last picture stays up instead. A first scene has no last one.
    const Scene* scene = engine.CurrentScene();
    if (painted_ && scene && !scene->CreationStepsRun())
        return false;
    painted_ = true;
    BuildPicture(list_, scene, fade ? DrawList::kSceneFadeFrames : 0, config_.services);
    return painter_->Draw(list_, engine.GetView());
}

bool DesktopApp::WriteScreenshot(Engine& engine, const std::filesystem::path& file,
                                 std::string& error) {
    if (!painter_) {
        error = "no pictures are painted in this run";
        return false;
    }
    UpdateView(engine);
    painter_->Invalidate();  // drawn even when the window shows it: read back from the output
    Paint(engine, false);
    return engine::WriteScreenshot(renderer_, file, error);
}

bool DesktopApp::PresentOnce(Engine& engine) {
    PollEvents(engine);
    pointers_.Drop();
    if (quit_)
        return false;
    if (!painter_)
        return true;
    const bool shown = Paint(engine);
    if (window_) {
        if (shown)
            Present();
        AfterPicture(engine);
    }
    return true;
}

void DesktopApp::AfterPicture(Engine& engine) {
    if (!window_ || !painter_)
        return;
    painter_->Sprites().BetweenPictures(engine.GetResources(), engine.GetView().Scale(),
                                        kUploadBudget);
}

void DesktopApp::PollEvents(Engine& engine) {
    const double now = Now();
    if (!pumps_.MaySkip(now) || !display_.NothingToRead()) {
        SDL_PumpEvents();
        pumps_.Pumped(now);
    }
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        Handle(e, engine);
        pumps_.DisplayUsed();
    }
}

void DesktopApp::PollQuit() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT)
            quit_ = true;
    }
}

void DesktopApp::WaitWhileHidden(Engine& engine) {
    SDL_Event e;
    while (hidden_ && !quit_) {
        // Never an endless wait: a quit signal landing between SDL's pump and its wait would
        // sleep until the next window event, which a hidden window may never get.
        if (SDL_WaitEventTimeout(&e, kHiddenWakeMs))
            Handle(e, engine);
    }
}

void DesktopApp::SetHidden(bool hidden, Engine& engine) {
    if (hidden_ == hidden)
        return;
    hidden_ = hidden;
    if (painter_)
        painter_->Invalidate();
    if (config_.audio)
        config_.audio->SetPaused(hidden);
    engine.NotifyPause(hidden);
}

void DesktopApp::ToggleFullscreen() {
    if (!window_)
        return;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        log_.Write(std::string("could not change to or from full screen: ") + SDL_GetError());
    }
}

void DesktopApp::Handle(const SDL_Event& e, Engine& engine) {
    if (pointers_.Handle(e, window_, renderer_, engine.GetView()))
        return;
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            quit_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetHidden(true, engine);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetHidden(false, engine);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:  // unmapped without a minimise, as some desktops do
                    SetHidden(true, engine);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    SetHidden(false, engine);
                    UpdateView(engine);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    UpdateView(engine);
                    if (painter_)
                        painter_->Invalidate();  // a new output to fill
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    if (painter_)
                        painter_->Invalidate();
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
                ToggleFullscreen();
            break;
        default:
            break;
    }
}

}  // namespace engine
