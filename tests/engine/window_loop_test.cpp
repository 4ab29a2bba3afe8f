// The window's frame loop on a window made up for it: a clock that moves only when the loop
// sleeps or waits, pictures that change when the test says so, and events at given pictures.

#include "platform/window_loop.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/frame_stats.h"
#include "platform/headless.h"

namespace engine {
namespace {

// Runs the real WindowLoop and Engine against a scripted window and checks the run from the calls
// the window received. The hooks onPoll, changed and onPaint let a test steer a run from inside,
// while the overrides count frames, pictures and sleeps for the expectations afterwards. A run
// changes the engine and the window for good, so a test that runs several cases makes a new window
// for each and measures engine frames as a difference.
constexpr double kFrame = FrameClock::kFrameTime;

class MadeUpWindow : public LoopWindow {
  public:
    double now = 100;
    std::function<void(MadeUpWindow&)> onPoll = [](MadeUpWindow&) {};
    std::function<bool(int picture)> changed = [](int) { return false; };
    double hiddenFor = 0;  // what a wait while hidden takes
    bool closedWhileHidden = false;
    std::function<void()> onPaint = [] {};

    bool quit = false;
    bool hidden = false;
    int frames = 0;
    int pictures = 0;
    int changes = 0;
    int presented = 0;
    // Entry i holds the BeforeFrame calls made before picture i, so its size at any moment is the
    // index of the next picture.
    std::vector<int> framesAtPicture;  // frames run by then
    int firstPictures = 0;
    int betweenPictures = 0;
    std::vector<double> sleeps;

    double Now() override { return now; }
    void Sleep(double seconds) override {
        sleeps.push_back(seconds);
        now += seconds;
    }
    void PollEvents() override { onPoll(*this); }
    bool QuitRequested() const override { return quit; }
    bool Hidden() const override { return hidden; }
    // One call covers the whole hidden time. Both flags are overwritten: the window comes back
    // shown with no quit, or stays hidden with a quit set.
    void WaitWhileHidden() override {
        now += hiddenFor;
        quit = closedWhileHidden;
        hidden = closedWhileHidden;
    }
    void BeforeFrame() override { ++frames; }
    // The hook runs before anything is counted, and changed gets the picture's index from 0.
    bool Paint() override {
        onPaint();
        framesAtPicture.push_back(frames);
        const bool change = changed(pictures++);
        changes += change ? 1 : 0;
        return change;
    }
    void Present() override { ++presented; }
    void FirstPictureDone() override { ++firstPictures; }
    void BetweenPictures() override { ++betweenPictures; }
};

class WindowLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.RegisterScene("Rest", [](Scene& s) { s.CreateObject("still"); });
        ASSERT_TRUE(engine.StartWith("Rest"));
    }

    // The loop is gone on return, so a test that needs FramesRun builds its own.
    WindowLoop::Ending RunPaced(WindowLoop::Config config) {
        WindowLoop loop(window, engine, runner.GetLog(), config, PicturePacer(false));
        return loop.RunPaced();
    }

    // Must stay declared before engine, which is bound to it during construction.
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    MadeUpWindow window;
};

TEST_F(WindowLoopTest, SixtyFramesASecondAndOnlyChangedPicturesPresented) {
    // Pictures 0, 10, 20 and so on change, so 120 pictures give at least 12 changes, the last at
    // 110.
    window.changed = [](int picture) { return picture % 10 == 0; };
    FrameStats stats;
    WindowLoop::Config config;
    config.frames = 120;
    config.stats = &stats;
    // The window's clock starts at 100, which makes the start-up time 0.5 seconds.
    config.started = 99.5;
    EXPECT_EQ(RunPaced(config), WindowLoop::Ending::FramesDone);

    EXPECT_EQ(engine.FrameCount(), 120u);
    EXPECT_EQ(window.frames, 120) << "the input goes in before every frame";
    // 120 frames have 119 gaps between them, with one frame of tolerance for where the loop stops.
    EXPECT_NEAR(window.now - 100, 119 * kFrame, kFrame) << "two seconds on the loop's clock";
    EXPECT_GE(window.pictures, 120) << "a picture a frame at 60 Hz";
    EXPECT_EQ(window.presented, window.changes);
    EXPECT_GE(window.presented, 12);
    EXPECT_EQ(window.firstPictures, 1);
    EXPECT_EQ(window.betweenPictures, window.pictures - 1)
        << "nothing is made ahead after the last picture";
    EXPECT_NEAR(stats.StartUp(), 0.5, 1e-9) << "from the start of main to the first picture";
    EXPECT_EQ(stats.Of(FrameStats::Phase::Update).Count(), 120u);
    EXPECT_EQ(stats.Of(FrameStats::Phase::Frame).Count(), static_cast<uint64_t>(window.pictures));
}

