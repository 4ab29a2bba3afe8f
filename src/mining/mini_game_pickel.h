#pragma once
// The minigame pickaxe's sensor. Its trigger collider hangs above the turning minigame rock;
// every piece ("Debri_m") it starts to touch is knocked off: counted in `contact`, replaced by
// a minigame fragment that flies away, removed from the rock, and the remove sound plays.
// MiniGameRock drops the pickaxe, clears `contact` at the start of each drop and reads it to
// tell a hit from a miss.
//
// Lifetime: that of the scene. Contacts are handed over after the physics step, so removing
// the piece here is safe.

#include <cstdint>

#include "platform/component.h"

namespace engine {
struct Template;
}

namespace game {

class SoundControl;

class MiniGamePickel : public engine::Behaviour {
  public:
    const engine::Template* debri = nullptr;  // the fragment template, for knocked-off pieces
    int32_t contact = 0;                      // pieces touched since the drop began
    SoundControl* soundControl = nullptr;

    static constexpr const char* PieceTag = "Debri_m";
    static constexpr float FragmentOffset = 25;  // world units from the piece's centre

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
