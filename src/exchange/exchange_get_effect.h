#pragma once
// The pickup sparkle: hangs 32 units over the hamster and follows it through a jump. It plays
// once and then removes itself (the template gives it an effect that does so).

#include "platform/component.h"

namespace engine {
class SceneObject;
}

namespace game {

class ExchangeGetEffect : public engine::Behaviour {
  public:
    static constexpr float HeightAboveHamster = 32;

    engine::SceneObject* hamster = nullptr;  // "Wheel_ham", found on creation

    void Start() override;
    void Update() override;
};

}  // namespace game
