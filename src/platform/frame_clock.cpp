#include "platform/frame_clock.h"

#include <algorithm>

namespace engine {

void FrameClock::Restart(double now) {
    last_ = now;
    owed_ = kFrameTime;
    ran_ = 0;
}

void FrameClock::StartPicture(double now) {
    owed_ += now - last_;
    last_ = now;
    ran_ = 0;
}

bool FrameClock::FrameDue() {
    if (ran_ >= kMaxFramesPerPicture) {
        if (owed_ >= kFrameTime)
            owed_ = 0;  // a stall: dropped
        return false;
    }
    return owed_ >= kFrameTime - kFrameSlack;
}

void FrameClock::FrameRan() {
    owed_ -= kFrameTime;
    ++ran_;
}

double PicturePacer::NextDue(double now, bool shown) {
    gaveUp_ = false;
    if (shown && !byTimer_) {
        // Vsync is trusted until pictures shown one after the other come too fast.
        const bool fast = lastShown_ >= 0 && now - lastShown_ < kFastPicture;
        fastPictures_ = fast ? fastPictures_ + 1 : 0;
        if (fastPictures_ >= kFastPicturesForTimer) {
            byTimer_ = true;
            gaveUp_ = vsync_;
        }
    }
    lastShown_ = shown ? now : -1;
    nextDue_ = std::max(nextDue_ + FrameClock::kFrameTime, now - FrameClock::kFrameTime);
    if (shown && !byTimer_)
        nextDue_ = now;  // vsync held this picture back: the next is due a frame on
    return nextDue_;
}

}  // namespace engine
