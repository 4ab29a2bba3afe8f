#pragma once
/// The desktop application: SDL started through SdlScreen, the window (or a headless run's
/// offscreen picture), its events and input, and the frame loop (WindowLoop); drawing is
/// SdlRenderer's. Minimised or hidden, the game is paused and the loop sleeps. Headless without
/// a screenshot, no SDL function is called (late_libraries.cpp). See docs/DESKTOP.md.
///
/// Lifetime: one per process; the log, the audio device and the services must outlive it.

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/frame_clock.h"
#include "platform/input.h"
#include "platform/sdl/display_connection.h"
#include "platform/sdl/pointer_mapper.h"
#include "platform/sdl/sdl_screen.h"
#include "platform/window_loop.h"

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
    // The start of main, for the start-up figure.
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    SdlAudioDevice* audio = nullptr;      // opened after the first picture; null: silence
    DesktopServices* services = nullptr;  // for the banner; may be null
    // The scene the run starts with (may be null): its sprites are made while SDL opens.
    const Scene* firstScene = nullptr;
};

class DesktopApp {
  public:
    // Time after a picture for taking sprites made ahead into the cache, in seconds.
    static constexpr double kUploadBudget = 1e-3;
    // Longest sleep while hidden before SDL is pumped again (pending quit signals included).
    static constexpr int kHiddenWakeMs = 250;

    // Starts SDL and whatever the configuration needs. Null, with `error` set to one line that
    // names the failing call and SDL's reason, when a start-up call fails.
    static std::unique_ptr<DesktopApp> Start(const DesktopConfig& config, Log& log,
                                             std::string& error);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    using Ending = WindowLoop::Ending;
    // Runs frames (WindowLoop) until a quit arrives or the configured number of frames has run.
    Ending Run(Engine& engine);

    // Paints the current scene into a PNG file; false with `error` set when pictures are off
    // or the file cannot be written.
    bool WriteScreenshot(Engine& engine, const std::filesystem::path& file, std::string& error);

    // For drivers that run frames themselves (the automation protocol, which owns the input):
    // handles window events, draws and presents the scene unless it is shown. False on quit.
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
    class Window;  // what the frame loop sees of it

    bool Init(std::string& error);
    // The window and its renderer, accelerated where it can be, and the pacing that follows.
    bool OpenWindow(std::string& error);
    void PollEvents(Engine& engine);
    // Headless pictures: only a quit (SDL's, from a signal) is looked for.
    void PollQuit();
    void Handle(const SDL_Event& e, Engine& engine);
    void SetHidden(bool hidden, Engine& engine);
    void WaitWhileHidden(Engine& engine);
    void ToggleFullscreen();
    // Draws the current scene; false when it is shown already, or when the scene has not run
    // its creation steps (the last picture stays). `fade`: whether a new scene fades in.
    bool Paint(Engine& engine, bool fade = true);
    void Present();
    // After a picture is presented in the window: the sprites rasterised ahead.
    void AfterPicture(Engine& engine);

    static double Seconds(std::chrono::steady_clock::time_point t);
    static double Now();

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
    bool painted_ = false;  // a picture has been drawn
    int64_t picturesShown_ = 0;

    PicturePacer pacer_{false};
    DisplayConnection display_;  // the window's: events waiting to be pumped
    PumpSchedule pumps_;

    PointerMapper pointers_;  // mouse and fingers, gathered between frames
};

}  // namespace engine
