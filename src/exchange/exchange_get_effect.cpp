/*
 * Finds the hamster once, then copies its x and y every frame; with none found, the sparkle stays
 * put.
 */
#include "exchange/exchange_get_effect.h"

#include "platform/scene_object.h"

namespace game {

void ExchangeGetEffect::Start() {
    hamster = Find("Wheel_ham");
}

void ExchangeGetEffect::Update() {
    if (!hamster)
        return;
    const engine::Vec3 p = hamster->Position();
    Object().SetPosition({p.x, p.y + HeightAboveHamster, 0});
}

}  // namespace game
