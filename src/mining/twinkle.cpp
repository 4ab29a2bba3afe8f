/*
 * Turns a frame count into a cosine wave that drives scale and alpha together, while the rotation
 * runs on steadily.
 */
#include "mining/twinkle.h"

#include <cmath>
#include <numbers>

#include "platform/scene_object.h"
#include "platform/sprite_renderer.h"

namespace game {

void Twinkle::Start() {
    sprite_ = Object().GetComponent<engine::SpriteRenderer>();
}

void Twinkle::Update() {
    // periodFrames must not be zero, as it divides here.
    const float phase =
        static_cast<float>(frame_ % periodFrames) / static_cast<float>(periodFrames);
    ++frame_;
    // With the defaults, frame 0 gives scale 0.5 and alpha 0.35, frame 15 gives 1.2 and 1.
    const float wave = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * phase);  // 0..1..0
    const float s = minScale + (maxScale - minScale) * wave;
    Object().SetLocalScale({s, s, 1});
    Object().Rotate(turnPerFrame);
    if (sprite_)
        sprite_->color.a = 0.35f + 0.65f * wave;
}

}  // namespace game
