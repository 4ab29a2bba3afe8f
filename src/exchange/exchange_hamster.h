#pragma once
// The running hamster, "Wheel_ham": it takes the contacts with what rides the wheel. A gem item
// adds one to the run's score and leaves a pickup sparkle over the hamster; an obstacle costs
// two seconds of the run and leaves a crash mark where it was hit. Either is removed on
// contact. The jump itself is the run controller's tween of this object's position.
//
// Lifetime: one per exchange scene. The templates are the scene's and live as long as it.

#include <cstdint>

#include "platform/component.h"

namespace engine {
class Animator;
class Collider2D;
struct Template;
}  // namespace engine

namespace game {

class ExchangeGame;
class SoundControl;

class ExchangeHamster : public engine::Behaviour {
  public:
    static constexpr const char* ObstructTag = "Obstruct";

    ExchangeGame* exchangeGame = nullptr;         // "Wheel", found on creation
    int32_t penaltyTime = 120;                    // frames a hit takes from the run
    engine::Animator* animator = nullptr;         // its own, taken on creation
    const engine::Template* effect = nullptr;     // set by the scene: the crash mark
    const engine::Template* getEffect = nullptr;  // set by the scene: the pickup sparkle
    SoundControl* soundControl = nullptr;         // "SoundCtrl", found on creation

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
