/*
 * Rise and Fall start each other from their completion callbacks, which keeps the motion going
 * without an Update.
 */
#include "navigation/idle_bob.h"

#include "platform/scene.h"
#include "platform/tween.h"

namespace game {

void IdleBob::Start() {
    // Must be read before the first tween moves the object, since both legs are measured from it.
    restY_ = Object().Position().y;
    Rise();
}

void IdleBob::Rise() {
    GetScene()
        .Tweens()
        .Play(engine::Tween::MoveY(Object(), restY_ + height, period / 2))
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([this] { Fall(); });
}

void IdleBob::Fall() {
    GetScene()
        .Tweens()
        .Play(engine::Tween::MoveY(Object(), restY_, period / 2))
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([this] { Rise(); });
}

}  // namespace game
