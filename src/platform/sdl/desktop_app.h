#pragma once
// The desktop application around an engine: SDL start-up, the window, events and the frame
// loop. Drawing is SdlRenderer's; this file owns the window, the input and the clock.
//
// Windowed: a resizable window showing the view letterboxed at any size; SDL's accelerated
// renderer with vsync, or the software renderer when there is none. On a Linux desktop with no
// GPU device at all (a virtual display, a container) the accelerated renderer could only be
// Mesa's software GL, which takes a tenth of a second to start and draws no faster, so the
// software renderer is used from the start there (SDL_RENDER_DRIVER still overrides). The
// simulation runs exactly 60 frames per simulated second and pictures are paced by vsync or a
// 60 Hz timer, as FrameClock and PicturePacer (platform/frame_clock.h) decide over the
// performance counter; the sleep is one timer wait a frame. Minimised, hidden or sent to the
// background, the game is paused (NotifyPause(true)), nothing is simulated or drawn, and the loop
// sleeps in SDL_WaitEventTimeout until it comes back (NotifyPause(false)), waking a few times a
// second so a quit signal is never missed.
//
// Pictures: the first scene's sprites are rasterised on the sprite cache's loader while SDL
// opens the window, and once the first picture is up, every other sprite the game can show
// (SpriteTextures::BetweenPictures, after each picture within kUploadBudget), so that a
// scene's first visit finds its pictures made.
//
// A picture whose draw list is the one shown last is neither drawn nor presented; the loop
// then waits for the next frame on the timer, as vsync does not hold it back.
//
// Headless: no window and no sound; frames run back to back, and nothing is rasterised ahead.
// Pictures are painted only when a screenshot is asked for, by the software renderer into an
// offscreen target of the configured size (SDL's offscreen video driver, so no display is needed).
//
// Input: the mouse is pointer 0; each finger gets the lowest free pointer number (so a lone
// finger on a phone is the primary pointer, 0) and keeps it until it lifts. SDL's mouse events
// made up from touches are ignored. Positions are queued in world units through the engine's
// View, whose pixel size follows the renderer's output size.
//
// Quitting: closing the window, SIGINT and SIGTERM all arrive as SDL_QUIT and end Run; the
// caller then quits the engine (NotifyQuit) so the game saves.
//
// Lifetime: one per process. The log, the audio device and the services passed in must outlive
// it; it closes the audio device before shutting SDL down.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/frame_clock.h"
#include "platform/input.h"
#include "platform/sdl/pointer_mapper.h"
#include "platform/sdl/sdl_screen.h"

namespace engine {

class DesktopServices;
class Engine;
class FrameStats;
class Log;
class Scene;
class SdlAudioDevice;
class SdlRenderer;
class SpriteLoader;

struct DesktopConfig {
    static constexpr const char* kTitle = "ハムスターマイン";

    int width = 450;  // window (or offscreen target) size in pixels
    int height = 800;
    bool fullscreen = false;
    bool headless = false;
    // Paint pictures at all: always with a window; headless only for a screenshot.
    bool pictures = true;
    std::filesystem::path font;     // needed when painting
    std::optional<int64_t> frames;  // stop after this many frames
    FrameStats* stats = nullptr;    // filled when given
    // The performance counter at the start of main, for the start-up figure.
    uint64_t startCounter = 0;
    SdlAudioDevice* audio = nullptr;      // opened after the first picture; null: silence
    DesktopServices* services = nullptr;  // for the banner; may be null
    // The scene the run starts with, already built: its pictures are rasterised on other
    // threads while SDL opens the window and makes the renderer. May be null.
    const Scene* firstScene = nullptr;
};

class DesktopApp {
  public:
    // Time a picture may spend taking sprites rasterised ahead into the cache (copies of their
    // pixels), so that no picture is stretched by it.
    static constexpr double kUploadBudget = 1e-3;
    // Longest sleep while hidden before SDL is pumped again (pending quit signals included).
    static constexpr int kHiddenWakeMs = 250;
    // A new scene fades in over this many frames (0.15 s), under the fifth of a second a
    // change may take; taps reach it all the while.
    static constexpr int kSceneFadeFrames = 9;

    // Starts SDL and whatever the configuration needs. Null, with `error` set to one line that
    // names the failing call and SDL's reason, when a start-up call fails.
    static std::unique_ptr<DesktopApp> Start(const DesktopConfig& config, Log& log,
                                             std::string& error);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    enum class Ending { Quit, FramesDone };
    // Runs frames until a quit arrives or the configured number of frames has run.
    Ending Run(Engine& engine);

    // Paints the current scene and writes it to a PNG file (the last picture, while a scene
    // just loaded has not run its creation steps); false with `error` set when pictures are off
    // or the file cannot be written.
    bool WriteScreenshot(Engine& engine, const std::filesystem::path& file, std::string& error);

    // For drivers that run frames themselves (the automation protocol): handles pending window
    // events (pointer input is dropped: the driver owns input), then draws and presents the
    // current scene unless the window shows it already. Returns false once a quit has arrived.
    bool PresentOnce(Engine& engine);

    // The view's pixel size follows the output; exposed for the stand-alone drivers above.
    void UpdateView(Engine& engine) const;
    bool QuitRequested() const { return quit_; }
    // Pictures presented so far (an unchanged one is not).
    int64_t PicturesShown() const { return picturesShown_; }
    // What paints the pictures ("opengl", "software", ...), or "nothing" without pictures.
    std::string RendererName() const;

    struct PassKey {
        explicit PassKey() = default;
    };
    DesktopApp(PassKey, const DesktopConfig& config, Log& log);

  private:
    bool Init(std::string& error);
    // The window and its renderer, accelerated where it can be, and the pacing that follows.
    bool OpenWindow(std::string& error);
    Ending RunWindowed(Engine& engine);
    Ending RunHeadless(Engine& engine);
    void PollEvents(Engine& engine);
    void Handle(const SDL_Event& e, Engine& engine);
    void SetHidden(bool hidden, Engine& engine);
    void WaitWhileHidden(Engine& engine);
    void ToggleFullscreen();
    // Draws the current scene; false when it is the picture shown already, or when the scene
    // has not run its creation steps yet (the last picture stays). `fade`: whether a new
    // scene's fade-in shows (a screenshot shows the scene itself).
    bool Paint(Engine& engine, bool fade = true);
    void Present();
    static bool SceneReady(const Engine& engine);
    // After a picture is presented in the window: the sprites rasterised ahead.
    void AfterPicture(Engine& engine);
    // Waits for the next frame: on the timer unless vsync held back the picture just shown.
    void Pace(double presented, bool shown);
    void RunOneFrame(Engine& engine);
    bool FramesDone() const;

    double Seconds(uint64_t counter) const;
    double Now() const;

    DesktopConfig config_;
    Log& log_;
    SdlScreen screen_;
    // The screen's, once it has them.
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SdlRenderer* painter_ = nullptr;
    std::unique_ptr<SpriteLoader> loader_;  // only while starting: then the sprite cache's
    DrawList list_;

    bool quit_ = false;
    bool hidden_ = false;
    bool firstPicture_ = true;
    bool painted_ = false;  // a picture has been drawn
    int64_t framesRun_ = 0;
    int64_t picturesShown_ = 0;

    FrameClock clock_;
    PicturePacer pacer_{false};

    PointerMapper pointers_;  // mouse and fingers, gathered between frames
};

}  // namespace engine
