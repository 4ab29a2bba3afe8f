#pragma once
// A splinter of a missed pickaxe stroke: thrown out from where the pickaxe struck, it spins,
// falls and fades, then removes itself. The minigame places, scales and tints it; the way it
// flies comes from its own object id, not from the game's random source, so that a scripted
// round needs no draws for it and three splinters made together still part ways.
//
// Cost: a few multiplications a frame. Lifetime: LifeFrames frames.

#include <cstdint>

#include "platform/component.h"
#include "platform/math.h"

namespace game {

class Splinter : public engine::Behaviour {
  public:
    static constexpr int32_t LifeFrames = 36;
    static constexpr float SpeedMin = 2.5f;  // world units per frame
    static constexpr float SpeedRange = 2.5f;
    static constexpr float Gravity = 0.25f;     // world units per frame, per frame
    static constexpr float SpreadDegrees = 70;  // either side of straight up
    static constexpr float SpinPerFrame = 12;   // degrees

    void Start() override;
    void Update() override;

    engine::Vec2 Velocity() const { return velocity_; }

  private:
    engine::Vec2 velocity_;
    float spin_ = 0;
    int32_t age_ = 0;
    float startAlpha_ = 1;
};

}  // namespace game
