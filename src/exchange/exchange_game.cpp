/*
 * Runs a wheel-running mini-game that turns the player's gems into seeds. HamsterJump is the entry
 * point: between runs it starts one, during a run it makes the hamster jump. While isRuning is
 * set, Update turns the wheel, counts the time down and attaches obstacles and items to the wheel.
 * When the time is up, RungameOver ends the run, has Exchange convert the stocks with the score as
 * a bonus, and opens the result window. The wheel's collider stays off from then until
 * TapResultVerified closes that window. The stocks and the tutorial step live in the shared
 * GameData object, which Start must find before the other methods run.
 */
#include "exchange/exchange_game.h"

#include <algorithm>
#include <cmath>

#include "exchange/exchange_hamster.h"
#include "exchange/exchange_obstacle.h"
#include "navigation/menu.h"
#include "navigation/reward_effects.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/number_text.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"
#include "state/game_data.h"
#include "state/sound_control.h"
#include "tutorial/tutorial.h"

namespace game {

using engine::SceneObject;
using engine::Task;
using engine::Tween;
using engine::Vec3;
using engine::Wait;

namespace {

constexpr const char* ItemSpritePath = "Sprites/Exchange/Obstacle_F01";

// On screen and parked positions of the panels and flash texts.
constexpr Vec3 PanelOnScreen{0, -30, 0};
// The panels are hidden by moving them away from PanelOnScreen, not by deactivating them, so
// showing one is a single SetPosition.
constexpr Vec3 ResultWindowParked{1000, 200, 0};
constexpr Vec3 AttentionParked{500, 200, 0};
constexpr float TextParkedX = 500;

// One row of the conversion table: which stock, in what units, at what rate.
struct ConversionRow {
    // Pointers to members let Exchange run one loop over all the gems; stock is read and reduced
    // in GameData, amount receives what the last run took.
    double GameData::*stock;
    double ExchangeGame::*amount;
    double unitFactor;  // the unit at exponent l is unitFactor x 10^l
    // Sets the smallest unit that can be taken: amethyst stops at 10^2, so a stock below 100 is
    // left alone, while topaz goes down to 5 x 10^0 = 5.
    int lowestExponent;
    double seedsNumerator;  // seeds per gem = numerator / denominator
    double seedsDenominator;
};

constexpr int HighestExponent = 10;

// Amethyst and topaz cost several gems per seed and so carry a denominator; the other rows
// multiply. Exchange multiplies before it divides, so no rounded fraction has to be stored as the
// rate.
constexpr ConversionRow ConversionTable[] = {
    {&GameData::amethyst, &ExchangeGame::excAmountAm, 1, 2, 1, ExchangeGame::MinExcAm},
    {&GameData::topaz, &ExchangeGame::excAmountTp, 5, 0, 1, ExchangeGame::MinExcTp},
    {&GameData::emerald, &ExchangeGame::excAmountEm, 1, 0, ExchangeGame::IncExcEm, 1},
    {&GameData::sapphire, &ExchangeGame::excAmountSp, 1, 0, ExchangeGame::IncExcSp, 1},
    {&GameData::ruby, &ExchangeGame::excAmountRb, 1, 0, ExchangeGame::IncExcRb, 1},
    {&GameData::diamond, &ExchangeGame::excAmountDi, 1, 0, ExchangeGame::IncExcDi, 1},
};

double PowerOfTen(int exponent) {
    double p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;  // exact: every power up to 10^22 is a double
    return p;
}

// Accepts a null text, so a scene may leave labels out, and assigns only on a change, since Update
// calls this for every label each frame.
void SetText(engine::UIText* text, const std::string& value) {
    if (text && text->text != value)
        text->text = value;
}

}  // namespace

// One sufficient stock is enough. The amethyst and topaz limits are inclusive, the other four
// exclusive: emeralds exactly at MinExcEm do not count.
bool ExchangeGame::HasMinimumStock() const {
    const GameData& d = *gameData;
    return d.amethyst >= MinExcAm || d.topaz >= MinExcTp || d.emerald > MinExcEm ||
           d.sapphire > MinExcSp || d.ruby > MinExcRb || d.diamond > MinExcDi;
}

void ExchangeGame::CallTutorial(void (Tutorial::*step)()) {
    // The tutorial shares the state record's object; a scene built without it simply has no
    // tutorial to move on.
    if (Tutorial* tutorial = FindComponent<Tutorial>("GameData"))
        (tutorial->*step)();
}

engine::CircleCollider2D* ExchangeGame::WheelCollider() const {
    return Object().GetComponent<engine::CircleCollider2D>();
}

void ExchangeGame::ShowStartGuide() {
    if (!guideStart)
        return;
    guideStart->SetActive(true);
    engine::TweenManager& tweens = GetScene().Tweens();
    if (auto* text = guideStart->GetComponentInChildren<engine::UIText>(true)) {
        tweens.Play(engine::Tween::ShakeScale(text->Object(), 0.5f, 1.0f, 10, 90, true));
    }
    if (auto* image = guideStart->GetComponentInChildren<engine::UIImage>(true)) {
        tweens.Play(engine::Tween::ShakeScale(image->Object(), 0.5f, 0.5f, 10, 90, true));
    }
}

// gameData and soundControl are used later without null checks, so the scene must hold both
// objects; the hamster's script may be absent. The wheel's rotation is stored before any run turns
// it, for RungameOver to restore.
void ExchangeGame::Start() {
    exHam = hamster ? hamster->GetComponent<ExchangeHamster>() : nullptr;
    gameData = FindComponent<GameData>("GameData");
    soundControl = FindComponent<SoundControl>("SoundCtrl");
    wheelDefRot = Object().Rotation();

    if (gameData->tutorial == 9) {
        Tutorial* tutorial = FindComponent<Tutorial>("GameData");
        if (tutorial && tutorial->HasGemsForExchange())
            tutorial->Tutorial_4ExcgameEnd();
    }
    // Reads the tutorial step after the call above, so a step changed there already decides
    // whether the guide shows.
    if (gameData->tutorial >= MainTutorialRunsFrom && HasMinimumStock()) {
        ShowStartGuide();
    } else if (guideStart) {
        guideStart->SetActive(false);
    }
    dS = gameData->seeds;
}

// The labels are refreshed even between runs; everything after the isRuning check belongs to a run
// in progress.
void ExchangeGame::Update() {
    const GameData& d = *gameData;
    SetText(textScore, std::to_string(score));
    SetText(textAmethyst, ToReadableString(d.amethyst));
    SetText(textTopaz, ToReadableString(d.topaz));
    SetText(textEmerald, ToReadableString(d.emerald));
    SetText(textSapphire, ToReadableString(d.sapphire));
    SetText(textRuby, ToReadableString(d.ruby));
    SetText(textDiamond, ToReadableString(d.diamond));
    SetText(textSeed, ToReadableString(DisplaySeed()));

    // The check for an inactive guide keeps the shake from being started again every frame.
    if (d.tutorial == MainTutorialRunsFrom && guideStart && !guideStart->ActiveSelf()) {
        ShowStartGuide();
    }
    if (!isRuning) {
        if (menuScript)
            menuScript->isPaused = false;
        return;
    }
    if (menuScript)
        menuScript->isPaused = true;
    if (d.tutorial == MainTutorialRunsFrom)
        CallTutorial(&Tutorial::Tutorial_5ExcgameEnd);
    // Reads the same object the tutorial step above may have changed, so a new step takes effect
    // within this frame.
    if (gameData->tutorial < MainTutorialRunFree) {
        // Held while the tutorial explains the run: nothing turns, no time passes.
        SetText(textSpeed, "GameOver");
        return;
    }

    // speed is in degrees per frame and timeCount in frames; the clock divides by 60 to show
    // seconds, so 119 frames left reads as 1.
    Object().Rotate(speed);
    timeCount -= 1;
    // A hit late in the run can take the count below zero; the clock stops at 0.
    SetText(textTimeCount, "残り時間:" + std::to_string(std::max(timeCount, 0) / 60));
    if (timeMeter)
        timeMeter->fillAmount = static_cast<float>(timeCount) / static_cast<float>(timeLimit);
    if (timeCount <= 0)
        StartSequence("RungameOver", RungameOver());  // clears isRuning at once

    if (genCoolTime > 0)
        genCoolTime -= 1;
    if (itemGenCoolTime > 0)
        itemGenCoolTime -= 1;
    // What the wheel still turns must be at least a full turn, or a new copy would still be
    // riding when the run ends.
    if (speed * static_cast<float>(timeCount) >= 360.0f) {
        // At 2 degrees per frame, for example, copies stop appearing once fewer than 180 frames
        // remain.
        const float dt = DeltaTime();
        const float base = JumpTime / dt;  // frames in one jump
        if (genCoolTime <= 0) {
            Accelerate();
            ObstacleGenerate();
            // The gap is 1.1 to 1.5 jumps, so a jump can end before the next obstacle is made.
            // With a base of 30 frames it is 33 to 45 frames, and the item then falls due within
            // the first 13 to 25.
            genCoolTime = base + Rand().RangeFloat(JumpTime * 0.1f / dt, 0.5f * base);
            // The item of this interval is due at least two thirds of a jump time before the
            // next obstacle, never on top of it.
            itemGenCoolTime = Rand().RangeFloat(0, genCoolTime - base * (2.0f / 3.0f));
        }
        // The countdown moves in whole steps from a fractional start and stops once it is no
        // longer positive, so it ends between -1 and 0: 1.4, 0.4, -0.6. The -100 then marks the
        // item as made until the next obstacle draws a new time.
        if (itemGenCoolTime >= -1 && itemGenCoolTime <= 0) {
            ItemGenerate();
            itemGenCoolTime = -100;
        }
    }
    SetText(textSpeed, "Speed:" + engine::numtext::FormatGeneral(speed));
}

// Moves the speed up or down by one SpChangeValue, or by k of them when r is above 3, then clamps
// it to LimitSpLow..LimitSpHigh.
void ExchangeGame::Accelerate() {
    const int up = Rand().RangeInt(0, 2);
    const int r = Rand().RangeInt(0, 5);
    float step = SpChangeValue;
    if (r > 3) {
        const int k = Rand().RangeInt(2, 5);
        step = static_cast<float>(k) * SpChangeValue;
    }
    speed = up == 1 ? speed + step : speed - step;
    if (speed < LimitSpLow) {
        speed = LimitSpLow;
    } else if (speed > LimitSpHigh) {
        speed = LimitSpHigh;
    }
}

// The copy becomes a child of the wheel, so the wheel's rotation carries it round. The template
// must have an ExchangeObstacle, which is used unchecked.
void ExchangeGame::ObstacleGenerate() {
    const Vec3 c = Object().Position();
    SceneObject& copy = GetScene().Instantiate(
        *obstacle, {c.x + ObstacleOffset, c.y + ObstacleOffset, 0}, &Object());
    auto* rider = copy.GetComponent<ExchangeObstacle>();
    rider->life = CopyLife;
    rider->isItem = false;
}

// Items are made from the obstacle template too; the isItem flag and the swapped sprite are what
// set them apart.
void ExchangeGame::ItemGenerate() {
    const Vec3 c = Object().Position();
    SceneObject& copy =
        GetScene().Instantiate(*obstacle, {c.x + ItemOffset, c.y + ItemOffset, 0}, &Object());
    auto* rider = copy.GetComponent<ExchangeObstacle>();
    rider->life = CopyLife;
    rider->isItem = true;
    if (auto* sprite = copy.GetComponent<engine::SpriteRenderer>()) {
        sprite->sprite = GetEngine().GetResources().LoadSprite(ItemSpritePath);
    }
}

// Between runs the outcome depends on the tutorial step and the stocks: a refusal sound, a new
// run, or the attention panel. During a run it is a jump, unless the tutorial is holding the run
// as in Update.
void ExchangeGame::HamsterJump() {
    if (!isRuning) {
        if (gameData->tutorial < MainTutorialRunsFrom) {
            soundControl->SETapCancel();
            return;
        }
        if (HasMinimumStock()) {
            RungameStart();
            if (exHam && exHam->animator) {
                exHam->animator->SetBool("isExchange", true);
                exHam->animator->speed = 2;  // stays so after the run
            }
        } else if (attentionPannel) {
            attentionPannel->SetPosition(PanelOnScreen);
        }
        return;
    }
    if (gameData->tutorial >= MainTutorialRunsFrom && gameData->tutorial < MainTutorialRunFree) {
        return;
    }
    if (isJumping)
        return;
    // EndJump, started inside this call, clears isJumping only after its wait, so setting the flag
    // afterwards is not undone.
    HamsterJumpSequence();
    isJumping = true;
    if (exHam && exHam->animator)
        exHam->animator->SetTrigger("Jump");
}

// Does not set speed or the wheel's rotation: RungameOver has already put both back for the next
// run.
void ExchangeGame::RungameStart() {
    if (guideStart)
        guideStart->SetActive(false);
    isRuning = true;
    score = 0;
    timeCount = timeLimit;
    if (timeUI)
        timeUI->SetActive(true);
    // With both counters at zero, the first frame that turns the wheel makes an obstacle and draws
    // a fresh time for the item.
    genCoolTime = 0;
    itemGenCoolTime = 0;
    soundControl->SETap();
    if (gameData->tutorial == MainTutorialRunsFrom)
        CallTutorial(&Tutorial::Tutorial_5ExcgameEnd);
    StartSequence("RungameStartText", RungameStartText());
}

Task ExchangeGame::RungameStartText() {
    engine::TweenManager& tweens = GetScene().Tweens();
    // Borrows the height of the result text, so both flash texts appear on the same line.
    startTextObj->SetPosition({0, resultTextObj->Position().y, 0});
    tweens.Play(engine::Tween::ShakeScale(*startTextObj, 0.3f, 1.0f, 10, 90, true));
    co_await Wait(0.5);
    startTextObj->SetPosition({TextParkedX, resultTextObj->Position().y, 0});
    // A zero-length tween puts the scale back to 1 after the shake, ready for the next start.
    tweens.Play(engine::Tween::ScaleTo(*startTextObj, 1.0f, 0));
}

// The jump's end point is the hamster's present position, so one begun in mid-air would land
// there; the isJumping check in HamsterJump guards against that.
engine::SequenceHandle ExchangeGame::HamsterJumpSequence() {
    engine::SequenceHandle sequence = GetScene().Tweens().Sequence(*hamster);
    Tween jump = Tween::Jump(*hamster, hamster->Position(), JumpPower, 1, JumpTime, false);
    if (jumpCurve)
        jump.SetEase(jumpCurve);
    sequence.Append(std::move(jump));
    soundControl->SEExJump();
    StartSequence("EndJump", EndJump());
    return sequence;
}

Task ExchangeGame::EndJump() {
    // The lock is timed on its own, not by the tween's end.
    co_await Wait(JumpTime);
    isJumping = false;
}

Task ExchangeGame::RungameOver() {
    engine::TweenManager& tweens = GetScene().Tweens();
    // Everything up to the wait happens in the frame the time runs out: Update stops running the
    // game and the wheel's collider goes off until the result window is closed.
    isRuning = false;
    if (auto* collider = WheelCollider())
        collider->enabled = false;
    resultTextObj->SetPosition({0, resultTextObj->Position().y, 0});
    tweens.Play(engine::Tween::ScaleTo(*resultTextObj, 1.2f, 0.4f));
    // The conversion happens now, so leaving the scene during the pause below keeps it.
    excAmountSe = 0;
    Exchange(score);
    // gameData->seeds already includes the gain; only the displayed number climbs to it, over one
    // second.
    tweens.Play(engine::Tween::Value(
        Object(), [this] { return DisplaySeed(); }, [this](double v) { SetDisplaySeed(v); },
        gameData->seeds, 1.0f));
    co_await Wait(1.0);

    if (gameData->tutorial == MainTutorialRunFree)
        CallTutorial(&Tutorial::Tutorial_6ExcgameEnd);
    resultTextObj->SetPosition({TextParkedX, resultTextObj->Position().y, 0});
    tweens.Play(engine::Tween::ScaleTo(*resultTextObj, 1.0f, 0));
    soundControl->SEExResult();
    ResultWindow();
    speed = DefSpeed;
    SetText(textSpeed, "Speed:" + engine::numtext::FormatGeneral(speed));  // the next run's
    Object().SetRotation(wheelDefRot);
    if (exHam && exHam->animator)
        exHam->animator->SetBool("isExchange", false);
}

// Takes from each gem only the largest unit that fits and pays seeds for it. With a score of 25
// the factor is 1.25; 345 diamonds lose 300 and keep 45, paying 300 x IncExcDi x 1.25 seeds. A
// stock of 70 topaz loses one unit of 50 and keeps 20.
void ExchangeGame::Exchange(int32_t eScore) {
    excAmountSe = 0;
    effect = static_cast<float>(eScore) * 0.01f;
    // Cleared first because a gem with too small a stock is never assigned below and must show 0
    // in the result window.
    for (const ConversionRow& row : ConversionTable)
        this->*row.amount = 0;
    const double factor = static_cast<double>(1.0f + effect);

    GameData& d = *gameData;
    for (const ConversionRow& row : ConversionTable) {
        double& stock = d.*row.stock;
        for (int l = HighestExponent; l >= row.lowestExponent; --l) {
            const double unit = row.unitFactor * PowerOfTen(l);
            if (stock < unit)
                continue;
            // At most nine units of the largest size that fits (more only past 10^11), so a
            // run never empties a big stock at once.
            const double taken = std::floor(stock / unit) * unit;
            // stock is a reference into GameData, so the gems are gone and the seeds credited
            // before any result is shown.
            stock -= taken;
            this->*row.amount = taken;
            const double gain = engine::numtext::RoundHalfEven(taken * row.seedsNumerator /
                                                               row.seedsDenominator * factor);
            d.seeds += gain;
            excAmountSe += gain;
            // Without this the smaller units would go on to take the remainder as well.
            break;
        }
    }
}

void ExchangeGame::ResultWindow() {
    if (resultWindowPanel)
        resultWindowPanel->SetPosition(PanelOnScreen);
    SetText(textResultGem1, "    -" + ToReadableString(excAmountAm) + "\n    -" +
                                ToReadableString(excAmountTp) + "\n    -" +
                                ToReadableString(excAmountEm));
    SetText(textResultGem2, "    -" + ToReadableString(excAmountSp) + "\n    -" +
                                ToReadableString(excAmountRb) + "\n    -" +
                                ToReadableString(excAmountDi));
    // effect is the score times 0.01f; rounding removes the float error, so a score of 25 reads as
    // 25%.
    const double percent = engine::numtext::RoundHalfEven(effect * 100.0f);
    const std::string bonus = engine::numtext::FormatGeneral(percent) + "%増量 ";
    const double converted = engine::numtext::RoundHalfEven(excAmountSe);
    SetText(textResultSeed, bonus + ToReadableString(converted));
    if (textResultSeed && converted > 0) {
        // The payoff, looks only: the converted seeds count up to the text above.
        CountText(*textResultSeed, 0, converted, ResultCountTime,
                  [this, bonus](double v) { return bonus + ToReadableString(v); });
        engine::SceneObject& line = textResultSeed->Object();
        SparkleBurst(GetScene(), line.Position(), line.Parent(), {16, SparkleGold, 1.0f});
    }
    if (buttonUpgrade) {
        if (auto* image = buttonUpgrade->GetComponent<engine::UIImage>()) {
            // The level screen's own test for an upgrade.
            const bool canUpgrade = gameData->seeds >= gameData->requiredSeed &&
                                    gameData->upgrade < GameData::kUpgradeMax;
            // Only the button's opacity changes here; a half-transparent button is not disabled by
            // this method.
            image->color = engine::Color::White(canUpgrade ? 1.0f : 0.5f);
        }
    }
}

// Undoes what the end of a run left behind: the window, the time display and the disabled
// collider. The start guide returns only if the remaining gems allow another run.
void ExchangeGame::TapResultVerified() {
    if (resultWindowPanel)
        resultWindowPanel->SetPosition(ResultWindowParked);
    if (timeUI)
        timeUI->SetActive(false);
    if (HasMinimumStock())
        ShowStartGuide();
    if (auto* collider = WheelCollider())
        collider->enabled = true;
    soundControl->SETap();
}

void ExchangeGame::TapAttentionConfirm() {
    if (attentionPannel)
        attentionPannel->SetPosition(AttentionParked);
    soundControl->SETap();
}

}  // namespace game
