/*
 * Builds the save warning as an object tree in a given scene, then lets a behaviour on that tree
 * run its timer. Show puts the canvas, its backing and this behaviour on one root and the text on
 * a child, so destroying the root in Update ends the whole banner.
 */
#include "state/save_notice.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui.h"

namespace game {
namespace {

// The tutorial's message box, so that it reads as the game speaking.
constexpr const char* kBoxSprite = "UI/MessageBox";
constexpr engine::Color kBacking = engine::Color::White();
constexpr float kCentreY = 160;  // below the gem counters, clear of the menu bar
constexpr engine::Vec2 kSize{330, 50};
constexpr float kFontSize = 17;

}  // namespace

void SaveNotice::Show(engine::Scene& scene) {
    engine::SceneObject& canvas = scene.CreateObject(kObjectName);
    canvas.AddComponent<engine::Canvas>();
    canvas.SetLocalPosition({0, kCentreY, 0});
    const engine::Sprite* box = scene.GetEngine().GetResources().LoadSprite(kBoxSprite);
    auto& backing = canvas.AddComponent<engine::UIImage>(box, kSize, kBacking);
    engine::SceneObject& label = scene.CreateObject("SaveNoticeText", &canvas);
    auto& text = label.AddComponent<engine::UIText>(kText, kFontSize, engine::kOutlineBrown);
    text.size = {kSize.x - 16, kFontSize + 6};
    // Added last because its constructor takes references to the finished backing and text.
    canvas.AddComponent<SaveNotice>(backing, text);
}

void SaveNotice::Update() {
    age_ += DeltaTime();
    if (age_ >= kShownSeconds + kFadeSeconds) {
        Destroy(Object());
        return;
    }
    // Above 1 until the fade starts, hence the clamp; at age 3.75 it gives (4 - 3.75) / 0.5 = 0.5.
    const float alpha =
        std::clamp((kShownSeconds + kFadeSeconds - age_) / kFadeSeconds, 0.0f, 1.0f);
    backing_.color.a = kBacking.a * alpha;
    text_.color.a = alpha;
}

}  // namespace game
