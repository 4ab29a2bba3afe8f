#pragma once
// The rock minigame, on the scene object "Rock003_minigame" (the turning rock itself).
//
// A tap on a crystal fragment opens a round (MoveMiniGame): the mining rock and hamster are
// hidden, the back panel, the pickaxe and this rock come into view, four pieces are stuck on the
// rock's rim and a one-second prompt shows. The player then drops the pickaxe (DownPickel, bound
// to the back panel's hit area) to knock the pieces off as the rock turns. The round is won when
// all four are off, lost after crackLimit misses, and over when LimitTime counted frames have
// passed; then the parts are put away (HideMiniGame) and mining resumes. While a round runs the
// menu bar is paused, and from the opening to the putting away it is away (out of view).
//
// The main tutorial holds everything still at its steps 3 to 6: no turning, no timer, no ends,
// no pickaxe. The timed sequences go on meanwhile.
//
// Positions are world units; "parked" parts sit at x = ParkX (the result text at ResultParkX),
// out of the view (x -180 to 180). Lifetime: that of the scene.

#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/task.h"
#include "platform/tween.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
class UIImage;
class UIText;
struct Template;
}  // namespace engine

namespace game {

class GameData;
class Menu;
class MiniGamePickel;
class SoundControl;

class MiniGameRock : public engine::Behaviour {
  public:
    float direction = -1;  // factor on the turn; -1 turns clockwise
    float speed = 0;       // degrees per frame, drawn at each opening
    int32_t crack = 0;     // misses this round
    int32_t crackLimit = 5;
    int32_t time = 0;  // frames counted this round
    bool interval = false;
    engine::Vec3 pickPosHide{600, 20, 0};  // its y is also the pickaxe's height in play
    bool minigameRunnig = false;
    bool pickDown = false;
    int32_t rocktype = 0;  // 0 to 6; picks the colour
    int32_t bonusMagnf = 0;
    static constexpr int32_t LimitTime = 600;
    static constexpr float SpeedMin = 2.0f;
    static constexpr float SpeedMax = 0.4f;  // growth of the top speed per level
    static constexpr int32_t BonusMagnfMin = 30;
    static constexpr int32_t BonusMagnfInc = 10;
    engine::Color ColAm{0.8f, 0.4f, 1.0f, 0.7f};
    engine::Color ColTp{1.0f, 0.7f, 0.4f, 0.7f};
    engine::Color ColEm{0.3f, 0.9f, 0.5f, 0.7f};
    engine::Color ColSp{0.3f, 0.6f, 1.0f, 0.7f};
    engine::Color ColRb{1.0f, 0.2f, 0.5f, 0.7f};
    engine::Color ColDi{0.5f, 0.9f, 1.0f, 0.7f};
    engine::Color ColOb{0.5f, 0.7f, 0.55f, 0.7f};
    const engine::Template* debri = nullptr;  // a piece: tag "Debri_m", with a collider
    engine::SceneObject* pickel = nullptr;
    const engine::Template* efDebri = nullptr;  // a miss splinter
    engine::SceneObject* backpanel = nullptr;
    engine::SceneObject* rock = nullptr;     // the mining rock
    engine::SceneObject* mineHam = nullptr;  // the mining hamster
    engine::SpriteRenderer* thisSpRndr = nullptr;
    engine::SpriteRenderer* crackSprite = nullptr;
    engine::SceneObject* timeMeterObj = nullptr;
    engine::UIText* timeCount = nullptr;
    engine::UIImage* timeMeter = nullptr;
    const engine::Template* brokenEffect = nullptr;  // a particle burst
    engine::SceneObject* resultTextObj = nullptr;
    engine::UIText* resultText = nullptr;
    engine::SceneObject* canvas = nullptr;
    const engine::Template* popEffect = nullptr;
    Menu* menuScript = nullptr;
    MiniGamePickel* pickelScript = nullptr;
    SoundControl* soundControl = nullptr;
    GameData* gameData = nullptr;

    // Where the parts go; the rock's centre in play and parked.
    static constexpr float ParkX = 600;
    static constexpr float ResultParkX = 540;
    static constexpr float RockY = -172;
    static constexpr float PieceRadius = 112;  // the rim circle the pieces sit on
    static constexpr int PieceCount = 4;
    // The rock's own children (its face details); the pieces come on top of these.
    static constexpr size_t PermanentChildren = 3;
    static constexpr float PickDrop = 40;   // world units
    static constexpr int32_t HoldFrom = 3;  // main tutorial steps that hold the round still
    static constexpr int32_t HoldTo = 6;
    static constexpr float WonScale = 2.0f;  // "成功!" grows to this
    static constexpr float BonusFontSize = 60;
    static constexpr float BonusGap = 6;  // between the result's letters and the bonus

    void Start() override;
    void Update() override;

    // Opens the minigame; a tap on a crystal fragment calls it.
    void MoveMiniGame();
    // Sets up a round if none runs; draws a new turning speed in any case.
    void InitializeMiniGame();
    // The pickaxe: the back panel's tap handler.
    void DownPickel();
    // Builds and plays the drop (down PickDrop, back up) and starts the hit-or-miss check.
    engine::SequenceHandle PickDownSequence();

    // Timed sequences, started by name.
    engine::Task HideMiniGame();
    engine::Task MinigameInterval();
    engine::Task PickelUpCheck();
    engine::Task PickelContactCheck();

    // The colour of rock type `type` (0 to 6).
    engine::Color RockColor(int32_t type) const;
    bool HeldByTutorial() const;

    // A win's payoff, looks only: the bonus pop counts up to its text over BonusCountTime
    // seconds, and sparkles burst round the result.
    static constexpr float BonusCountTime = 0.5f;
    static constexpr int WinSparkles = 20;
    static constexpr float WinSparkleSize = 1.3f;
    // The bonus pop's text for an amount: "+" and the amount's general form.
    static std::string BonusText(double amount);

  private:
    void EndTimeUp();
    void EndLost();
    void EndWon();
    void PayOut();
    void ShowResult(const char* text, float scale);
    void MoveResultText(float x);
    void ClearCrack();
};

}  // namespace game
