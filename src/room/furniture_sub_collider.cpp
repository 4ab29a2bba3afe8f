/*
 * Passes a tap on a standing piece to the room controller, with the cell and the piece to be
 * replaced. Start copies the grid from MyRoom and works out the cell once, so currentPos does not
 * follow later moves.
 */
#include "room/furniture_sub_collider.h"

#include <cassert>

#include "platform/physics.h"
#include "platform/scene_object.h"
#include "room/my_room.h"
#include "state/game_data.h"

namespace game {

void FurnitureSubCollider::Start() {
    gameData = FindComponent<GameData>("GameData");
    myRoomCtrl = FindComponent<MyRoom>("RoomController");
    assert(gameData && myRoomCtrl &&
           "FurnitureSubCollider: the scene needs GameData and the \"RoomController\"");
    mainCamera = myRoomCtrl->mainCamera;
    roomGrid = myRoomCtrl->roomGrid;
    if (isImage) {
        // The hit area goes, and its tap binding with it.
        for (auto* collider : Object().GetComponentsInChildren<engine::Collider2D>(true)) {
            // The search also returns colliders of child objects; only those on this object go.
            if (&collider->Object() == &Object())
                Object().RemoveComponent(*collider);
        }
    }
    currentPos = roomGrid.WorldToCell(Object().Position());
}

void FurnitureSubCollider::TapFurniture() {
    // Both 0, empty hands, and -1, the eraser, stop here.
    if (gameData->currentFurniture < 1)
        return;
    if (engine::SceneObject* piece = Object().Parent())
        myRoomCtrl->SetFurnitureOverwrite(currentPos, *piece);
}

}  // namespace game
