/*
 * Fills the selection list and handles its two buttons. Start builds a tile for each catalogue
 * row, and the tiles without stock drop out later, in their own Start.
 */
#include "room/furniture_select.h"

#include <cassert>

#include "platform/engine.h"
#include "room/furniture_node.h"
#include "state/furniture_data.h"
#include "state/game_data.h"
#include "state/sound_control.h"

namespace game {

void FurnitureSelect::Start() {
    gameData = FindComponent<GameData>("GameData");
    soundControl = FindComponent<SoundControl>("SoundCtrl");
    assert(gameData && soundControl && "FurnitureSelect: the scene needs GameData and SoundCtrl");
    assert(node && "FurnitureSelect: the scene must set the tile template");
    furnitureDataList = FurnitureDataBase::Load(GetEngine().GetResources());
    nodeMax = BuildFurnitureTiles(Object(), *node, *furnitureDataList, false);
    if (emptyHint) {
        bool any = false;
        // The owned counts are asked directly, since nodeMax also counts rows whose tiles will
        // remove themselves. The search stops at the first owned piece.
        for (int32_t i = 0; i < nodeMax && !any; ++i)
            any = gameData->OwnedCount(i) > 0;
        emptyHint->SetActive(!any);
    }
}

void FurnitureSelect::TapShopButton() {
    LoadScene("FurnitureShop");
    soundControl->SETap();
}

void FurnitureSelect::TapBackButton() {
    LoadScene("MyRoom");
    soundControl->SETap();
}

}  // namespace game
