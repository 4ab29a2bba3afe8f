/*
 * Start hashes the object's id once into a direction, speed and spin, and Update then carries the
 * splinter along that path under gravity. The fade scales the alpha read in Start, so an alpha set
 * on the sprite later is overwritten.
 */
#include "mining/splinter.h"

#include <cmath>

#include "platform/scene_object.h"
#include "platform/sprite_renderer.h"

namespace game {
namespace {

// A well-mixed 32-bit value from a small integer (the object's registry slot), so neighbouring
// slots give unrelated directions.
uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Uses the low 16 bits only; both 0 and 1 can come out.
float Unit(uint32_t bits) {
    return static_cast<float>(bits & 0xffffU) / 65535.0f;
}

}  // namespace

void Splinter::Start() {
    // The generation is mixed in so that a reused slot gives a new flight.
    const uint32_t h = Mix(Object().Id().index * 2654435761U + Object().Id().generation);
    // Unit 0 gives 20 degrees, 0.5 straight up, 1 gives 160.
    const float angle = engine::DegToRad(90 + SpreadDegrees * (2 * Unit(h) - 1));
    const float speed = SpeedMin + SpeedRange * Unit(h >> 16);
    velocity_ = {speed * std::cos(angle), speed * std::sin(angle)};
    spin_ = (h & 1U) ? SpinPerFrame : -SpinPerFrame;
    if (auto* sprite = Object().GetComponentInChildren<engine::SpriteRenderer>())
        startAlpha_ = sprite->color.a;
}

void Splinter::Update() {
    ++age_;
    velocity_.y -= Gravity;
    const engine::Vec3 p = Object().Position();
    Object().SetPosition({p.x + velocity_.x, p.y + velocity_.y, p.z});
    Object().Rotate(spin_);
    if (auto* sprite = Object().GetComponentInChildren<engine::SpriteRenderer>()) {
        // At age 18 of 36 half the starting alpha is left.
        const float left = 1 - static_cast<float>(age_) / static_cast<float>(LifeFrames);
        sprite->color.a = startAlpha_ * (left > 0 ? left : 0);
    }
    if (age_ >= LifeFrames)
        Destroy(Object());
}

}  // namespace game
