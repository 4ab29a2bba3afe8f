/*
 * Runs a bar of four buttons: every frame it moves the bar in or out of view, then colours the
 * buttons by whether their taps would be refused. Start must run first, as it fills the component
 * pointers, the cached button parts and the rest height used later. Every tap ends in Go, which
 * either sounds the refusal or loads a scene. The dimming in Update and the refusals in the Tap
 * methods test the same flags and tutorial counters separately, so a change to one rule must be
 * made in both places.
 */
#include "navigation/menu.h"

#include <algorithm>
#include <cassert>

#include "platform/easing.h"
#include "platform/scene_object.h"
#include "platform/ui.h"
#include "state/game_data.h"
#include "state/sound_control.h"

namespace game {

Menu::ButtonParts Menu::FindParts(engine::SceneObject* button) {
    ButtonParts parts;
    // A null button gives empty parts, and Update passes over them because their image is null.
    if (!button)
        return parts;
    parts.image = button->GetComponent<engine::UIImage>();
    // Looks at direct children only; an icon or label nested deeper is not dimmed.
    for (size_t i = 0; i < button->ChildCount(); ++i) {
        engine::SceneObject& child = button->Child(i);
        if (auto* icon = child.GetComponent<engine::UIImage>())
            parts.icons.push_back(icon);
        if (auto* label = child.GetComponent<engine::UIText>())
            parts.labels.push_back(label);
    }
    return parts;
}

void Menu::Start() {
    gameData = FindComponent<GameData>("GameData");
    soundControl = FindComponent<SoundControl>("SoundCtrl");
    assert(gameData && "Menu: the scene needs a \"GameData\" object (AddGameData)");
    assert(soundControl && "Menu: the scene needs a \"SoundCtrl\" object (AddSoundCtrl)");
    parts_ = {FindParts(button1), FindParts(button2), FindParts(button3), FindParts(button4)};
    // Read before the bar has moved, because Slide computes each height from this one.
    restY_ = Object().LocalPosition().y;
    if (const auto* panel = Object().GetComponent<engine::UIPanel>())
        awayDrop_ = panel->size.y + 4;
}

void Menu::Slide() {
    const float was = slide_;
    // At 60 frames a second this is about 0.083, so a full slide takes some 12 frames and may turn
    // back midway.
    const float step = DeltaTime() / SlideSeconds;
    slide_ = away ? std::min(1.0f, slide_ + step) : std::max(0.0f, slide_ - step);
    // At rest at either end, nothing below is written.
    if (slide_ == was)
        return;
    const float eased = engine::EaseValue(engine::Ease::InOutQuad, slide_);
    const engine::Vec3 p = Object().LocalPosition();
    Object().SetLocalPosition({p.x, restY_ - awayDrop_ * eased, p.z});
    // The clamp makes slide_ reach exactly 1, so the buttons go out only on the last step and
    // return on the first step back.
    const bool inPlay = !OutOfView();
    if (auto* panel = Object().GetComponent<engine::UIPanel>())
        panel->blocksPointer = inPlay;
    for (engine::SceneObject* b : {button1, button2, button3, button4}) {
        if (b)
            b->SetActive(inPlay);
    }
}

void Menu::Update() {
    Slide();
    const engine::Color normal = engine::Color::White(1);
    const engine::Color dimmed = engine::Color::White(DimmedAlpha);
    // Indexed like parts_: dim[2] is button3.
    std::array<bool, 4> dim{isPaused, isPaused, isPaused, isPaused};
    if (gameData->tutorial < ExchangeOpensAt)
        dim[2] = true;
    if (isRoom && gameData->tutorialRoom <= 0)
        dim[1] = dim[3] = true;
    for (size_t i = 0; i < parts_.size(); ++i) {
        ButtonParts& b = parts_[i];
        if (!b.image)
            continue;
        b.image->color = dim[i] ? dimmed : normal;
        // The icon and the label follow the image's alpha, so that a dimmed button looks
        // dimmed as a whole and not only in its backing.
        const float alpha = b.image->color.a;
        for (engine::UIImage* icon : b.icons)
            icon->color.a = alpha;
        for (engine::UIText* label : b.labels) {
            label->color.a = alpha;
            label->outlineColor.a = alpha;
        }
    }
}

bool Menu::ExchangeClosed() const {
    return gameData->tutorial < ExchangeOpensAt;
}

bool Menu::FurnitureClosed() const {
    return gameData->tutorialRoom <= 0;
}

void Menu::Go(bool refused, const char* scene) {
    if (refused) {
        soundControl->SETapCancel();
        return;
    }
    LoadScene(scene);
    soundControl->SETap();
}

void Menu::TapLevel() {
    Go(isPaused, "Level");
}

void Menu::TapMine() {
    Go(isPaused, "Mine");
}

void Menu::TapMyRoom() {
    Go(isPaused, "MyRoom");
}

void Menu::TapFuniture() {
    Go(isPaused || FurnitureClosed(), "FurnitureShop");
}

void Menu::TapFunitureSelect() {
    Go(isPaused || FurnitureClosed(), "FurnitureSelect");
}

void Menu::TapShop() {
    Go(isPaused || ExchangeClosed(), "Exchange");
}

}  // namespace game
