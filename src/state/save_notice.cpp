#include "state/save_notice.h"

#include <algorithm>

#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui.h"

namespace game {
namespace {

constexpr engine::Color kBacking{1.0f, 0.96f, 0.88f, 0.94f};
constexpr float kCentreY = 215;  // below the banner advert
constexpr engine::Vec2 kSize{320, 44};
constexpr float kFontSize = 17;

}  // namespace

void SaveNotice::Show(engine::Scene& scene) {
    engine::SceneObject& canvas = scene.CreateObject(kObjectName);
    canvas.AddComponent<engine::Canvas>();
    canvas.SetLocalPosition({0, kCentreY, 0});
    auto& backing = canvas.AddComponent<engine::UIImage>(nullptr, kSize, kBacking);
    engine::SceneObject& label = scene.CreateObject("SaveNoticeText", &canvas);
    auto& text = label.AddComponent<engine::UIText>(kText, kFontSize, engine::kOutlineBrown);
    text.size = {kSize.x - 16, kFontSize + 6};
    canvas.AddComponent<SaveNotice>(backing, text);
}

void SaveNotice::Update() {
    age_ += DeltaTime();
    if (age_ >= kShownSeconds + kFadeSeconds) {
        Destroy(Object());
        return;
    }
    const float alpha =
        std::clamp((kShownSeconds + kFadeSeconds - age_) / kFadeSeconds, 0.0f, 1.0f);
    backing_.color.a = kBacking.a * alpha;
    text_.color.a = alpha;
}

}  // namespace game
