#include "scenes/ui_effects.h"

#include <cmath>
#include <numbers>

#include "platform/scene_object.h"
#include "platform/ui.h"

namespace game {

void Bobbing::Start() {
    baseY_ = Object().LocalPosition().y;
}

void Bobbing::Update() {
    time_ += DeltaTime();
    engine::Vec3 p = Object().LocalPosition();
    // |sin| makes a bounce: quick at the bottom, resting at the top.
    p.y = baseY_ + amplitude * std::abs(std::sin(time_ * std::numbers::pi_v<float> / period));
    Object().SetLocalPosition(p);
}

void DimWhenDisabled::Update() {
    const float v = button_.interactable ? 1.0f : 0.6f;
    image_.color = {v, v, v, button_.interactable ? 1.0f : 0.8f};
}

}  // namespace game
