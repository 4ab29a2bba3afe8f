/*
 * Turns a trigger contact into direct writes on the run controller. The tag filters out other
 * colliders, then the rider's isItem flag picks the branch: score goes up, or timeCount goes down.
 */
#include "exchange/exchange_hamster.h"

#include "exchange/exchange_game.h"
#include "exchange/exchange_obstacle.h"
#include "platform/animator.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "state/sound_control.h"

namespace game {

namespace {
// Worn down by the wheel's speed, not one a frame: at speed 3 it runs 14, 11, 8, 5, 2, -1, gone on
// the fifth update.
constexpr int32_t CrashEffectLife = 14;
}

void ExchangeHamster::Start() {
    exchangeGame = FindComponent<ExchangeGame>("Wheel");
    soundControl = FindComponent<SoundControl>("SoundCtrl");
    animator = Object().GetComponent<engine::Animator>();
}

void ExchangeHamster::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::SceneObject& rider = other.Object();
    if (rider.Tag() != ObstructTag)
        return;
    auto* obstacle = rider.GetComponent<ExchangeObstacle>();
    if (!obstacle)
        return;
    if (obstacle->isItem) {
        exchangeGame->score += 1;
        const engine::Vec3 p = Object().Position();
        if (getEffect)
            Spawn(*getEffect, {p.x, p.y, 0});
        soundControl->SEExGet();
    } else {
        // Not clamped: with 50 frames left, a hit leaves -70.
        exchangeGame->timeCount -= penaltyTime;
        // The mark stays where the obstacle was hit, not on the turning wheel.
        const engine::Vec3 p = rider.Position();
        if (effect) {
            engine::SceneObject& crash = Spawn(*effect, {p.x, p.y, 0});
            if (auto* mark = crash.GetComponent<ExchangeObstacle>())
                mark->life = CrashEffectLife;
        }
        soundControl->SEExHit();
    }
    // Comes last because the branches above still read the rider's flag and position.
    Destroy(rider);
}

}  // namespace game
