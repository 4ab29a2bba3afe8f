/*
 * Sets up, moves and ends rock fragments. Start splits on `main`, which a spawner must settle
 * beforehand: mining fragments draw plain or crystal, minigame fragments only get a turn. Update
 * moves both kinds and reads the round flag of MiniGameRock to decide when they go. Tapping a
 * crystal raises that flag through MoveMiniGame, which in turn clears the remaining mining
 * fragments.
 */
#include "mining/debri.h"

#include <cassert>

#include "mining/mini_game_rock.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/sprite_renderer.h"
#include "state/game_data.h"
#include "state/sound_control.h"

namespace game {
namespace {

constexpr const char* PlainSprites[] = {"Sprites/Mine/Rock002_F01", "Sprites/Mine/Rock002_F02",
                                        "Sprites/Mine/Rock002_F03", "Sprites/Mine/Rock002_F04"};
constexpr const char* CrystalSprites[] = {"Sprites/Mine/Rock002T_F02", "Sprites/Mine/Rock002T_F03"};

// Minigame fragments leave the rock upward, at most about 30 degrees off vertical.
constexpr int MinigameTurnMin = 150;
// Update moves a fragment along its own downward axis, so a turn of 180 sends it straight up; the
// whole-degree draws run from 150 to 209.
constexpr int MinigameTurnEnd = 210;  // excluded

}  // namespace

void Debri::Start() {
    gameData = FindComponent<GameData>("GameData");
    spriteRenderer = Object().GetComponent<engine::SpriteRenderer>();
    miniGameScript = FindComponent<MiniGameRock>("Rock003_minigame");
    soundControl = FindComponent<SoundControl>("SoundCtrl");
    rigidB2D = Object().GetComponent<engine::Rigidbody2D>();
    assert(gameData && soundControl && "Debri: the scene needs \"GameData\" and \"SoundCtrl\"");
    assert(miniGameScript && "Debri: the scene needs the minigame rock \"Rock003_minigame\"");

    if (main) {
        Object().SetLocalRotation(static_cast<float>(Rand().RangeInt(0, 360)));
        // Below the threshold minigameSwitch keeps its preset 1 and the fragment stays plain. With
        // minigameD at 10 the draw gives 0 to 9, and only 0 makes a crystal.
        if (gameData->tutorial >= CrystalsFromTutorial)
            minigameSwitch = Rand().RangeInt(0, minigameD);
        if (minigameSwitch != 0) {
            RemoveCollider();
            ShowSprite(PlainSprites[Rand().RangeInt(0, 4)]);
        } else {
            if (rigidB2D)
                rigidB2D->gravityScale /= 3;
            life = CrystalLife;
            ShowSprite(CrystalSprites[Rand().RangeInt(0, 2)]);
            if (engine::SceneObject* glint = Object().FindDescendant(GlintName))
                glint->SetActive(true);
            if (engine::SceneObject* glow = Object().FindDescendant(GlowName))
                glow->SetActive(true);
        }
    } else {
        Object().SetLocalRotation(
            static_cast<float>(Rand().RangeInt(MinigameTurnMin, MinigameTurnEnd)));
        RemoveCollider();
    }
}

void Debri::Update() {
    --life;
    // The upper bound is excluded, hence the + 1: the draw gives 0 to 3, so the move is 3 to 6
    // units.
    const int move = MoveMin + Rand().RangeInt(0, MoveExtra + 1);
    Object().Translate({0, -static_cast<float>(move), 0});
    const bool roundOpen = miniGameScript->minigameRunnig;
    if (life <= 0 || (main && roundOpen) || (!main && !roundOpen))
        Destroy(Object());
}

void Debri::StartMinigame() {
    if (minigameSwitch != 0)
        return;
    soundControl->SETap();
    miniGameScript->MoveMiniGame();
    Destroy(Object());
}

void Debri::RemoveCollider() {
    if (auto* collider = Object().GetComponent<engine::Collider2D>())
        Object().RemoveComponent(*collider);
}

void Debri::ShowSprite(const char* path) {
    if (spriteRenderer)
        spriteRenderer->sprite = GetEngine().GetResources().LoadSprite(path);
}

}  // namespace game
