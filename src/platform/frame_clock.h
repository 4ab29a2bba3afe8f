#pragma once
/// The clock of a window's frame loop, in seconds of a monotonic clock, knowing nothing of the
/// window: which simulated frames a picture runs, and when the next picture is due.
///
/// FrameClock: the simulation runs exactly 60 frames per simulated second whatever the display's
/// refresh rate. Real time is owed to the simulation and paid in whole frames, at most
/// kMaxFramesPerPicture per picture; a longer stall is dropped, not caught up.
///
/// PicturePacer: pictures are paced by vsync while it holds them back, by a timer at 60 Hz
/// otherwise: without vsync, after kFastPicturesForTimer pictures in a row that came too fast
/// for vsync to be holding them (none, or a display far above 60 Hz), or for a picture that was
/// not presented at all (nothing changed: there was nothing for vsync to wait on).
///
/// PumpSchedule: whether a picture pumps the window's events. A pump reads the display's
/// connection several times even when nothing came; a picture at rest skips it while that
/// connection has nothing to read, as long as nothing else used the display since the last pump
/// (a picture presented or an event handled may have read events off the connection, held
/// until a pump). It never skips for kLongestSkip or longer: the pump also turns quit signals
/// into a quit event and runs the window system's own timers.
///
/// Cost: a few arithmetic operations a picture; no allocation, no system call.

namespace engine {

class FrameClock {
  public:
    static constexpr double kFrameTime = 1.0 / 60.0;
    static constexpr int kMaxFramesPerPicture = 4;
    // A frame is due this much early, so that the jitter of vsync or of a timer's wake-up does
    // not alternate pictures of 0 and 2 frames. The average stays exactly 60 frames a second:
    // the time owed only runs this far ahead.
    static constexpr double kFrameSlack = kFrameTime / 4;

    // From `now` on, owing one frame: the first picture (or the first after a pause, whose
    // time is not simulated) shows a simulated frame at once.
    void Restart(double now);
    // A new picture at `now`: the time since the last one is owed.
    void StartPicture(double now);
    // Whether another frame is due for this picture. Past kMaxFramesPerPicture, whatever more
    // is owed is dropped.
    bool FrameDue();
    // A frame was run (also one run early, outside FrameDue).
    void FrameRan();

  private:
    double last_ = 0;
    double owed_ = kFrameTime;
    int ran_ = 0;
};

class PicturePacer {
  public:
    // Pictures this much faster than a frame, kFastPicturesForTimer times running, mean vsync
    // is not holding the loop back.
    static constexpr double kFastPicture = FrameClock::kFrameTime * 0.75;
    static constexpr int kFastPicturesForTimer = 10;

    // `vsync`: presenting a picture waits for the display (it is trusted until seen not to).
    explicit PicturePacer(bool vsync) : vsync_(vsync), byTimer_(!vsync) {}

    // After a picture at `now`, `shown` when it was presented: when the next frame is due (at
    // `now` or earlier: at once). Deadlines advance by whole frames so that the average stays
    // at 60 Hz; after a long picture the schedule restarts from now instead of rushing.
    double NextDue(double now, bool shown);
    // Whether the timer paces the pictures.
    bool ByTimer() const { return byTimer_; }
    // Whether the last NextDue gave up on vsync (to say so once).
    bool JustGaveUpVsync() const { return gaveUp_; }

  private:
    bool vsync_;
    bool byTimer_;
    bool gaveUp_ = false;
    int fastPictures_ = 0;
    double lastShown_ = -1;  // when the last picture was presented; -1 after one not presented
    double nextDue_ = 0;
};

class PumpSchedule {
  public:
    static constexpr double kLongestSkip = 0.25;

    // Whether the pump may be skipped at `now`, if the connection has nothing to read.
    bool MaySkip(double now) const {
        return quiet_ && now >= lastPump_ && now - lastPump_ < kLongestSkip;
    }
    // The events were pumped at `now`.
    void Pumped(double now) {
        lastPump_ = now;
        quiet_ = true;
    }
    // A picture was presented, an event handled, the window changed: pump the next time.
    void DisplayUsed() { quiet_ = false; }

  private:
    double lastPump_ = 0;
    bool quiet_ = false;  // nothing but the pump has used the display since lastPump_
};

}  // namespace engine
