#pragma once
// The floor cell a held piece would go to, marked on the floor under it: green on a free cell,
// amber on a piece it would replace, and, with the eraser, red on the piece it would remove (a
// free cell, where the eraser does nothing, stays unmarked). While a piece is being set its
// cell stays marked green. The mark breathes softly so it reads as live.
//
// Sits on its own object with a sprite renderer drawn over the floor and under every piece;
// reads the room controller each frame and changes nothing in it.
//
// Cost: a few look-ups and one sine a frame. Lifetime: one per room scene.

#include <optional>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class MyRoom;

class CellHighlight : public engine::Behaviour {
  public:
    enum class Mark { None, Free, Replace, Remove };

    static constexpr engine::Color FreeColor{0.45f, 0.9f, 0.4f, 1};
    static constexpr engine::Color ReplaceColor{1.0f, 0.78f, 0.3f, 1};
    static constexpr engine::Color RemoveColor{1.0f, 0.38f, 0.35f, 1};
    static constexpr float MinAlpha = 0.7f;
    static constexpr float MaxAlpha = 1.0f;
    static constexpr float BreathSeconds = 1.2f;

    explicit CellHighlight(MyRoom& room) : room_(room) {}
    void Start() override;
    void Update() override;

    // The mark for the room as it is now, and the cell it goes on.
    Mark CurrentMark() const { return mark_; }
    std::optional<engine::Vec3i> MarkedCell() const { return cell_; }

  private:
    MyRoom& room_;
    engine::SpriteRenderer* renderer_ = nullptr;
    Mark mark_ = Mark::None;
    std::optional<engine::Vec3i> cell_;
    float time_ = 0;
};

}  // namespace game
