#pragma once
// The selection list ("FurnitureSelect"): the pieces the player owns and has not placed, one
// tile each with its count. Picking one opens the room with it in hand. The tiles become
// children of this behaviour's own object; tiles of pieces not owned remove themselves.
//
// Lifetime: one per selection scene, rebuilt on every visit.

#include <cstdint>
#include <memory>

#include "platform/component.h"

namespace engine {
struct Template;
}

namespace game {

class FurnitureDataBase;
class GameData;
class SoundControl;

class FurnitureSelect : public engine::Behaviour {
  public:
    const engine::Template* node = nullptr;  // the tile template, set by the scene
    int32_t nodeMax = 0;
    GameData* gameData = nullptr;
    SoundControl* soundControl = nullptr;
    std::shared_ptr<const FurnitureDataBase> furnitureDataList;
    // Shown when no piece is left to place: a word and the way to the shop. Optional.
    engine::SceneObject* emptyHint = nullptr;

    void Start() override;

    void TapBackButton();
    void TapShopButton();
};

}  // namespace game
