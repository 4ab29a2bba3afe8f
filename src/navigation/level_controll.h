#pragma once
// The level screen: sells upgrades for seeds and starts a new game.
//
// Every upgrade raises `upgrade` of the state record by one; four upgrades make a level (1 to 5,
// the upgrade group is hidden from level 5 on). The screen shows the seeds, the level, the
// progress towards the next level as a text and a bar, the next price and the level's minecart.
// A purchase goes through a confirmation panel that either buys or explains the shortage.
//
// The reset button erases every save of the player, so it only opens a second panel that asks
// first; its Yes is TapResetButton, which empties the store and resets the record.
//
// Panels are shown by moving them to x = 0 and parked at x = 500 (their y stays, z becomes 0).
// Lifetime: one per level scene, built and wired by the scene; nothing of it is stored, so a new
// visit starts with the panels where the scene put them and noUpg false.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "state/readable_number.h"

namespace engine {
class SceneObject;
class UIImage;
class UISlider;
class UIText;
struct Sprite;
}  // namespace engine

namespace game {

class GameData;
class SoundControl;
class Tutorial;

class LevelControll : public engine::Behaviour {
  public:
    GameData* gameData = nullptr;  // "GameData", found on creation
    int32_t progress = 0;          // upgrade mod 4: upgrades made towards the next level
    bool noUpg = false;            // the confirmation panel shows the shortage message
    static constexpr std::string_view LevelToSuffix = kSuffixToQuadrillion;
    // Set by the scene.
    engine::UIText* seed_text = nullptr;
    engine::UIText* cost_text = nullptr;
    engine::UIText* level_text = nullptr;
    engine::UIText* progress_text = nullptr;
    engine::UIImage* minecart_image = nullptr;
    engine::UISlider* progressSlider = nullptr;
    // Its first UI text (in it or its children) carries the question or the shortage message.
    engine::SceneObject* confirmPannel = nullptr;
    engine::SceneObject* upgradeSet = nullptr;  // the upgrade button's group
    SoundControl* soundControl = nullptr;       // "SoundCtrl", found on creation
    // The panel that asks before the reset erases the save (set by the scene).
    engine::SceneObject* resetPannel = nullptr;

    static constexpr float ShownX = 0;
    static constexpr float HiddenX = 500;
    static constexpr int32_t TopLevel = 5;
    static constexpr int32_t LastUpgrade = 16;
    static constexpr int32_t UpgradesPerLevel = 4;

    void Start() override;
    void Update() override;

    // The upgrade button: asks whether to spend the price.
    void TapUpgrade();
    // The confirmation's Yes: buys, or shows what is missing, or (on the shortage message)
    // closes the panel.
    void TapUpgradeYes();
    void TapUpgradeNo();
    // Empties the whole store (the state record's entries and the room's map alike), then resets
    // the record to a new game. Silent; the screen stays. Bound to the reset panel's Yes.
    void TapResetButton();
    // The reset button: opens the reset panel.
    void TapResetRequest();
    // The reset panel's No.
    void TapResetCancel();

    // The short form of an amount with the table " 万億兆京" (up to "9990京").
    std::string ToReadableString(double d) const;

    // A purchase's payoff, looks only: the seed balance counts down to its new text over
    // SeedCountTime seconds, and sparkles burst over the minecart (more, and over the level,
    // when the level goes up).
    static constexpr float SeedCountTime = 0.6f;

  private:
    void CelebrateUpgrade(double seedsBefore, bool newLevel);
    void ShowPanel(engine::SceneObject* panel, bool shown);
    void SetPanelText(const std::string& text);
    void ShowMinecart();
    void ShowFigures();

    Tutorial* tutorial_ = nullptr;  // on "GameData"; null in a scene without the main tutorial
    // The minecart is looked up only when the level (or the picture) changed since last frame.
    int32_t minecartLevel_ = 0;
    const engine::Sprite* minecartSprite_ = nullptr;
    // The figures the texts were last made from: a screen at rest formats no number again.
    struct Figures {
        double seeds = 0;
        int32_t level = 0;
        int32_t upgrade = 0;
        double requiredSeed = 0;
        bool operator==(const Figures&) const = default;
    };
    std::optional<Figures> shownFigures_;
};

}  // namespace game
