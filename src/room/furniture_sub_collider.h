#pragma once
// The tap target of a furniture piece in the room: a child of the piece with a diamond hit area
// over the piece's cell, bound to TapFurniture. Tapping a standing piece while holding another
// one puts the held piece in its place.
//
// The cursor image (the copy of the template that follows the pointer) carries one too, marked
// `isImage` by the room before this behaviour's creation step; it then removes its hit area, so
// the cursor can never be tapped.
//
// Lifetime: that of its piece.

#include "platform/component.h"
#include "platform/iso_grid.h"
#include "platform/math.h"

namespace engine {
class Camera;
}

namespace game {

class GameData;
class MyRoom;

class FurnitureSubCollider : public engine::Behaviour {
  public:
    GameData* gameData = nullptr;
    MyRoom* myRoomCtrl = nullptr;          // "RoomController"
    engine::Camera* mainCamera = nullptr;  // copied from the controller; not consulted
    engine::IsoGrid roomGrid;              // copied from the controller
    bool isImage = false;
    engine::Vec3i currentPos;  // the cell this tap target stands in

    void Start() override;
    void TapFurniture();
};

}  // namespace game
