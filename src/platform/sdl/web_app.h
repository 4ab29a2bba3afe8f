#pragma once
/// The game in a browser page: SDL on the page's canvas, pictures through SDL's renderer on
/// WebGL, one simulated frame per 1/60 s of real time run from the page's animation frames
/// (emscripten_set_main_loop, never a busy loop) as FrameClock decides, as on the desktop, and
/// the page's life mapped onto the game's.
///
/// The canvas is sized by the page (CSS); its pixels follow the CSS size times the device's
/// pixel ratio, and the view is letterboxed into them. Fingers and the mouse are the engine's
/// pointer as on the desktop (PointerMapper). Sound starts with the first press: browsers let a
/// page play sound only after a gesture. A hidden page pauses the game and its sound as a
/// minimised window does; the page being left (pagehide) saves as quitting does.
///
/// Start: the first scene's sprites are rasterised before the WebGL renderer is made (a
/// browser's first WebGL context waits for its graphics process, which starts with the browser),
/// and `firstPicture` is called once the first picture is drawn. The page keeps those pictures
/// (KeptPictures, in its cache storage, per build) and a returning visit at the same scale takes
/// them instead of rasterising; when any is missing or damaged, all are rasterised as on a first
/// visit and kept again.
/// Every sprite a scene's builder loaded is rasterised from the picture after the scene's first one
/// on, kAheadBudget's worth a picture, so that play never waits on a sprite being rasterised. A new
/// scene fades in as on the desktop.
///
/// Automation: while an automation driver owns the frames (DriveByAutomation), the page's
/// animation frames only paint; the driver runs frames and gives input itself.
///
/// Lifetime: one per page, made once and never destroyed (the page's end is the program's).

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/draw_list.h"
#include "platform/frame_clock.h"
#include "platform/sdl/pointer_mapper.h"
#include "platform/sdl/sdl_screen.h"
#include "platform/sprite_loader.h"

namespace engine {

class DesktopServices;
class Engine;
class Log;
class SdlAudioDevice;
struct Sprite;

class WebApp {
  public:
    static constexpr const char* kCanvas = "#canvas";
    static constexpr const char* kTitle = "ハムスターマイン";
    // Seconds of a picture spent rasterising sprites ahead of need (at least one sprite).
    static constexpr double kAheadBudget = 0.004;

    struct Config {
        std::string font;  // file in the page's file system
        SdlAudioDevice* audio = nullptr;
        DesktopServices* services = nullptr;  // the banner; may be null
        std::function<void()> firstPicture;   // may be empty
        // Where the first scene's sprites start in Resources::LoadedSprites(): those before
        // (another scene's, loaded to check the content) are rasterised when drawn.
        size_t firstSceneSprites = 0;
    };

    // Starts SDL, the window on the canvas, the renderer and the font. Null with `error` set to
    // one line naming the failing call when one fails.
    static std::unique_ptr<WebApp> Start(const Config& config, Engine& engine, Log& log,
                                         std::string& error);
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    // Hands the page's animation frames to the game; returns at once.
    void Run();
    // The driver runs the frames from now on; each picture only paints.
    void DriveByAutomation() { automated_ = true; }
    // Paints and shows the current scene (for a driver, after each frame it runs).
    void PresentOnce();
    // The page was hidden or shown again, or is being left.
    void PageHidden(bool hidden);
    void PageLeft();
    std::string RendererName() const;
    // Hands the first scene's pictures, when this visit rasterised them, to the page to keep
    // for the next visit (`keep`), or only frees them; once, when the page is idle after start.
    void KeepFirstScene(bool keep);

    struct PassKey {
        explicit PassKey() = default;
    };
    WebApp(PassKey, const Config& config, Engine& engine, Log& log);

  private:
    bool Init(std::string& error);
    void AnimationFrame();
    void Handle(const SDL_Event& e);
    void UpdateView();
    void Paint();
    // The first scene's sprites at the canvas's scale, made before there is a renderer, or
    // taken from those the page kept from an earlier visit.
    void RasteriseFirstScene();

    // Sprites loaded and not yet rasterised, into textures, from a picture after they were
    // noticed on (a new scene's first picture is never held up by them).
    void RasteriseLoadedSprites();
    static double Now();  // seconds of the page's clock

    struct FreeBlock {
        void operator()(uint8_t* block) const;
    };

    Config config_;
    Engine& engine_;
    Log& log_;
    SdlScreen screen_;
    DrawList list_;
    PointerMapper pointers_;
    bool automated_ = false;
    bool hidden_ = false;
    bool soundStarted_ = false;
    bool painted_ = false;  // a picture has been drawn
    std::vector<std::pair<const Sprite*, SpriteLoader::Picture>> firstSprites_;
    std::unique_ptr<uint8_t, FreeBlock> keptBlock_;  // the pixels of kept first pictures
    // The first scene's pictures as rasterised here, at keepScale_, until KeepFirstScene.
    std::vector<std::pair<const Sprite*, SpriteLoader::Picture>> toKeep_;
    float keepScale_ = 0;
    size_t spritesDone_;           // of Resources::LoadedSprites(), rasterised or left
    bool spritesNoticed_ = false;  // some were left by the last picture
    FrameClock clock_;
};

}  // namespace engine
