#pragma once
// The menu bar at the bottom of the game scenes. Four buttons switch scenes; a button is dimmed
// exactly while its tap is refused, and a refused tap only sounds the cancel clip.
//
// Refusals: every button while isPaused (a minigame round, an exchange run or a piece in hand in
// the room holds the screen); the exchange button until the main tutorial reaches step 9; in the
// room, the shop and selection buttons until the room tutorial has begun. button3 is the
// exchange button in every bar; in the room's bar button2 and button4 are the shop and the
// selection list.
//
// Away: while `away` is set (a minigame round) the bar slides down out of view over
// SlideSeconds and slides back once it is cleared. The refusals do not change with it; a bar
// out of view takes no taps (its buttons are put out of play until it starts back).
//
// Lifetime: one per scene, built by the scene (AddMenuBar); nothing carries over to the next.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/component.h"

namespace engine {
class SceneObject;
class UIImage;
class UIText;
}

namespace game {

class GameData;
class SoundControl;

class Menu : public engine::Behaviour {
  public:
    GameData* gameData = nullptr;          // "GameData", found on creation
    SoundControl* soundControl = nullptr;  // "SoundCtrl", found on creation
    bool isRoom = false;                   // set by the scene: the room's bar
    bool isPaused = false;                 // set by the activities that hold the screen
    bool away = false;                     // set by the minigame round: slide out of view
    // The four buttons, left to right; each carries a UI image, the one that is dimmed.
    engine::SceneObject* button1 = nullptr;
    engine::SceneObject* button2 = nullptr;
    engine::SceneObject* button3 = nullptr;
    engine::SceneObject* button4 = nullptr;

    static constexpr float DimmedAlpha = 0.3f;
    static constexpr int32_t ExchangeOpensAt = 9;  // main tutorial step
    static constexpr float SlideSeconds = 0.2f;

    // True once the bar has slid all the way out of view.
    bool OutOfView() const { return slide_ >= 1; }

    void Start() override;
    void Update() override;

    void TapLevel();
    void TapMine();
    void TapMyRoom();
    void TapFuniture();
    void TapFunitureSelect();
    void TapShop();

  private:
    // What a button's dimming colours: its own image, and the icons and labels on it. Found
    // once on creation; looking them up by type for every button every frame was most of the
    // bar's cost.
    struct ButtonParts {
        engine::UIImage* image = nullptr;
        std::vector<engine::UIImage*> icons;
        std::vector<engine::UIText*> labels;
    };
    static ButtonParts FindParts(engine::SceneObject* button);
    std::array<ButtonParts, 4> parts_;
    float slide_ = 0;     // 0 in place, 1 out of view
    float restY_ = 0;     // the bar's local y in place
    float awayDrop_ = 0;  // how far down out of view is: the bar's height and a little
    void Slide();

    // Loads `scene` and sounds the tap, or sounds the refusal and does nothing else.
    void Go(bool refused, const char* scene);
    bool FurnitureClosed() const;
    bool ExchangeClosed() const;
};

}  // namespace game
