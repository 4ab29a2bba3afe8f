/*
 * Dresses a copy once by its flags, then wears its life down by the controller's speed until it
 * removes itself.
 */
#include "exchange/exchange_obstacle.h"

#include "exchange/exchange_game.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"
#include "state/game_data.h"

namespace game {

void ExchangeObstacle::Start() {
    gameData = FindComponent<GameData>("GameData");
    exchangeGame = FindComponent<ExchangeGame>("Wheel");
    // A crash mark needs only exchangeGame, for its ageing; its spEffect stays null.
    if (isCrashEffect)
        return;
    spEffect = Object().ChildCount() > 0 ? &Object().Child(0) : nullptr;
    if (!isItem) {
        if (spEffect)
            spEffect->SetActive(false);
        return;
    }
    // One of the gem kinds the player has reached, each as likely: level 1 shows amethyst and
    // topaz, level 5 all six.
    const int kind = Rand().RangeInt(0, gameData->level + 1);
    if (auto* sprite = Object().GetComponent<engine::SpriteRenderer>()) {
        constexpr engine::Color tints[] = {ColAm, ColTp, ColEm, ColSp, ColRb, ColDi};
        sprite->color = engine::Color::White();
        // A level above 5 can draw a kind past the table; that item stays white.
        if (kind >= 0 && kind < 6)
            sprite->color = tints[kind];
    }
    if (spEffect)
        spEffect->SetActive(true);
}

void ExchangeObstacle::Update() {
    // Only whole degrees count: a life of 360 lasts 120 updates at speed 3, but 180 at 2.67.
    life -= exchangeGame->ReduceTime();
    Object().SetRotation(0);
    if (!exchangeGame->isRuning || life <= 0)
        Destroy(Object());
}

}  // namespace game
