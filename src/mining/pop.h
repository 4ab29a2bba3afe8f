#pragma once
// The rising "+N" text of the mine: a UI text that floats up 2 units a frame and removes itself
// after `life` frames. Its spawner fills in the text, size and colour and parents it to the
// canvas; this behaviour only moves it and takes it away.
//
// Lifetime: from its creation until `life` runs out (one second by default); nothing keeps a
// reference to it.

#include <cstdint>

#include "platform/component.h"

namespace game {

class Pop : public engine::Behaviour {
  public:
    int32_t life = 60;  // frames left

    static constexpr float RiseUnits = 2;  // world units per frame

    void Update() override;
};

}  // namespace game
