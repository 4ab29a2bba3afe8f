/*
 * Small per-frame behaviours that move, scale or tint UI objects. The pop-in and the bump share
 * one pattern: a clock that rests at its end value, is set to 0 to start the effect, and leaves
 * the scale alone once it has run out. InView decides for both the pop-in and the veil whether
 * something is on screen, so the two agree on when a window is showing.
 */
#include "navigation/ui_effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/easing.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui.h"

namespace game {

void Bobbing::Start() {
    restY_ = Object().LocalPosition().y;
}

void Bobbing::Update() {
    if (period <= 0)
        return;
    // Wrapped into one period so that the clock keeps its precision over a long run; the check
    // above keeps a zero period out of fmod and the division.
    time_ = std::fmod(time_ + DeltaTime(), period);
    const float phase = time_ / period;  // 0 to 1
    constexpr float pi = std::numbers::pi_v<float>;
    // Float has no speed at either end, while Bounce meets the bottom at full speed. A quarter of
    // the way through, Float is at 0.5 and Bounce at about 0.71.
    const float rise =
        shape == Shape::Float ? (1 - std::cos(2 * pi * phase)) / 2 : std::abs(std::sin(pi * phase));
    engine::Vec3 p = Object().LocalPosition();
    p.y = restY_ + height * rise;
    Object().SetLocalPosition(p);
}

bool InView(engine::Vec3 p) {
    // The view is centred on the origin, and a point exactly on its edge counts as outside.
    return std::abs(p.x) < engine::View::kWorldWidth / 2 &&
           std::abs(p.y) < engine::View::kWorldHeight / 2;
}

void PopInWhenShown::Update() {
    const bool shown = InView(Object().Position());
    // Only the change from hidden to shown restarts the pop; an object already in view on its
    // first Update pops as well.
    if (shown && !shown_)
        time_ = 0;
    shown_ = shown;
    if (time_ >= PopTime)
        return;
    time_ = std::min(PopTime, time_ + DeltaTime());
    // OutBack runs past 1 before settling, which gives the slight overshoot beyond full size.
    const float s =
        StartScale + (1 - StartScale) * engine::EaseValue(engine::Ease::OutBack, time_ / PopTime);
    Object().SetLocalScale({s, s, 1});
}

void ModalVeil::Update() {
    const bool shown = window && window->ActiveInHierarchy() && InView(window->Position());
    veil_.color = VeilColor;
    veil_.color.a = shown ? VeilColor.a : 0;
}

ModalVeil& AddModalVeil(engine::Scene& scene, engine::SceneObject& parent) {
    engine::SceneObject& o = scene.CreateObject("ModalVeil", &parent);
    o.SetPosition({0, 0, 0});
    auto& veil = o.AddComponent<engine::UIImage>(
        nullptr, engine::Vec2{engine::View::kWorldWidth, engine::View::kWorldHeight});
    veil.overBanner = true;
    // Starts clear, so nothing is dimmed before ModalVeil first updates or while it has no window.
    veil.color.a = 0;
    return o.AddComponent<ModalVeil>(veil);
}

void ShowModal(ModalVeil& veil, engine::SceneObject& window) {
    veil.window = &window;
    window.AddComponent<PopInWhenShown>();
}

void BumpOnChange::Start() {
    // Takes the starting text as already seen, so that it does not cause a bump.
    last_ = text_.text;
}

void BumpOnChange::Update() {
    if (text_.text != last_) {
        last_ = text_.text;
        time_ = 0;
    }
    if (time_ >= BumpTime)
        return;
    time_ = std::min(BumpTime, time_ + DeltaTime());
    // Jumps to nearly 1.2 and eases back to 1 as the clock runs out.
    const float s = 1 + Bump * (1 - engine::EaseValue(engine::Ease::OutQuad, time_ / BumpTime));
    Object().SetLocalScale({s, s, 1});
}

void DimWhenDisabled::Update() {
    const float v = button_.interactable ? 1.0f : 0.6f;
    image_.color = {v, v, v, button_.interactable ? 1.0f : 0.8f};
}

}  // namespace game
