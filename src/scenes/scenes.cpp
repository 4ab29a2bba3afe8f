/*
 * Ties each scene name to its builder on the engine; kFirstScene must stay among the names, and a
 * renamed scene must be renamed wherever it is requested.
 */
#include "scenes/scenes.h"

namespace game {

void RegisterGameScenes(engine::Engine& engine) {
    engine.RegisterScene("StartUp", BuildStartUpScene);
    engine.RegisterScene("Title", BuildTitleScene);
    engine.RegisterScene("Mine", BuildMineScene);
    engine.RegisterScene("Level", BuildLevelScene);
    engine.RegisterScene("Exchange", BuildExchangeScene);
    engine.RegisterScene("MyRoom", BuildMyRoomScene);
    engine.RegisterScene("FurnitureShop", BuildFurnitureShopScene);
    engine.RegisterScene("FurnitureSelect", BuildFurnitureSelectScene);
}

}  // namespace game
