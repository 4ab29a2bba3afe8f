#pragma once
// The exchange run's controller, on the "Wheel" object (whose rotation is the wheel's and whose
// position is its centre). A tap starts a run; during the run the wheel turns `speed` degrees a
// frame, obstacles and gem items ride it past the hamster and each further tap makes the
// hamster jump. When the time runs out the gem stock is converted into seeds, with one per cent
// more for every item caught, and the result window shows what was taken and paid.
//
// Counts are frames (60 a second), not scaled by the frame time, except the generation
// interval, which is measured in jump times. The conversion changes the state record in memory
// only; the record saves itself at its own save points.
//
// Cost: a frame formats the nine amounts on screen; a generation frame
// makes one or two copies from the template.
//
// Lifetime: one per exchange scene; every reference below is set by the scene builder except
// exHam, gameData and soundControl, which the creation step finds.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/easing.h"
#include "platform/task.h"
#include "platform/tween.h"
#include "state/readable_number.h"

namespace engine {
class CircleCollider2D;
class SceneObject;
class UIImage;
class UIText;
struct Template;
}  // namespace engine

namespace game {

class ExchangeHamster;
class GameData;
class Menu;
class SoundControl;
class Tutorial;

class ExchangeGame : public engine::Behaviour {
  public:
    static constexpr int32_t timeLimit = 1200;  // frames in a run; the time meter's full scale
    static constexpr float DefSpeed = 3.0f;     // degrees a frame, at rest and after every run
    static constexpr float LimitSpHigh = 5.0f;
    static constexpr float LimitSpLow = 2.67f;
    static constexpr float SpChangeValue = 0.33f;
    static constexpr float JumpTime = 0.6f;     // seconds: the jump, its lock, the spawn rhythm
    static constexpr float JumpPower = 100.0f;  // world units
    static constexpr std::string_view LevelToSuffix = kSuffixToTrillion;
    static constexpr int32_t MinExcAm = 100;  // minimum stock, and amethysts per seed
    static constexpr int32_t MinExcTp = 10;   // minimum stock, and topazes per seed
    static constexpr int32_t MinExcEm = 1;    // the rarer stocks must be above these
    static constexpr int32_t MinExcSp = 1;
    static constexpr int32_t MinExcRb = 1;
    static constexpr int32_t MinExcDi = 1;
    static constexpr int32_t IncExcEm = 1;  // seeds per emerald, sapphire, ruby, diamond
    static constexpr int32_t IncExcSp = 50;
    static constexpr int32_t IncExcRb = 5000;
    static constexpr int32_t IncExcDi = 1000000;

    // Where copies appear: 176 and 92 units from the centre on the upper-right diagonal, so
    // obstacles ride the rim and items float where only a jump reaches them.
    static constexpr float ObstacleOffset = 124.45079f;
    static constexpr float ItemOffset = 65.053825f;
    static constexpr int32_t CopyLife = 360;
    static constexpr int32_t MainTutorialRunsFrom = 12;  // a run can start from this step
    static constexpr int32_t MainTutorialRunFree = 16;   // a started run is held below this

    // Run state.
    float speed = DefSpeed;
    bool isRuning = false;
    int32_t timeCount = 0;  // frames left; a hit may take it below zero
    bool isJumping = false;
    // The jump's easing, a keyframe curve set by the scene (linear when it sets none).
    std::shared_ptr<const engine::EaseCurve> jumpCurve;
    float wheelDefRot = 0;      // degrees; the wheel's rotation on creation, restored after a run
    float genCoolTime = 0;      // frames until the next obstacle
    float itemGenCoolTime = 0;  // frames until the next item; -100 when none is pending
    int32_t score = 0;          // items caught this run
    float effect = 1;           // bonus fraction of the last conversion
    double excAmountAm = 0;
    double excAmountTp = 0;
    double excAmountEm = 0;
    double excAmountSp = 0;
    double excAmountRb = 0;
    double excAmountDi = 0;
    double excAmountSe = 0;  // seeds paid by the last conversion
    double dS = 0;           // backs displaySeed

    // Set by the scene.
    engine::SceneObject* hamster = nullptr;      // "Wheel_ham"
    ExchangeHamster* exHam = nullptr;            // found on creation on `hamster`
    const engine::Template* obstacle = nullptr;  // every obstacle and item is a copy of it
    engine::SceneObject* startTextObj = nullptr;
    engine::SceneObject* resultTextObj = nullptr;
    engine::SceneObject* resultWindowPanel = nullptr;
    engine::UIText* textResultGem1 = nullptr;
    engine::UIText* textResultGem2 = nullptr;
    engine::UIText* textResultSeed = nullptr;
    engine::UIText* textAmethyst = nullptr;
    engine::UIText* textTopaz = nullptr;
    engine::UIText* textEmerald = nullptr;
    engine::UIText* textSapphire = nullptr;
    engine::UIText* textRuby = nullptr;
    engine::UIText* textDiamond = nullptr;
    engine::SceneObject* attentionPannel = nullptr;
    engine::UIText* textSeed = nullptr;
    engine::SceneObject* timeUI = nullptr;
    engine::UIImage* timeMeter = nullptr;
    engine::SceneObject* guideStart = nullptr;     // a UI text and a UI image among its children
    engine::SceneObject* buttonUpgrade = nullptr;  // carries the UI image the result dims
    GameData* gameData = nullptr;
    SoundControl* soundControl = nullptr;
    Menu* menuScript = nullptr;
    engine::UIText* textSpeed = nullptr;
    engine::UIText* textScore = nullptr;
    engine::UIText* textTimeCount = nullptr;

    void Start() override;
    void Update() override;

    // The play tap (a tap on the wheel): starts a run when idle, jumps while running.
    void HamsterJump();
    void RungameStart();
    engine::Task RungameStartText();
    void ObstacleGenerate();
    void ItemGenerate();
    void Accelerate();
    engine::SequenceHandle HamsterJumpSequence();
    engine::Task EndJump();
    // How much an obstacle's life falls a frame: the speed's whole part.
    int32_t ReduceTime() const { return static_cast<int32_t>(speed); }

    // The seed count shown on screen; it trails the record's seeds and counts up after a run.
    double DisplaySeed() const { return dS; }
    void SetDisplaySeed(double value) { dS = value; }

    std::string ToReadableString(double d) const {
        return game::ToReadableString(d, LevelToSuffix);
    }

    // End of a run and the conversion.
    engine::Task RungameOver();
    void Exchange(int32_t eScore);
    void ResultWindow();
    void TapResultVerified();
    void TapAttentionConfirm();

    // Enough gems for a run: 100 amethysts, 10 topazes, or more than one of a rarer kind.
    bool HasMinimumStock() const;

    // Seconds the result's converted seeds take to count up to their text.
    static constexpr float ResultCountTime = 0.6f;

  private:
    void ShowStartGuide();
    void CallTutorial(void (Tutorial::*step)());
    // The wheel's own tap area: off from the end of a run until its result is confirmed.
    engine::CircleCollider2D* WheelCollider() const;
};

}  // namespace game
