#pragma once
// The game's scenes, registered by name with their builders.

#include <optional>
#include <string>

#include "platform/engine.h"
#include "platform/math.h"

namespace game {

inline constexpr const char* kFirstScene = "StartUp";

// Registers "StartUp", "Title", "Mine", "Level", "Exchange", "MyRoom", "FurnitureShop" and
// "FurnitureSelect".
void RegisterGameScenes(engine::Engine& engine);

void BuildStartUpScene(engine::Scene& scene);
void BuildTitleScene(engine::Scene& scene);
void BuildMineScene(engine::Scene& scene);
void BuildLevelScene(engine::Scene& scene);
void BuildExchangeScene(engine::Scene& scene);
void BuildMyRoomScene(engine::Scene& scene);
void BuildFurnitureShopScene(engine::Scene& scene);
void BuildFurnitureSelectScene(engine::Scene& scene);

}  // namespace game
