#include "navigation/menu.h"

#include <cassert>

#include "platform/scene_object.h"
#include "platform/ui.h"
#include "state/game_data.h"
#include "state/sound_control.h"

namespace game {
namespace {

void SetImageColor(engine::SceneObject* button, engine::Color color) {
    if (!button)
        return;
    if (auto* image = button->GetComponent<engine::UIImage>())
        image->color = color;
}

// The icon and the label of a button follow its image's alpha, so that a dimmed button looks
// dimmed as a whole and not only in its backing.
void MatchContentsToImage(engine::SceneObject* button) {
    if (!button)
        return;
    const auto* image = button->GetComponent<engine::UIImage>();
    if (!image)
        return;
    const float alpha = image->color.a;
    for (size_t i = 0; i < button->ChildCount(); ++i) {
        engine::SceneObject& child = button->Child(i);
        if (auto* icon = child.GetComponent<engine::UIImage>())
            icon->color.a = alpha;
        if (auto* label = child.GetComponent<engine::UIText>()) {
            label->color.a = alpha;
            label->outlineColor.a = alpha;
        }
    }
}

}  // namespace

void Menu::Start() {
    gameData = FindComponent<GameData>("GameData");
    soundControl = FindComponent<SoundControl>("SoundCtrl");
    assert(gameData && "Menu: the scene needs a \"GameData\" object (AddGameData)");
    assert(soundControl && "Menu: the scene needs a \"SoundCtrl\" object (AddSoundCtrl)");
}

void Menu::Update() {
    const engine::Color normal = engine::Color::White(1);
    const engine::Color dimmed = engine::Color::White(DimmedAlpha);
    for (engine::SceneObject* b : {button1, button2, button3, button4}) {
        SetImageColor(b, isPaused ? dimmed : normal);
    }
    if (gameData->tutorial < ExchangeOpensAt)
        SetImageColor(button3, dimmed);
    if (isRoom && gameData->tutorialRoom <= 0) {
        SetImageColor(button2, dimmed);
        SetImageColor(button4, dimmed);
    }
    for (engine::SceneObject* b : {button1, button2, button3, button4})
        MatchContentsToImage(b);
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