TEST_F(WindowLoopTest, HiddenTimeIsNotSimulatedAndAQuitEndsTheRunAtOnce) {
    struct Case {
        const char* what;
        bool closedWhileHidden;
        int frames;  // run before the end
    } cases[] = {{"shown again, then closed", false, 60}, {"closed while hidden", true, 30}};
    for (const Case& c : cases) {
        MadeUpWindow made;
        made.hiddenFor = 5;
        made.closedWhileHidden = c.closedWhileHidden;
        size_t picturesBeforeHiding = 0;
        made.onPoll = [&](MadeUpWindow& w) {
            // A recorded size above zero also marks that hiding has happened, so another poll at
            // frame 30 does not hide the window again.
            if (w.frames == 30 && picturesBeforeHiding == 0) {
                w.hidden = true;
                picturesBeforeHiding = w.framesAtPicture.size();
            }
            if (w.frames == 60)
                w.quit = true;
        };
        // Both cases share the engine, whose count carries on from the first case into the second.
        const uint64_t before = engine.FrameCount();
        WindowLoop loop(made, engine, runner.GetLog(), {}, PicturePacer(false));
        EXPECT_EQ(loop.RunPaced(), WindowLoop::Ending::Quit) << c.what;
        EXPECT_EQ(loop.FramesRun(), c.frames) << c.what;
        EXPECT_EQ(engine.FrameCount() - before, static_cast<uint64_t>(c.frames)) << c.what;
        if (!c.closedWhileHidden) {
            ASSERT_GT(made.framesAtPicture.size(), picturesBeforeHiding) << c.what;
            // The size saved on hiding is the index of the first picture after it; 30 frames had
            // run by then, so 31 means a single new one.
            EXPECT_EQ(made.framesAtPicture[picturesBeforeHiding], 31)
                << "the five seconds hidden are owed as nothing: one frame, not four";
        } else {
            EXPECT_EQ(made.framesAtPicture.size(), picturesBeforeHiding) << c.what;
        }
    }
}

TEST_F(WindowLoopTest, ASceneLoadedAtTheEndOfAFrameIsSetUpBeforeItsFirstPicture) {
    engine.RegisterScene("Next", [](Scene& s) { s.CreateObject("new"); });
    std::vector<bool> readyAtPaint;
    // The scene is looked up at each picture because the run replaces it.
    window.onPaint = [&] { readyAtPaint.push_back(engine.CurrentScene()->CreationStepsRun()); };
    window.onPoll = [&](MadeUpWindow& w) {
        // Asked for after 10 frames, the change comes at the end of the 11th, leaving nine of the
        // 20 to the new scene.
        if (w.frames == 10 && engine.CurrentScene()->Name() == "Rest")
            engine.LoadScene("Next");  // replaces it at the end of the next frame
    };
    WindowLoop::Config config;
    config.frames = 20;
    RunPaced(config);
    // Shows that the switch took place, so the pictures checked below include the new scene's.
    ASSERT_EQ(engine.CurrentScene()->Name(), "Next");
    EXPECT_EQ(readyAtPaint, std::vector<bool>(readyAtPaint.size(), true))
        << "a picture of a scene that has not run its creation steps";
}

TEST_F(WindowLoopTest, HeadlessFramesRunBackToBackWithoutPicturesUntilAQuitOrTheirCount) {
    struct Case {
        const char* what;
        int quitAtFrame;  // -1: never
        WindowLoop::Ending ending;
        int frames;
    } cases[] = {{"the count", -1, WindowLoop::Ending::FramesDone, 50},
                 {"a quit", 20, WindowLoop::Ending::Quit, 20}};
    for (const Case& c : cases) {
        MadeUpWindow made;
        // frames counts up from 0 and never equals -1, so that case runs to its 50 frames. With
        // 20, the poll after the 20th frame sets the quit before a 21st can run.
        made.onPoll = [&c](MadeUpWindow& w) { w.quit = w.frames == c.quitAtFrame; };
        WindowLoop::Config config;
        config.frames = 50;
        WindowLoop loop(made, engine, runner.GetLog(), config, PicturePacer(false));
        EXPECT_EQ(loop.RunBackToBack(), c.ending) << c.what;
        EXPECT_EQ(loop.FramesRun(), c.frames) << c.what;
        // None of the counters can go below zero, so a sum of 0 means each is 0.
        EXPECT_EQ(made.pictures + made.firstPictures + made.betweenPictures, 0) << c.what;
        EXPECT_TRUE(made.sleeps.empty()) << c.what;
    }
}

}  // namespace
}  // namespace engine
