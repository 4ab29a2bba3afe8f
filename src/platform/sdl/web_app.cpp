#include "platform/sdl/web_app.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>

#include "platform/engine.h"
#include "platform/kept_pictures.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sprite_textures.h"

// The page's hooks (platform/sdl/web_library.js).
extern "C" {
// The block of pictures (KeptPictures) the page kept from an earlier visit of this build, taken
// from the page: from malloc, for the caller to free; null when there is none.
uint8_t* hm_take_kept_pictures(size_t* bytes);
// A block of pictures for the page to keep for the next visit (copied at once).
void hm_keep_pictures(const uint8_t* block, size_t bytes);
}

namespace engine {

namespace {

// A kept picture's surface, its pixels left in the kept block; null for one not of the form
// the sprite textures take.
SDL_Surface* SurfaceOf(const KeptPicture& kept) {
    if (kept.format != SDL_PIXELFORMAT_ARGB8888 && kept.format != SDL_PIXELFORMAT_RGB888)
        return nullptr;
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(kept.pixels.data()), kept.width,
                                              kept.height, 32, kept.pitch, kept.format);
}

}  // namespace

void WebApp::FreeBlock::operator()(uint8_t* block) const {
    std::free(block);
}

WebApp::WebApp(PassKey, const Config& config, Engine& engine, Log& log)
    : config_(config),
      engine_(engine),
      log_(log),
      screen_(log),
      spritesDone_(config.firstSceneSprites) {}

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
    keptBlock_.reset();  // after the textures made of its pixels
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
    DrawList list;
    list.Build(*scene);
    std::vector<const Sprite*> wanted;
    for (const DrawItem& item : list.Items()) {
        if (item.sprite && std::find(wanted.begin(), wanted.end(), item.sprite) == wanted.end())
            wanted.push_back(item.sprite);
    }
    // A returning visit finds them all kept by the page, checked; otherwise they are rasterised
    // here, and kept for the next visit once the page is idle (KeepFirstScene).
    size_t keptBytes = 0;
    keptBlock_.reset(hm_take_kept_pictures(&keptBytes));
    const std::vector<KeptPicture> kept = keptBlock_
                                              ? KeptPictures::Decode({keptBlock_.get(), keptBytes})
                                              : std::vector<KeptPicture>();
    std::vector<std::pair<const Sprite*, SDL_Surface*>> found;
    for (const Sprite* sprite : wanted) {
        const KeptPicture* hit = KeptPictures::Find(kept, sprite->path, scale);
        SDL_Surface* surface = hit ? SurfaceOf(*hit) : nullptr;
        if (!surface)
            break;
        SpriteLoader::Picture picture;
        picture.pixels = SpriteTextures::PictureOf(
            surface, SDL_Rect{hit->core[0], hit->core[1], hit->core[2], hit->core[3]});
        picture.scale = hit->madeScale;
        firstSprites_.emplace_back(sprite, std::move(picture));
    }
    log_.Write("first scene: " + std::to_string(wanted.size()) + " pictures, " +
               std::to_string(firstSprites_.size() == wanted.size() ? wanted.size() : 0) +
               " kept from an earlier visit");
    if (firstSprites_.size() == wanted.size())
        return;
    firstSprites_.clear();
    keptBlock_.reset();
    keepScale_ = scale;
    const std::unique_ptr<SpriteLoader> loader = SpriteTextures::NewLoader(/*threads=*/0);
    for (const Sprite* sprite : wanted)
        loader->Want(*sprite, scale, SpriteLoader::Need::FirstScene);
    for (const Sprite* sprite : wanted) {
        SpriteLoader::Picture made = loader->Await(*sprite);  // made here, no workers
        SDL_Rect core{};
        const SDL_Surface* surface =
            made.pixels ? SpriteTextures::SurfaceOf(*made.pixels, core) : nullptr;
        if (!surface)
            continue;  // left to be drawn (and reported) as any sprite
        // The textures take a picture of the same pixels; this one stays until kept.
        SpriteLoader::Picture drawn;
        drawn.pixels = SpriteTextures::PictureOf(
            SDL_CreateRGBSurfaceWithFormatFrom(surface->pixels, surface->w, surface->h, 32,
                                               surface->pitch, surface->format->format),
            core);
        drawn.scale = made.scale;
        firstSprites_.emplace_back(sprite, std::move(drawn));
        toKeep_.emplace_back(sprite, std::move(made));
    }
}

void WebApp::KeepFirstScene(bool keep) {
    std::vector<KeptPicture> pictures;
    for (const auto& [sprite, picture] : toKeep_) {
        SDL_Rect core{};
        const SDL_Surface* surface = SpriteTextures::SurfaceOf(*picture.pixels, core);
        KeptPicture& k = pictures.emplace_back();
        k.path = sprite->path;
        k.wantedScale = keepScale_;
        k.madeScale = picture.scale;
        k.width = surface->w;
        k.height = surface->h;
        k.pitch = surface->pitch;
        k.format = surface->format->format;
        k.core[0] = core.x;
        k.core[1] = core.y;
        k.core[2] = core.w;
        k.core[3] = core.h;
        k.pixels = {static_cast<const uint8_t*>(surface->pixels),
                    static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h)};
    }
    if (keep && !pictures.empty()) {
        const std::vector<uint8_t> block = KeptPictures::Encode(pictures);
        hm_keep_pictures(block.data(), block.size());
    }
    toKeep_.clear();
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
