#pragma once
// The seeds the player holds, shown on a text in the room's short form ("5160", "1.23万"), kept
// up to date every frame (setting the same string again is free).

#include "platform/component.h"

namespace engine {
class UIText;
}  // namespace engine

namespace game {

class GameData;

class SeedBalance : public engine::Behaviour {
  public:
    explicit SeedBalance(engine::UIText& text) : text_(text) {}
    void Start() override;
    void Update() override;

  private:
    engine::UIText& text_;
    GameData* gameData_ = nullptr;
};

}  // namespace game
