#pragma once
// Keeps the room hamster in sight: a piece drawn over it that hides a good part of its picture
// (a tall shelf or a clock on the cell in front) turns see-through until the hamster has moved
// on, fading both ways. Sits on the hamster's object; changes only the pieces' alpha.
//
// Cost: one pass over the scene's objects a frame (the room has a few dozen).

#include "platform/component.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class SeeThroughFurniture : public engine::Behaviour {
  public:
    // The share of the hamster's picture a piece must hide to turn see-through.
    static constexpr float HiddenShare = 0.3f;
    static constexpr float SeeThroughAlpha = 0.45f;
    static constexpr float FadeSeconds = 0.2f;  // from opaque to see-through or back
    static constexpr const char* PieceName = "Furniture";
    int cursorOrder = 0;  // set by the scene: the cursor image, never faded, draws at this order

    void Start() override;
    void Update() override;

  private:
    engine::SpriteRenderer* hamster_ = nullptr;
};

}  // namespace game
