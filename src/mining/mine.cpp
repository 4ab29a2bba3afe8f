#include "mining/mine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

#include "navigation/reward_effects.h"
#include "navigation/ui_effects.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/physics.h"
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

// "+" and a whole amount in plain digits (yields are whole numbers).
std::string PlusAmount(double amount) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "+%.0f", amount);
    return buffer;
}

}  // namespace

void Mine::Start() {
    gameData = FindComponent<GameData>("GameData");
    soundControl = FindComponent<SoundControl>("SoundCtrl");
    assert(gameData && soundControl && "Mine: the scene needs \"GameData\" and \"SoundCtrl\"");
}

void Mine::TapMine() {
    miningProgress -= miningSpeed;
    const float p = miningProgress;
    const float theta = Rand().RangeFloat(0, TwoPi);
    const float r1 = Rand().RangeFloat(0, 1);
    const float r2 = Rand().RangeFloat(0, 1);
    const engine::Vec3 centre = Object().Position();
    const engine::Vec3 at{centre.x + r1 * SpawnRadius * p * std::cos(theta),
                          centre.y + r2 * SpawnRadius * p * std::sin(theta), 0};

    GetScene().Instantiate(*debri, at);
    soundControl->SEMining();
    digSustain = DigSustainFull;
    mineHam->SetBool("isDig", true);

    engine::SceneObject& pop = GetScene().Instantiate(*popEffect, at);
    pop.SetParent(canvas, false);
    auto* text = pop.GetComponent<engine::UIText>();

    GameData& d = *gameData;
    double shownYield;
    engine::Color colour;
    if (d.upgrade >= 16) {
        shownYield = d.increaseRuby, colour = ColRb;
    } else if (d.upgrade >= 12) {
        shownYield = d.increaseSapphire, colour = ColSp;
    } else if (d.upgrade >= 8) {
        shownYield = d.increaseEmerald, colour = ColEm;
    } else if (d.upgrade >= 4) {
        shownYield = d.increaseTopaz, colour = ColTp;
    } else {
        shownYield = d.increaseAmethyst, colour = ColAm;
    }

    if (p <= BreakAt) {
        d.amethyst += d.increaseAmethyst * DestroyBonus;
        d.topaz += d.increaseTopaz * DestroyBonus;
        d.emerald += d.increaseEmerald * DestroyBonus;
        d.sapphire += d.increaseSapphire * DestroyBonus;
        d.ruby += d.increaseRuby * DestroyBonus;
        d.diamond += d.increaseDiamond * DestroyBonus;
        miningProgress = 1.0f;
        StartSequence("MiningDestroyAction", MiningDestroyAction());
        text->fontSize = BreakPopSize;
        text->SetText(PlusAmount(shownYield * DestroyBonus));
    } else {
        d.amethyst += d.increaseAmethyst;
        d.topaz += d.increaseTopaz;
        d.emerald += d.increaseEmerald;
        d.sapphire += d.increaseSapphire;
        d.ruby += d.increaseRuby;
        d.diamond += d.increaseDiamond;
        const engine::Vec2 touch =
            mainCamera->ScreenToWorldPoint(mainCamera->PointerScreenPosition());
        GetScene().Instantiate(*miningEffect, {touch.x, touch.y, 0});
        text->fontSize = OrdinaryPopSize;
        text->SetText(PlusAmount(shownYield));
    }

    text->color = colour;
    GetScene().Tweens().Play(engine::Tween::ShakeScale(pop, 0.7f, 1.0f, 10, 90, true));
    ShakeSequence();
    if (d.tutorial == 0) {
        if (auto* tutorial = FindComponent<Tutorial>("GameData"))
            tutorial->Tutorial_1miningEnd();
    }
}

engine::SequenceHandle Mine::ShakeSequence() {
    engine::SceneObject& self = Object();
    // A punch still under way from the last tap is finished first: it puts the rock back to
    // the rest values it started from, and the new wear must not be overwritten by them.
    GetScene().Tweens().Kill(self, true);
    self.SetLocalScale({miningProgress, miningProgress, 1});
    KeepTapAreaOnTheRock();
    engine::SequenceHandle shake = GetScene().Tweens().Sequence(self);
    shake.Append(engine::Tween::PunchPosition(self, {1.5f, 1.5f, 0}, 0.1f, 10, 1, false))
        .Join(engine::Tween::PunchScale(self, {0.1f, 0.1f, 0}, 0.1f, 10, 1));
    return shake;
}

