#pragma once
/// The frame loop of a game shown in a window, knowing nothing of the window: a LoopWindow
/// hands in its events, its pictures and its clock.
///
/// RunPaced (a window): each turn handles the window's events; while it is hidden the loop
/// waits in the window, and the time spent is not simulated. Otherwise the frames the
/// FrameClock owes run, and one more ahead of its time for a scene loaded at the end of the last
/// one (before its first frame it shows nothing of itself), then the picture is drawn and
/// presented unless it is the one shown already, and the loop sleeps until the next is due
/// (PicturePacer). RunBackToBack (headless): frames back to back, no pictures. Both end at a
/// quit or once `frames` frames have run. With `stats`, each phase's time and the start-up
/// figure are recorded.
///
/// Cost: a few clock reads a picture besides the window's own work. Lifetime: borrows the
/// window, the engine and the log for as long as it runs.

#include <cstdint>
#include <optional>

#include "platform/frame_clock.h"

namespace engine {

class Engine;
class FrameStats;
class Log;

class LoopWindow {
  public:
    virtual ~LoopWindow() = default;

    // Seconds on a steady clock, and a sleep on it.
    virtual double Now() = 0;
    virtual void Sleep(double seconds) = 0;
    // Handles the events waiting: a quit, the window hidden or shown, input held for the next
    // frame.
    virtual void PollEvents() = 0;
    virtual bool QuitRequested() const = 0;
    virtual bool Hidden() const = 0;
    // Returns once the window is shown again or a quit has arrived.
    virtual void WaitWhileHidden() = 0;
    // Just before each simulated frame: the input held since the last one goes to the engine.
    virtual void BeforeFrame() = 0;
    // Draws the current scene; false when there is nothing new to present.
    virtual bool Paint() = 0;
    virtual void Present() = 0;
    // Once, right after the first picture (presented or not).
    virtual void FirstPictureDone() = 0;
    // After every picture of a run that goes on.
    virtual void BetweenPictures() = 0;
};

class WindowLoop {
  public:
    enum class Ending { Quit, FramesDone };

    struct Config {
        std::optional<int64_t> frames;  // stop after this many frames
        FrameStats* stats = nullptr;    // filled when given
        double started = 0;             // the start of main on the window's clock
    };

    WindowLoop(LoopWindow& window, Engine& engine, Log& log, const Config& config,
               PicturePacer pacer);

    Ending RunPaced();
    Ending RunBackToBack();

    int64_t FramesRun() const { return framesRun_; }

  private:
    bool FramesDone() const;
    void RunOneFrame();
    bool SceneReady() const;
    // Waits for the next frame: on the timer unless vsync held back the picture just shown.
    void Pace(double presented, bool shown);

    LoopWindow& window_;
    Engine& engine_;
    Log& log_;
    Config config_;
    FrameClock clock_;
    PicturePacer pacer_;
    int64_t framesRun_ = 0;
    bool firstPicture_ = true;
};

}  // namespace engine
