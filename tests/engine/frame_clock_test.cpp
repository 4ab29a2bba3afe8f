// The window loop's clock: how many simulated frames each picture runs for a display of any
// rate (or a stall), when the next picture is due with vsync, without it, and with a vsync
// that does not hold the pictures back, and which pictures pump the window's events.

#include "platform/frame_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

constexpr double kFrame = FrameClock::kFrameTime;

// Frames run for pictures `interval` seconds apart, starting at t = 10.
std::vector<int> FramesPerPicture(double interval, int pictures) {
    FrameClock clock;
    clock.Restart(10);
    std::vector<int> ran;
    for (int i = 0; i < pictures; ++i) {
        clock.StartPicture(10 + interval * i);
        int n = 0;
        while (clock.FrameDue()) {
            clock.FrameRan();
            ++n;
        }
        ran.push_back(n);
    }
    return ran;
}

TEST(FrameClockTest, SixtyFramesASecondWhateverThePictureRate) {
    struct Case {
        const char* display;
        double interval;
        int pictures;
    } cases[] = {{"60 Hz", kFrame, 61},
                 {"a jittery 60 Hz", kFrame * 1.2, 51},
                 {"30 Hz", 2 * kFrame, 31},
                 {"144 Hz", 1.0 / 144, 145}};
    for (const Case& c : cases) {
        const std::vector<int> ran = FramesPerPicture(c.interval, c.pictures);
        int total = 0;
        for (int n : ran)
            total += n;
        // One second of pictures (the first shows a frame at once).
        EXPECT_NEAR(total, 61, 1) << c.display;
        if (c.interval == kFrame) {
            EXPECT_EQ(ran, std::vector<int>(61, 1)) << "never 0 and 2 frames by turns";
        }
    }
}

TEST(FrameClockTest, AStallIsDroppedAfterFourFramesAndAPauseIsNotSimulated) {
    FrameClock clock;
    clock.Restart(0);
    clock.StartPicture(1.0);  // a second's stall
    int ran = 0;
    while (clock.FrameDue()) {
        clock.FrameRan();
        ++ran;
    }
    EXPECT_EQ(ran, FrameClock::kMaxFramesPerPicture);
    clock.StartPicture(1.0 + kFrame);
    EXPECT_TRUE(clock.FrameDue());
    clock.FrameRan();
    EXPECT_FALSE(clock.FrameDue()) << "the rest of the stall was dropped, not caught up";

    clock.Restart(50);  // back from hidden
    clock.StartPicture(50);
    EXPECT_TRUE(clock.FrameDue());
    clock.FrameRan();
    EXPECT_FALSE(clock.FrameDue());
}

TEST(PicturePacerTest, TheTimerPacesWithoutVsyncAndWhenVsyncDoesNotHold) {
    // Without vsync: one frame after the last deadline, presented or not.
    PicturePacer timer(false);
    EXPECT_TRUE(timer.ByTimer());
    const double first = timer.NextDue(1.0, true);
    EXPECT_NEAR(timer.NextDue(1.005, true) - first, kFrame, 1e-9);
    EXPECT_NEAR(timer.NextDue(1.5, false), 1.5 - kFrame, 1e-9)
        << "after a long picture the schedule restarts from now";

    // Vsync held the picture back: the next is due at once. A picture not presented had
    // nothing to wait on: the timer waits for it.
    PicturePacer vsync(true);
    EXPECT_EQ(vsync.NextDue(2.0, true), 2.0);
    EXPECT_GT(vsync.NextDue(2.0 + kFrame, false), 2.0 + kFrame - 1e-9);
    EXPECT_FALSE(vsync.ByTimer());

    // Pictures presented far faster than 60 Hz: vsync is not holding them, once and for all.
    PicturePacer fast(true);
    bool gaveUp = false;
    for (int i = 0; i <= PicturePacer::kFastPicturesForTimer; ++i) {
        fast.NextDue(3.0 + i * 0.001, true);
        gaveUp = gaveUp || fast.JustGaveUpVsync();
    }
    EXPECT_TRUE(gaveUp);
    EXPECT_TRUE(fast.ByTimer());
    EXPECT_GT(fast.NextDue(3.02, true), 3.02) << "the timer paces from now on";
}

TEST(PumpScheduleTest, OnlyAQuietDisplayIsLeftUnpumpedAndNeverForLong) {
    constexpr double kLongest = PumpSchedule::kLongestSkip;
    struct Case {
        const char* what;
        bool pumped;     // a pump at t = 1
        bool usedAfter;  // the display used after it
        double now;      // the next picture
        bool maySkip;
    } cases[] = {
        {"nothing pumped yet", false, false, 1.0, false},
        {"the next picture at rest", true, false, 1.0 + kFrame, true},
        {"at once", true, false, 1.0, true},
        {"just under the longest skip", true, false, 1.0 + kLongest - 0.001, true},
        {"the longest skip", true, false, 1.0 + kLongest, false},
        {"a picture presented or an event handled", true, true, 1.0 + kFrame, false},
        {"the clock ran backwards", true, false, 0.5, false},
    };
    for (const Case& c : cases) {
        PumpSchedule pumps;
        if (c.pumped)
            pumps.Pumped(1.0);
        if (c.usedAfter)
            pumps.DisplayUsed();
        EXPECT_EQ(pumps.MaySkip(c.now), c.maySkip) << c.what;
    }
}

TEST(PumpScheduleTest, AScreenAtRestPumpsAFewTimesASecondAndAfterEveryPresent) {
    PumpSchedule pumps;
    std::vector<int> pumped;
    for (int i = 0; i < 120; ++i) {
        const double now = 1.0 + i * 0.02;  // pictures 20 ms apart
        if (!pumps.MaySkip(now)) {
            pumps.Pumped(now);
            pumped.push_back(i);
        }
        if (i == 30)
            pumps.DisplayUsed();  // a picture changed
    }
    // Every 13th picture (0.26 s), and the one after the change.
    EXPECT_EQ(pumped, (std::vector<int>{0, 13, 26, 31, 44, 57, 70, 83, 96, 109}));
}

}  // namespace
}  // namespace engine
