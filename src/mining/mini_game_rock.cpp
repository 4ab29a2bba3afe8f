/*
 * Plays a round of the rock minigame. MoveMiniGame swaps the mining scene for the round and
 * InitializeMiniGame fills it; Update then turns the rock, runs the clock and picks one of three
 * endings, each of which clears minigameRunnig and starts HideMiniGame to put the mining scene
 * back. Taps arrive separately through DownPickel, whose timed tasks drop the pickaxe and turn a
 * miss into a crack. The flags interval and pickDown and the counter crack tie the two paths
 * together.
 */
#include "mining/mini_game_rock.h"

#include <cassert>
#include <cmath>
#include <string>
#include <vector>

#include "mining/mini_game_pickel.h"
#include "navigation/menu.h"
#include "navigation/reward_effects.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/number_text.h"
#include "platform/particles.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"
#include "state/game_data.h"
#include "state/sound_control.h"
#include "tutorial/tutorial.h"

namespace game {
namespace {

constexpr float TwoPi = 6.2831855f;  // the single-precision 2 pi the draws use
constexpr const char* CrackPictures[] = {
    "Sprites/Mine/Crack_minigame001", "Sprites/Mine/Crack_minigame002",
    "Sprites/Mine/Crack_minigame003", "Sprites/Mine/Crack_minigame004"};
constexpr const char* NoSprite = "None";

void SetX(engine::SceneObject& o, float x) {
    const engine::Vec3 p = o.Position();
    o.SetPosition({x, p.y, p.z});
}

}  // namespace

void MiniGameRock::Start() {
    gameData = FindComponent<GameData>("GameData");
    soundControl = FindComponent<SoundControl>("SoundCtrl");
    assert(gameData && soundControl &&
           "MiniGameRock: the scene needs \"GameData\" and \"SoundCtrl\"");
    assert(pickel && "MiniGameRock: the scene must set the pickaxe (pickel)");
    pickelScript = pickel->GetComponent<MiniGamePickel>();
    ClearCrack();
}

// Both ends of the range count as held. Meanwhile Update returns at once, so the rock neither
// turns nor loses time, and DownPickel ignores taps.
bool MiniGameRock::HeldByTutorial() const {
    return gameData->tutorial >= HoldFrom && gameData->tutorial <= HoldTo;
}

engine::Color MiniGameRock::RockColor(int32_t type) const {
    switch (type) {
        case 0:
            return ColAm;
        case 1:
            return ColTp;
        case 2:
            return ColEm;
        case 3:
            return ColSp;
        case 4:
            return ColRb;
        case 5:
            return ColDi;
        default:
            return ColOb;
    }
}

void MiniGameRock::ClearCrack() {
    if (crackSprite)
        crackSprite->sprite = GetEngine().GetResources().LoadSprite(NoSprite);
}

void MiniGameRock::MoveResultText(float x) {
    const engine::Vec3 p = resultTextObj->Position();
    resultTextObj->SetPosition({x, p.y, 0});
}

void MiniGameRock::MoveMiniGame() {
    SetX(*backpanel, 0);
    pickel->SetPosition({0, pickPosHide.y, 0});
    rock->SetActive(false);
    mineHam->SetActive(false);
    // The round's rock reaches down where the menu bar sits: the bar makes way while it plays.
    menuScript->away = true;
    // Sets minigameRunnig, which Debri::Update watches: mining fragments still falling disappear
    // once the round is open.
    InitializeMiniGame();
    if (gameData->tutorial == HoldFrom) {
        if (auto* tutorial = FindComponent<Tutorial>("GameData"))
            tutorial->Tutorial_2minigameEnd();
    }
}

// With a round already running, a further call leaves its pieces, clock and rock kind alone and
// only draws a new turning speed.
void MiniGameRock::InitializeMiniGame() {
    if (!minigameRunnig) {
        minigameRunnig = true;
        // Update shows the meter again once the opening pause is over, so the last round's reading
        // is not seen during the pause.
        timeMeterObj->SetActive(false);
        Object().SetPosition({0, RockY, 0});
        time = 0;
        // The upper bound is excluded, so the kind runs from 0 to level + 1. At level 1 that is 0
        // to 2; at level 5 it reaches 6, which RockColor answers with its default, ColOb.
        rocktype = Rand().RangeInt(0, gameData->level + 2);
        const engine::Color c = RockColor(rocktype);
        thisSpRndr->color = {c.r, c.g, c.b, 0.9f};
        // Read after the rock has been moved into place, because the pieces are laid out round
        // this point. As children they turn with the rock and count in ChildCount, which is how
        // Update notices a win.
        const engine::Vec3 centre = Object().Position();
        for (int i = 0; i < PieceCount; ++i) {
            const float a = Rand().RangeFloat(0, TwoPi);
            GetScene().Instantiate(
                *debri,
                {centre.x + PieceRadius * std::cos(a), centre.y + PieceRadius * std::sin(a), 0},
                &Object());
        }
        interval = true;
        StartSequence("MinigameInterval", MinigameInterval());
        resultText->fontSize = 20;
        resultText->SetText("破片を取り除こう！");
        MoveResultText(0);
        GetScene()
            .Tweens()
            .Play(engine::Tween::ScaleTo(*resultTextObj, 1.2f, 0.5f))
            .SetEase(engine::Ease::InBounce);
    }
    // SpeedMax is the width added per level, not the top speed: at level 2 the draw reaches up to
    // SpeedMin + 2 * SpeedMax.
    speed = Rand().RangeFloat(SpeedMin, SpeedMin + SpeedMax * static_cast<float>(gameData->level));
}

engine::Task MiniGameRock::MinigameInterval() {
    // For this second the clock stands still and taps are refused while the player reads the
    // instruction. Afterwards the text is parked and given size 50 and scale 1, which ShowResult
    // and the layout in PayOut build on.
    co_await engine::Wait(1.0);
    interval = false;
    MoveResultText(ResultParkX);
    resultText->fontSize = 50;
    resultTextObj->SetLocalScale({1, 1, 1});
}

void MiniGameRock::Update() {
    if (HeldByTutorial())
        return;
    Object().Rotate(direction * speed);
    if (minigameRunnig) {
        const engine::Vec3 p = Object().Position();
        Object().SetPosition({0, p.y, 0});
        if (!interval) {
            timeMeterObj->SetActive(true);
            // Each shown unit lasts ten frames. In the last frame time equals LimitTime, and -1 /
            // 10 truncates to 0, so the display never goes negative.
            const int32_t shown = (LimitTime - 1 - time) / 10;
            ++time;
            timeCount->SetText("残り時間:" + std::to_string(shown));
            timeMeter->fillAmount =
                static_cast<float>(LimitTime - time) / static_cast<float>(LimitTime);
        }
        menuScript->isPaused = true;
        if (time > LimitTime)
            EndTimeUp();
        if (crack >= crackLimit)
            EndLost();
        // Only the permanent children are left once the last piece is gone. The flag is tested
        // again because one of the two endings above may have closed the round in this same frame,
        // and a round must not end twice.
        if (Object().ChildCount() == PermanentChildren && minigameRunnig)
            EndWon();
    }
    // Not an else: an ending above may just have cleared the flag, and the rock is then parked in
    // the same frame, ahead of the cleanup in HideMiniGame.
    if (!minigameRunnig) {
        const engine::Vec3 p = Object().Position();
        Object().SetPosition({ParkX, p.y, 0});
        menuScript->isPaused = false;
    }
}

// The growth takes 0.4 seconds and so finishes within the half second HideMiniGame waits before it
// sets the scale back to 1.
void MiniGameRock::ShowResult(const char* text, float scale) {
    resultText->SetText(text);
    MoveResultText(0);
    GetScene()
        .Tweens()
        .Play(engine::Tween::ScaleTo(*resultTextObj, scale, 0.4f))
        .SetEase(engine::Ease::InBounce);
}

void MiniGameRock::EndTimeUp() {
    GetScene().Instantiate(*brokenEffect, Object().Position());
    minigameRunnig = false;
    // Cleared at once so that the crack test that follows in Update cannot also report a loss.
    crack = 0;
    ShowResult("時間切れ!", 1.5f);
    StartSequence("HideMiniGame", HideMiniGame());
}

// Leaves crack at its limit until HideMiniGame clears it, so DownPickel keeps refusing taps while
// the result is on show.
void MiniGameRock::EndLost() {
    engine::TweenManager& tweens = GetScene().Tweens();
    tweens.Play(engine::Tween::ShakeScale(Object(), 1.0f, 0.5f, 10, 90, true));
    tweens.Play(engine::Tween::ShakePosition(Object(), 0.5f, 1.0f, 10, 90, false, true));
    engine::SceneObject& burst = GetScene().Instantiate(*brokenEffect, Object().Position());
    if (auto* particles = burst.GetComponent<engine::ParticleSystem>())
        particles->SetStartColor(RockColor(rocktype));
    minigameRunnig = false;
    ShowResult("失敗!", 2.0f);
    soundControl->SEMgFault();
    StartSequence("HideMiniGame", HideMiniGame());
}

void MiniGameRock::EndWon() {
    minigameRunnig = false;
    if (gameData->tutorial == 7) {
        if (auto* tutorial = FindComponent<Tutorial>("GameData"))
            tutorial->Tutorial_3minigameEnd();
    }
    PayOut();
    ShowResult("成功!", WonScale);
    soundControl->SEMgSuccess();
    StartSequence("HideMiniGame", HideMiniGame());
}

void MiniGameRock::PayOut() {
    bonusMagnf = Rand().RangeInt(BonusMagnfMin, BonusMagnfMin + BonusMagnfInc * rocktype);
    const double m = bonusMagnf;
    // The bonus starts just above the letters of "成功!" at their full size and rises from
    // there, so it never covers them.
    const float resultTop = resultTextObj->Position().y + resultText->fontSize * WonScale / 2;
    engine::SceneObject& pop =
        GetScene().Instantiate(*popEffect, {0, resultTop + BonusFontSize / 2 + BonusGap, 0});
    pop.SetParent(canvas, false);
    auto* text = pop.GetComponent<engine::UIText>();
    text->fontSize = BonusFontSize;
    text->evenScale = 1;  // as large as laid out above: pulsing, never flattened
    GameData& d = *gameData;
    engine::Color last = ColAm;
    double shown = 0;
    // Adds the amount to its own total and one single gem to the next kind. Text, colour and shown
    // are overwritten by each call, so the calls must go from the lowest kind to the highest for
    // the pop to show the highest one paid. At level 3 amethyst, topaz and emerald are paid,
    // topaz, emerald and sapphire gain one each, and the emerald amount is shown.
    auto pay = [&](double& total, double amount, double& next, engine::Color colour) {
        total += amount;
        text->SetText(BonusText(amount));
        shown = amount;
        last = colour;
        next += 1;
    };
    pay(d.amethyst, d.increaseAmethyst * m, d.topaz, ColAm);
    if (d.level >= 2)
        pay(d.topaz, d.increaseTopaz * m, d.emerald, ColTp);
    if (d.level >= 3)
        pay(d.emerald, d.increaseEmerald * m, d.sapphire, ColEm);
    if (d.level >= 4)
        pay(d.sapphire, d.increaseSapphire * m, d.ruby, ColSp);
    if (d.level >= 5)
        pay(d.ruby, d.increaseRuby * m, d.diamond, ColRb);
    text->color = {last.r, last.g, last.b, 1};
    GetScene().Tweens().Play(engine::Tween::ShakeScale(pop, 1.0f, 1.0f, 10, 90, true));
    // The payoff: the bonus counts up to the text above, and sparkles burst round the result.
    CountText(*text, 0, shown, BonusCountTime, BonusText);
    // The result text still stands parked here; it shows at x 0.
    SparkleBurst(GetScene(), {0, resultTextObj->Position().y, 0}, canvas,
                 {WinSparkles, SparkleGold, WinSparkleSize});
}

std::string MiniGameRock::BonusText(double amount) {
    return "+" + engine::numtext::FormatGeneral(amount);
}

engine::Task MiniGameRock::HideMiniGame() {
    minigameRunnig = false;
    co_await engine::Wait(0.5);
    // Pieces remain after a loss or a timeout. They are gathered before any is destroyed, so the
    // child list is not altered while it is walked by index; the tag spares the permanent
    // children.
    std::vector<engine::SceneObject*> pieces;
    for (size_t i = 0; i < Object().ChildCount(); ++i) {
        if (Object().Child(i).Tag() == MiniGamePickel::PieceTag)
            pieces.push_back(&Object().Child(i));
    }
    for (engine::SceneObject* piece : pieces)
        Destroy(*piece);
    menuScript->isPaused = false;
    menuScript->away = false;
    crack = 0;
    ClearCrack();
    MoveResultText(ResultParkX);
    resultTextObj->SetLocalScale({1, 1, 1});
    Object().SetPosition({ParkX, RockY, 0});
    SetX(*backpanel, ParkX);
    pickel->SetPosition(pickPosHide);
    rock->SetActive(true);
    mineHam->SetActive(true);
    // A break of the mining rock switches its sprite off for a moment, and the round may have
    // hidden the rock just then; without this it could come back invisible.
    if (auto* sprite = rock->GetComponent<engine::SpriteRenderer>())
        sprite->enabled = true;
}

void MiniGameRock::DownPickel() {
    // pickDown keeps drops from overlapping. The moves are relative, so a second drop begun in
    // mid-air would start from the wrong height.
    if (HeldByTutorial() || interval || pickDown || crack >= crackLimit)
        return;
    pickDown = true;
    Logger().Write("タップ");
    PickDownSequence();
    StartSequence("PickelUpCheck", PickelUpCheck());
}

engine::SequenceHandle MiniGameRock::PickDownSequence() {
    // Cleared before the drop starts, so that PickelContactCheck sees only the pieces this drop
    // touches.
    pickelScript->contact = 0;
    engine::SequenceHandle drop = GetScene().Tweens().Sequence(*pickel);
    drop.Append(engine::Tween::MoveYBy(*pickel, -PickDrop, 0.05f))
        .Append(engine::Tween::MoveYBy(*pickel, PickDrop, 0.1f));
    StartSequence("PickelContactCheck", PickelContactCheck());
    return drop;
}

engine::Task MiniGameRock::PickelUpCheck() {
    // The length of the whole drop: 0.05 seconds down and 0.1 back up.
    co_await engine::Wait(0.15);
    pickDown = false;
}

engine::Task MiniGameRock::PickelContactCheck() {
    // Falls after the lowest point at 0.05 seconds, while the pickaxe is on its way back up.
    co_await engine::Wait(0.075);
    if (pickelScript->contact != 0)
        co_return;
    const int32_t before = crack;
    ++crack;
    // The count before this miss picks the picture: the first miss shows index 0, the fourth index
    // 3. Later misses still count but leave the last picture in place.
    if (before >= 0 && before <= 3) {
        GetScene().Tweens().Play(
            engine::Tween::ShakePosition(Object(), 0.25f, 20.0f, 10, 90, false, true));
        crackSprite->sprite = GetEngine().GetResources().LoadSprite(CrackPictures[before]);
    }
    const engine::Vec3 at = pickel->Position();
    const float scaleRanges[3][2] = {{0.2f, 0.5f}, {0.2f, 0.5f}, {0.4f, 0.7f}};
    const engine::Color tint = RockColor(rocktype);
    for (const auto& range : scaleRanges) {
        engine::SceneObject& splinter = GetScene().Instantiate(*efDebri, {at.x, at.y - 60, 0});
        const float s = Rand().RangeFloat(range[0], range[1]);
        splinter.SetLocalScale({s, s, s});
        if (auto* sprite = splinter.GetComponentInChildren<engine::SpriteRenderer>())
            sprite->color = tint;
    }
    soundControl->SEMgMiss();
}

}  // namespace game
