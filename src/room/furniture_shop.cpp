/*
 * Runs the shop: builds its tiles, shows the seed balance and sells one piece at a time. A tile
 * calls MoveYNPannel, which locks the list, remembers the piece in currentNum and slides the
 * question in; TapYesButton then buys that piece, or TapNoButton unlocks the list again. The tiles
 * read `selectable` to dim themselves and to ignore taps.
 */
#include "room/furniture_shop.h"

#include <cassert>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "room/furniture_node.h"
#include "state/furniture_data.h"
#include "state/game_data.h"
#include "state/sound_control.h"

namespace game {

void FurnitureShop::Start() {
    gameData = FindComponent<GameData>("GameData");
    soundControl = FindComponent<SoundControl>("SoundCtrl");
    assert(gameData && soundControl && "FurnitureShop: the scene needs GameData and SoundCtrl");
    assert(node && "FurnitureShop: the scene must set the tile template");
    furnitureDataList = FurnitureDataBase::Load(GetEngine().GetResources());
    nodeMax = BuildFurnitureTiles(Object(), *node, *furnitureDataList, true);
}

void FurnitureShop::Update() {
    if (textSeed)
        textSeed->SetText(ToReadableString(gameData->seeds));
}

int32_t FurnitureShop::OwnedCount(int32_t num) const {
    return gameData->OwnedCount(num);
}

int32_t FurnitureShop::Price(int32_t num) const {
    assert(num >= 0 && num < furnitureDataList->GetFLNumber() &&
           "FurnitureShop: only the shop's own tiles ask about a piece");
    return furnitureDataList->GetFurnitureLists()[static_cast<size_t>(num)].GetValue();
}

// Only x tells shown from hidden; y is kept as the scene set it, and z is set to 0.
void FurnitureShop::MovePanelTo(float x) {
    if (!ynPannel)
        return;
    const engine::Vec3 p = ynPannel->Position();
    ynPannel->SetPosition({x, p.y, 0});
}

void FurnitureShop::MoveYNPannel(int32_t num) {
    selectable = false;
    currentNum = num;

    const int32_t price = Price(num);
    std::string question;
    // The limit is tested before the purchase: with 99 owned one more may be bought, which makes
    // 100, and at 100 the last text appears.
    if (OwnedCount(num) <= MaxOwned && gameData->seeds >= price) {
        question = furnitureDataList->GetFurnitureLists()[static_cast<size_t>(num)].GetName() +
                   "を\n" + std::to_string(price) + "タネで\n購入しますか？";
    } else if (OwnedCount(num) <= MaxOwned) {
        question = "所持タネ数が足りません！";
    } else {
        question = "すでに100個持っています。\n100個以上買えません！";
    }
    if (ynPannel) {
        if (auto* text = ynPannel->GetComponentInChildren<engine::UIText>(true))
            text->SetText(question);
    }
    MovePanelTo(PanelShownX);
    soundControl->SETap();
}

// The same panel also carries the two refusal texts, so stock and seeds are tested again here, and
// a failed test closes the panel just as No does.
void FurnitureShop::TapYesButton() {
    if (OwnedCount(currentNum) > MaxOwned) {
        TapNoButton();
    } else if (gameData->seeds >= Price(currentNum)) {
        gameData->currentFurniture = currentNum;
        if (currentNum != 0) {
            if (gameData->tutorialRoom == 2)
                gameData->tutorialRoom = 3;
            gameData->seeds -= Price(currentNum);
            gameData->AddOwned(currentNum, 1);
            gameData->roomPayoff = {GameData::RoomPayoff::Kind::Bought};
            soundControl->SEPurchase();
        }
        LoadScene("MyRoom");
    } else {
        TapNoButton();
    }
    soundControl->SETap();
}

void FurnitureShop::TapNoButton() {
    MovePanelTo(PanelHiddenX);
    selectable = true;
    soundControl->SETap();
}

// Leaving from here turns a tutorialRoom of 2 back to 0, while a purchase moves it on to 3; other
// values are left alone.
void FurnitureShop::TapBackButton() {
    if (gameData->tutorialRoom == 2)
        gameData->tutorialRoom = 0;
    soundControl->SETap();
    LoadScene("MyRoom");
}

}  // namespace game
