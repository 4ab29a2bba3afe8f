#pragma once
// The main tutorial: one step counter (`tutorial` of the state record, 0 to 22) that leads a
// new player through mining, the rock minigame, the exchange run and the first upgrade.
//
// It sits on the "GameData" object of the mine, exchange and level scenes. Each scene assigns
// its own message box (and leaves the other two null); which one is assigned tells the
// behaviour which scene it is in. Other behaviours call the achievement operations at the
// moment the player achieves a step; this behaviour owns what every counter value means.

#include "platform/component.h"
#include "platform/task.h"

namespace game {

class GameData;
class SoundControl;

class Tutorial : public engine::Behaviour {
  public:
    // Set by the scene builder (null where the scene has none).
    engine::SceneObject* tutorialMineMessage = nullptr;
    engine::SceneObject* tutorialExcMessage = nullptr;
    engine::SceneObject* tutorialUpgMessage = nullptr;
    engine::SceneObject* tutorialTapExc = nullptr;  // marker on the menu's exchange button
    engine::SceneObject* tutorialTapUpg = nullptr;  // marker on the upgrade button
    engine::SceneObject* tutorialTapLv = nullptr;   // marker on the menu's level button
    engine::SceneObject* tutorialMinigame = nullptr;
    engine::SceneObject* tutorialMinigame2 = nullptr;
    engine::SceneObject* tutorialExcgame = nullptr;
    engine::SceneObject* tutorialExcgame2 = nullptr;
    engine::SceneObject* tutorialUpgrade = nullptr;
    GameData* gameData = nullptr;
    SoundControl* soundControl = nullptr;

    void Start() override;
    void Update() override;

    // Achievement operations.
    void Tutorial_1miningEnd();
    void Tutorial_2minigameEnd();
    void Tutorial_3minigameEnd();
    void Tutorial_4ExcgameEnd();
    void Tutorial_5ExcgameEnd();
    void Tutorial_6ExcgameEnd();
    void Tutorital7Upgrade();

    // Panel buttons.
    void TapTutorialWindow();
    void TapTutorialWindow2();
    void TapExcTutorialWindow();
    void TapExcTutorialWindow2();
    void TapUpgTutorialWindow();

    // Timed sequences, started by name. `advance` false only clears the praise: the counter
    // already stands on the next step.
    engine::Task TutorialCompletion(bool advance = true);
    engine::Task TutorialCompletionMinigame();
    engine::Task TutorialCompletionMinigame2();
    engine::Task TutorialCompletionExcgame();
    engine::Task TutorialCompletionExcgame2();
    engine::Task TutorialCompletionUpgrade();

    // Effects: the message's text shake (a scale shake, then back to 1) and a panel shake.
    void TextShakeEffect(engine::SceneObject& text);
    void PanelShake(engine::SceneObject& panel);

    // The gem condition of step 9: enough gems to be worth an exchange run.
    bool HasGemsForExchange() const;

    // Seconds of praise before the counter moves on, and before a panel's button works.
    static constexpr double kPraiseSeconds = 2.0;
    static constexpr double kPanelButtonDelay = 0.5;

    // What the message box says where a step waits on the player's gems or seeds: mine more
    // before the plant (step 9), earn the upgrade's price at the plant (step 17).
    static constexpr const char* kMoreGemsHint = "鉱石をもっと集めよう！";
    static constexpr const char* kMoreSeedsHint = "換金してタネを集めよう！";
    static constexpr const char* kUpgradePrompt = "アップグレードしよう！";

  private:
    void Praise(engine::SceneObject* box, const char* text, int setTo, bool showBox,
                bool advance = true);
    // Steps 9 and 17 in the mine and the exchange, and 17 on the level screen: what to do next,
    // each frame, unless a praise is showing.
    void ShowWaitingHints();
    // Shows `text` in `box`, shaking it only when the text is new.
    void ShowHint(engine::SceneObject* box, const char* text);
    void ShowMessage(engine::SceneObject* box, const char* text, bool shake);
    void ShowPanel(engine::SceneObject* panel);
    void EnableButtonIn(engine::SceneObject* panel);
    static void SetActive(engine::SceneObject* o, bool active);
    static engine::SceneObject* TextObjectOf(engine::SceneObject* box);

    bool praising_ = false;  // a praise text is up until its completion wait ends
};

}  // namespace game