void Mine::KeepTapAreaOnTheRock() {
    // The picture shrinks towards its foot (its scale anchor), the tap area about the rock's
    // centre. The area is moved halfway down and widened by as much, so that it covers the
    // whole picture and still the rock's centre, where a player keeps tapping.
    const auto* sprite = Object().GetComponent<engine::SpriteRenderer>();
    auto* tap = Object().GetComponent<engine::CircleCollider2D>();
    if (!sprite || !tap || !(miningProgress > 0))
        return;
    if (!(tapRadius_ > 0))
        tapRadius_ = tap->radius;
    const engine::Vec2 foot = sprite->scaleAnchor;
    const float half = (1 - miningProgress) / miningProgress / 2;  // in unscaled units
    tap->offset = {foot.x * half, foot.y * half};
    tap->radius = tapRadius_ + std::hypot(foot.x, foot.y) * half;
}

void Mine::CelebrateBreak() {
    if (mainCamera) {
        if (auto* shake = mainCamera->Object().GetComponent<ViewShake>())
            shake->Shake();
    }
    if (!canvas)
        return;
    const GameData& d = *gameData;
    struct Kind {
        double yield;
        engine::UIText* total;
        const char* gem;
    };
    const Kind kinds[] = {{d.increaseAmethyst, textAmethyst, "Sprites/Gems/Amethyst"},
                          {d.increaseTopaz, textTopaz, "Sprites/Gems/Topaz"},
                          {d.increaseEmerald, textEmerald, "Sprites/Gems/Emerald"},
                          {d.increaseSapphire, textSapphire, "Sprites/Gems/Sapphire"},
                          {d.increaseRuby, textRuby, "Sprites/Gems/Ruby"},
                          {d.increaseDiamond, textDiamond, "Sprites/Gems/Diamond"}};
    int paid = 0;
    for (const Kind& k : kinds)
        paid += k.yield > 0 && k.total;
    // About the same burst however many kinds pay.
    const int each =
        std::clamp(FlyingGemsInAll / std::max(paid, 1), FlyingGemsPerKindMin, FlyingGemsPerKindMax);
    const engine::Vec3 from = Object().Position();
    int first = 0;
    for (const Kind& k : kinds) {
        if (!(k.yield > 0) || !k.total)
            continue;
        // The counter's gem icon, beside its amount.
        engine::SceneObject& amount = k.total->Object();
        const engine::SceneObject* icon =
            amount.Parent() ? amount.Parent()->FindDescendant("Icon") : nullptr;
        const engine::Vec3 to = icon ? icon->Position() : amount.Position();
        FlyGemsToCounter(GetScene(), *canvas, from, to,
                         GetEngine().GetResources().LoadSprite(k.gem), FlyingGemSize, each, first,
                         paid * each, amount.GetComponent<BumpOnChange>());
        first += each;
    }
}

engine::Task Mine::MiningDestroyAction() {
    if (auto* sprite = Object().GetComponent<engine::SpriteRenderer>())
        sprite->enabled = false;
    // Not under the rock: the minigame hides the rock, and the burst would stand frozen until
    // the round is over.
    GetScene().Instantiate(*brokenEffect, Object().Position());
    CelebrateBreak();
    soundControl->SEBreak();
    Object().SetPosition(HomePosition);
    co_await engine::Wait(0.5);
    if (auto* sprite = Object().GetComponent<engine::SpriteRenderer>()) {
        sprite->enabled = true;
        // The new rock settles on the floor with a puff at its foot.
        const engine::Vec3 at = Object().Position();
        SoftPuff(GetScene(), {at.x + sprite->scaleAnchor.x, at.y + sprite->scaleAnchor.y, 0});
    }
}

void Mine::Update() {
    const GameData& d = *gameData;
    engine::UIText* const texts[] = {textAmethyst, textTopaz, textEmerald,
                                     textSapphire, textRuby,  textDiamond};
    const double totals[] = {d.amethyst, d.topaz, d.emerald, d.sapphire, d.ruby, d.diamond};
    for (size_t i = 0; i < shownTotals_.size(); ++i) {
        if (totals[i] == shownTotals_[i])
            continue;
        shownTotals_[i] = totals[i];
        texts[i]->SetText(ToReadableString(totals[i]));
    }
    if (digSustain <= 0) {
        mineHam->SetBool("isDig", false);
    } else {
        --digSustain;
    }
}

}  // namespace game
