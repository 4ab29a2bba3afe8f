#include "platform/sdl/web_app.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sprite_textures.h"

namespace engine {

WebApp::WebApp(PassKey, const Config& config, Engine& engine, Log& log)
    : config_(config), engine_(engine), screen_(log), spritesDone_(config.firstSceneSprites) {}

WebApp::~WebApp() = default;

std::unique_ptr<WebApp> WebApp::Start(const Config& config, Engine& engine, Log& log,
                                      std::string& error) {
    auto app = std::make_unique<WebApp>(PassKey(), config, engine, log);
    if (!app->Init(error))
        return nullptr;
    return app;
}

bool WebApp::Init(std::string& error) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Keys go to the page too (the browser's own shortcuts keep working).
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, kCanvas);
    if (!screen_.StartSdl(SDL_INIT_VIDEO | SDL_INIT_EVENTS, error) ||
        !screen_.OpenFont(config_.font, error)) {
        return false;
    }
    // Sized by the page's style sheet: SDL then follows the canvas's CSS size, in pixels of the
    // device (high DPI), whenever the page is resized or turned.
    if (!screen_.OpenWindow(kTitle, 360, 640, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI,
                            error)) {
        return false;
    }
    // The first WebGL context waits for the browser's graphics process to be ready: the first
    // picture's sprites are rasterised before, while it may still be starting.
    RasteriseFirstScene();
    // The browser paces the pictures (one per animation frame): no vsync of SDL's own.
    if (!screen_.MakeRenderer(SDL_RENDERER_ACCELERATED))
        return SdlScreen::Fail(error, "could not make the WebGL renderer", SDL_GetError());
    screen_.StartPainter();
    SdlRenderer& painter = *screen_.Painter();
    painter.Texts().UseFontFile(config_.font);
    for (auto& [sprite, picture] : firstSprites_) {
        if (picture.pixels)
            painter.Sprites().Adopt(*sprite, std::move(picture.pixels), picture.scale);
    }
    firstSprites_.clear();
    UpdateView();
    return true;
}

void WebApp::RasteriseFirstScene() {
    const Scene* scene = engine_.CurrentScene();
    View view;  // as the renderer will have it: SDL has sized the canvas to the device's pixels
    if (!scene ||
        emscripten_get_canvas_element_size(kCanvas, &view.pixelWidth, &view.pixelHeight) !=
            EMSCRIPTEN_RESULT_SUCCESS ||
        view.pixelWidth <= 0 || view.pixelHeight <= 0) {
        return;  // the first picture rasterises its own
    }
    const float scale = view.Scale();
    const std::unique_ptr<SpriteLoader> loader = SpriteTextures::NewLoader(/*threads=*/0);
    DrawList list;
    list.Build(*scene);
    std::vector<const Sprite*> wanted;
    for (const DrawItem& item : list.Items()) {
        if (item.sprite && std::find(wanted.begin(), wanted.end(), item.sprite) == wanted.end()) {
            wanted.push_back(item.sprite);
            loader->Want(*item.sprite, scale, SpriteLoader::Need::FirstScene);
        }
    }
    for (const Sprite* sprite : wanted)
        firstSprites_.emplace_back(sprite, loader->Await(*sprite));  // made here, no workers
}

void WebApp::RasteriseLoadedSprites() {
    const std::vector<const Sprite*>& loaded = engine_.GetResources().LoadedSprites();
    if (spritesDone_ >= loaded.size()) {
        spritesNoticed_ = false;
        return;
    }
    if (!spritesNoticed_) {
        spritesNoticed_ = true;  // the picture now being drawn goes up first
        return;
    }
    const float scale = engine_.GetView().Scale();
    SpriteTextures& textures = screen_.Painter()->Sprites();
    const double until = Now() + kAheadBudget;
    // At least one a picture, so that the work always moves on; a hit where it is made already.
    do
        (void)textures.Get(*loaded[spritesDone_++], scale);
    while (spritesDone_ < loaded.size() && Now() < until);
}

std::string WebApp::RendererName() const {
    return screen_.RendererName();
}

double WebApp::Now() {
    return emscripten_get_now() / 1000.0;
}

void WebApp::Run() {
    clock_.Restart(Now());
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
    clock_.StartPicture(Now());
    bool ran = false;
    // A stall (the tab was throttled) is dropped, not caught up.
    while (clock_.FrameDue()) {
        pointers_.Flush(engine_.GetInput());
        engine_.RunFrame();
        clock_.FrameRan();
        ran = true;
    }
    if (ran)
        Paint();  // a faster display shows the same picture again without a new one
}

void WebApp::PresentOnce() {
    Paint();
}

void WebApp::Paint() {
    UpdateView();
    const Scene* scene = engine_.CurrentScene();
    // Before its creation steps a scene is only what its builder laid out (every marker shown,
    // empty texts and lists): the last picture stays up instead. A first scene has no last one.
    if (painted_ && scene && !scene->CreationStepsRun())
        return;
    RasteriseLoadedSprites();
    BuildPicture(list_, scene, DrawList::kSceneFadeFrames, config_.services);
    screen_.Painter()->Draw(list_, engine_.GetView());
    SDL_RenderPresent(screen_.Renderer());
    if (!painted_) {
        painted_ = true;
        if (config_.firstPicture)
            config_.firstPicture();
    }
}

void WebApp::UpdateView() {
    View& view = engine_.GetView();
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(screen_.Renderer(), &w, &h) == 0 && w > 0 && h > 0) {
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
    clock_.Restart(Now());
}

void WebApp::PageLeft() {
    engine_.NotifyQuit();
}

void WebApp::Handle(const SDL_Event& e) {
    if (pointers_.Handle(e, screen_.Window(), screen_.Renderer(), engine_.GetView())) {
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
