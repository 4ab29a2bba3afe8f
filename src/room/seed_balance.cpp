/*
 * Writes the seed count into the text, first from Start itself; if Start finds no GameData, the
 * text stays untouched.
 */
#include "room/seed_balance.h"

#include "platform/ui.h"
#include "room/furniture_shop.h"
#include "state/game_data.h"
#include "state/readable_number.h"

namespace game {

void SeedBalance::Start() {
    gameData_ = FindComponent<GameData>("GameData");
    Update();
}

void SeedBalance::Update() {
    if (gameData_)
        text_.SetText(ToReadableString(gameData_->seeds, FurnitureShop::LevelToSuffix));
}

}  // namespace game
