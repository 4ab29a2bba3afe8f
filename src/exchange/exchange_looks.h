#pragma once
// How the exchange's texts are shown, apart from what they say: the game writes its texts as
// ever, and these behaviours choose how they appear.

#include <array>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {
class SpriteRenderer;
class UIText;
struct Sprite;
}  // namespace engine

namespace game {

class ExchangeGame;

// The speed label is a small HUD label on a pill (the image on this behaviour's object); while a
// started run is held (its text then reads "GameOver" though nothing has ended) both are hidden.
class SpeedLabelLook : public engine::Behaviour {
  public:
    SpeedLabelLook(const ExchangeGame& game, engine::UIText& label) : game_(game), label_(label) {}
    void Update() override;

  private:
    const ExchangeGame& game_;
    engine::UIText& label_;
};

// Shows a three-line result text ("    -1000\n    -35\n    -0") one row a text, a row that took
// nothing ("-0") as a dimmed "0". The source text stays as written, only invisible.
class ResultRowsLook : public engine::Behaviour {
  public:
    ResultRowsLook(engine::UIText& source, std::array<engine::UIText*, 3> rows, engine::Color ink)
        : source_(source), rows_(rows), ink_(ink) {}
    void Update() override;

  private:
    engine::UIText& source_;
    std::array<engine::UIText*, 3> rows_;
    engine::Color ink_;
};

// The wheel at rest shows its own picture; turned from its rest, the same wheel made round and
// opaque (drawn as a copy of its circle, several times cheaper turned than a see-through
// square), with its outline drawn upright over it for a smooth edge. Runs after the game has
// turned the wheel for the frame (added after it on the same object).
class WheelTurningLook : public engine::Behaviour {
  public:
    WheelTurningLook(const ExchangeGame& game, engine::SpriteRenderer& wheel,
                     const engine::Sprite* atRest, const engine::Sprite* turning,
                     engine::SpriteRenderer& edge)
        : game_(game), wheel_(wheel), atRest_(atRest), turning_(turning), edge_(edge) {}
    void Update() override;

  private:
    const ExchangeGame& game_;
    engine::SpriteRenderer& wheel_;
    const engine::Sprite* atRest_;
    const engine::Sprite* turning_;
    engine::SpriteRenderer& edge_;
};

}  // namespace game
