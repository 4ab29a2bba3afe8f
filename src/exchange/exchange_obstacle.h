#pragma once
// What rides the exchange wheel: obstacles and gem items (copies of the run controller's
// obstacle template, children of the wheel) and the crash marks left by a hit (copies of the
// hamster's crash template, left where the hit happened). Each loses the wheel's speed, in
// whole degrees, from its life every frame, so a copy lives for one turn of the wheel or a
// little more; it goes when its life runs out or the run ends. It stays upright while the
// wheel turns it.
//
// The creator sets life (and isItem) right after making the copy, before its creation step.

#include <cstdint>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {
class SceneObject;
}

namespace game {

class ExchangeGame;
class GameData;

class ExchangeObstacle : public engine::Behaviour {
  public:
    ExchangeGame* exchangeGame = nullptr;  // "Wheel", found on creation
    int32_t life = 0;
    bool isItem = false;
    bool isCrashEffect = false;               // set on the crash template
    engine::SceneObject* spEffect = nullptr;  // the first child: a sparkle, on items only
    GameData* gameData = nullptr;             // "GameData", found on creation

    // Item tints by gem kind (the item sprite is drawn white for them).
    static constexpr engine::Color ColAm{0.8f, 0.4f, 1.0f, 1.0f};
    static constexpr engine::Color ColTp{1.0f, 0.7f, 0.4f, 1.0f};
    static constexpr engine::Color ColEm{0.3f, 0.9f, 0.5f, 1.0f};
    static constexpr engine::Color ColSp{0.3f, 0.6f, 1.0f, 1.0f};
    static constexpr engine::Color ColRb{1.0f, 0.2f, 0.5f, 1.0f};
    static constexpr engine::Color ColDi{0.5f, 0.9f, 1.0f, 1.0f};

    void Start() override;
    void Update() override;
};

}  // namespace game
