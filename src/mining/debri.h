#pragma once
// A rock fragment: a short-lived sprite that flies off a rock and falls.
//
// Mining fragments (main true) come from every tap on the mining rock and fly off in any
// direction; once the main tutorial is past its first steps, about one in ten is a crystal
// fragment, which falls at a third of the gravity, lives twice as long, glints, and opens the
// rock minigame when tapped. Minigame fragments (main false) are the pieces the pickaxe knocks
// off the minigame rock; they fly upward and vanish when the round is over.
//
// The template carries a sprite renderer, a dynamic Rigidbody2D, a trigger collider bound to
// StartMinigame and an inactive "Glint" child. Every fragment but a crystal loses its collider
// in its creation step, which runs before the collider can take part in anything, so only
// crystals can be tapped. A spawner of a minigame fragment sets main to false right after
// spawning it.
//
// Cost: one random draw a frame per fragment. Lifetime: until `life` frames have passed, or the
// minigame opens (mining fragments) or closes (minigame fragments); nothing keeps a reference.

#include <cstdint>

#include "platform/component.h"

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class GameData;
class MiniGameRock;
class SoundControl;

class Debri : public engine::Behaviour {
  public:
    bool main = true;            // the only field a template presets
    int32_t life = 90;           // frames left; a crystal gets CrystalLife
    int32_t minigameD = 10;      // a mining fragment is a crystal one time in minigameD
    int32_t minigameSwitch = 1;  // 0: crystal fragment
    engine::SpriteRenderer* spriteRenderer = nullptr;
    MiniGameRock* miniGameScript = nullptr;  // on "Rock003_minigame"
    SoundControl* soundControl = nullptr;
    engine::Rigidbody2D* rigidB2D = nullptr;
    GameData* gameData = nullptr;

    static constexpr int32_t CrystalLife = 180;
    // Crystals appear only once the main tutorial has asked for one.
    static constexpr int32_t CrystalsFromTutorial = 3;
    // Own move per frame in the fragment's turned frame: MoveMin plus 0 to MoveExtra units.
    static constexpr int MoveMin = 3;
    static constexpr int MoveExtra = 3;
    static constexpr const char* GlintName = "Glint";
    // A soft glow behind a crystal, shown with the glint, so that a crystal stands out.
    static constexpr const char* GlowName = "Glow";

    void Start() override;
    void Update() override;

    // Tap handler of a crystal fragment's collider: opens the minigame. Does nothing on a
    // plain fragment.
    void StartMinigame();

    bool IsCrystal() const { return minigameSwitch == 0; }

  private:
    void RemoveCollider();
    void ShowSprite(const char* path);
};

}  // namespace game
