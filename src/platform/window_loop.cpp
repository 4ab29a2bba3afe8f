/*
 * Drives the engine through two loops that share RunOneFrame, the frame count and the
 * first-picture flag. The paced loop lets the clock decide how many frames come before each
 * picture, then hands the moment after presenting to Pace, which works out the sleep. The other
 * loop draws nothing and never sleeps, and its quit test comes before the frame limit, so a quit
 * wins when both hold.
 */
#include "platform/window_loop.h"

#include "platform/engine.h"
#include "platform/frame_stats.h"
#include "platform/log.h"

namespace engine {

WindowLoop::WindowLoop(LoopWindow& window, Engine& engine, Log& log, const Config& config,
                       PicturePacer pacer)
    : window_(window), engine_(engine), log_(log), config_(config), pacer_(pacer) {}

bool WindowLoop::FramesDone() const {
    // Without a limit this stays false. A limit of 0 is met before any frame, though RunPaced
    // still paints one picture before it ends.
    return config_.frames && framesRun_ >= *config_.frames;
}

bool WindowLoop::SceneReady() const {
    const Scene* scene = engine_.CurrentScene();
    // Having no scene counts as ready, so RunPaced runs no early frame for it.
    return !scene || scene->CreationStepsRun();
}

void WindowLoop::RunOneFrame() {
    window_.BeforeFrame();
    // Read after BeforeFrame, so handing over the input is not counted as Update time.
    const double start = window_.Now();
    engine_.RunFrame();
    ++framesRun_;
    if (config_.stats)
        config_.stats->Add(FrameStats::Phase::Update, window_.Now() - start);
}

WindowLoop::Ending WindowLoop::RunBackToBack() {
    for (;;) {
        const double start = window_.Now();
        window_.PollEvents();
        if (window_.QuitRequested())
            return Ending::Quit;
        if (FramesDone())
            return Ending::FramesDone;
        RunOneFrame();
        const double end = window_.Now();
        if (config_.stats) {
            config_.stats->Add(FrameStats::Phase::Frame, end - start);
            // No picture exists in this loop, so the end of the first frame gives the start-up
            // figure.
            if (firstPicture_)
                config_.stats->SetStartUp(end - config_.started);
        }
        firstPicture_ = false;
    }
}

WindowLoop::Ending WindowLoop::RunPaced() {
    clock_.Restart(window_.Now());
    for (;;) {
        const double start = window_.Now();
        window_.PollEvents();
        if (window_.QuitRequested())
            return Ending::Quit;
        if (window_.Hidden()) {
            window_.WaitWhileHidden();
            if (window_.QuitRequested())
                return Ending::Quit;
            // Time spent hidden is not simulated: the game resumes where it stopped.
            clock_.Restart(window_.Now());
            // Events are polled and Hidden is asked again before any frame runs.
            continue;
        }

        clock_.StartPicture(window_.Now());
        // The limit is tested before each frame: with three due and one left to run, only one
        // runs.
        while (clock_.FrameDue() && !FramesDone()) {
            RunOneFrame();
            clock_.FrameRan();
        }
        // A scene loaded at the end of the last frame shows nothing until its first frame has
        // set it up: that frame runs now, ahead of its time, rather than the picture waiting.
        if (!SceneReady() && !FramesDone()) {
            RunOneFrame();
            clock_.FrameRan();
        }

        const double drawStart = window_.Now();
        const bool shown = window_.Paint();
        const double presentStart = window_.Now();
        if (shown)
            window_.Present();
        const double presented = window_.Now();
        if (firstPicture_) {
            firstPicture_ = false;
            if (config_.stats)
                config_.stats->SetStartUp(presented - config_.started);
            window_.FirstPictureDone();
        }
        // Nothing is made ahead in a run that ends here (--frames 1), which would only wait for
        // it on the way out.
        if (!FramesDone())
            window_.BetweenPictures();
        // Time spent in BetweenPictures falls outside Draw and Present but still counts in Frame,
        // as does the sleep in Pace.
        if (config_.stats) {
            config_.stats->Add(FrameStats::Phase::Draw, presentStart - drawStart);
            config_.stats->Add(FrameStats::Phase::Present, presented - presentStart);
        }
        // Returning before Pace spares the last picture a pointless sleep.
        if (FramesDone()) {
            if (config_.stats)
                config_.stats->Add(FrameStats::Phase::Frame, window_.Now() - start);
            return Ending::FramesDone;
        }
        Pace(presented, shown);
        if (config_.stats)
            config_.stats->Add(FrameStats::Phase::Frame, window_.Now() - start);
    }
}

void WindowLoop::Pace(double presented, bool shown) {
    const double due = pacer_.NextDue(presented, shown);
    if (pacer_.JustGaveUpVsync())
        log_.Write("vsync does not hold the pictures back: pacing them at 60 Hz");
    // The clock is read again because work has been done since `presented`: due at 10.016 and now
    // 10.012 sleeps 4 ms, while a time already past sleeps not at all.
    const double wait = due - window_.Now();
    if (wait > 0)
        window_.Sleep(wait);
}

}  // namespace engine
