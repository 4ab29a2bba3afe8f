#pragma once
// The room controller ("RoomController" in the room scene): the furniture map of the 5 x 5
// floor, its pieces, and the placing, turning, confirming and erasing of pieces.
//
// The floor is the cells x, y = -6..-2 of the room grid; cell (x, y) is map row -x, column -y.
// A map value is 0 for an empty cell, else item number x 10 + facing digit (0 SW, 1 NW, 2 NE,
// 3 SE). Each of the 400 map cells is an integer entry of the store under "furture<row>,<col>";
// the map is read on every opening of the room and written at once when it changes (all of it
// on done and at a first start, one cell on an erase).
//
// States, read from the held item (`currentFurniture` of the state record) and `isSetting`:
// Viewing (0, false), Placing (item, false), Setting (item, true), Erasing (-1, false). While
// anything is in hand or being set the menu bar is paused.
//
// The cursor image hovers over the floor cell under the pointer, just above where the piece would
// go (off the floor it follows the pointer). Opened with something in hand, the room first shows it
// on a free cell near the floor's middle, until the pointer moves or is pressed: the pointer is
// still where the shop's or the list's button was.
//
// Bad data never stops the room: a stored cell whose item is not in the catalogue is drawn as
// nothing and treated as empty (one log line each), a held item outside the catalogue is
// dropped, and owned counts are changed only within their list.
//
// Cost: opening reads 400 entries; done writes 400 and flushes once; a frame is a handful of
// look-ups. Lifetime: one per room scene; a reload builds a new one from the store.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/component.h"
#include "platform/iso_grid.h"
#include "platform/math.h"

namespace engine {
class Camera;
class Engine;
class SceneObject;
struct Sprite;
struct Template;
}  // namespace engine

namespace game {

class FurnitureDataBase;
class GameData;
class Menu;
class SoundControl;

class MyRoom : public engine::Behaviour {
  public:
    static constexpr int MapSize = 20;
    using FurnitureMap = std::array<std::array<int32_t, MapSize>, MapSize>;

    int32_t playerType = 0;  // not consulted
    FurnitureMap furnitureMap{};
    engine::Camera* mainCamera = nullptr;  // set by the scene; null reads the pointer directly
    engine::IsoGrid roomGrid;              // set by the scene
    engine::SceneObject* tilemapGround = nullptr;  // the floor picture; not consulted
    GameData* gameData = nullptr;
    SoundControl* soundControl = nullptr;
    std::shared_ptr<const FurnitureDataBase> furnitureDataList;
    const engine::Template* presetFurniture = nullptr;  // set by the scene
    engine::SceneObject* furnitureImage = nullptr;      // the cursor image, or null
    bool isSetting = false;
    engine::SceneObject* furniture = nullptr;  // the piece being set
    engine::Vec3i currentFurniturePos;
    int32_t furnitureNumber = 0;                    // pieces on the map when the room opened
    int32_t furnitureOld = 0;                       // the value the piece being set replaced
    static constexpr int32_t furnitureNumMax = 15;  // no rule compares with it
    Menu* menuScript = nullptr;                     // set by the scene
    // Set by the scene: a held piece first shows off the hamster's cell.
    const engine::SceneObject* hamsterObject = nullptr;
    engine::SceneObject* turnButton = nullptr;
    engine::SceneObject* doneButton = nullptr;
    engine::SceneObject* cancelButton = nullptr;
    engine::SceneObject* eraserButton = nullptr;
    std::array<std::array<std::string, MapSize>, MapSize> Key_FurnitureMap;

    // The floor's cells, both ends included.
    static constexpr int FloorMin = -6;
    static constexpr int FloorMax = -2;
    static constexpr int CursorOrder = 20;
    // A pointer moved this far (world units) from where it was on opening takes the cursor.
    static constexpr float PointerMoveThreshold = 4;
    // On the floor the cursor image hovers this far (world units) over its cell's anchor, so
    // the cell's mark shows under it: a piece in hand, about to be put down there.
    static constexpr float CursorLift = 10;
    static constexpr float DoneDimmedAlpha = 0.3f;
    static constexpr int32_t DoneOpensAt = 10;  // room tutorial step
    static constexpr const char* EraserSprite = "UI/FurnitureEraserButton01";
    static constexpr const char* EraserCancelSprite = "UI/FurnitureEraserCancelButton01";

    void Start() override;
    void Update() override;

    void SetFurnitureFirst();
    void FurnitureInstallationMode();
    void SetFurniture(engine::Vec3i pos);
    void SetFurnitureOverwrite(engine::Vec3i pos, engine::SceneObject& owFurniture);
    void TapTurnButton();
    void TapCancelSetButton();
    void TapDoneSetFurnitureButton();
    void TapEraserButton();
    void FurnitureMapSave();

    static bool IsFloorCell(engine::Vec3i cell);
    // The map value of a floor cell (0 for cells outside the map).
    int32_t CellValue(engine::Vec3i cell) const;
    // The world point under the pointer, through the camera.
    engine::Vec2 PointerWorld() const;
    // The floor cell the cursor image stands on, if there is an image and it is on the floor.
    std::optional<engine::Vec3i> CursorCell() const { return cursorCell_; }
    // Where a held piece first shows on opening: the free cell nearest the floor's middle, not
    // the hamster's (the middle itself when nothing is free).
    engine::Vec3i LandingCell() const;
    // "furture" + row + "," + column.
    static std::string MapKey(int row, int column);

  private:
    // Whether any floor cell of the map has an entry in the store (a first start has none).
    bool MapEverStored() const;
    int32_t& MapAt(engine::Vec3i cell);
    bool IsKnownItem(int32_t item) const;
    // A map cell from the store: an integer, or a whole number stored as text; anything else
    // reads as empty, with one log line.
    int32_t ReadCell(const std::string& key);
    const engine::Sprite* SpriteOf(int32_t item, int facing) const;
    void ShowSprite(engine::SceneObject& piece, const engine::Sprite* sprite);
    void SetSortingOrder(engine::SceneObject& piece);
    void DropCursorImage();
    void RestartStep();
    // Puts the owned count of `item` into the store, to be committed with the map.

    void PlayArrivalPayoff();
    // Moves the cursor image for the pointer at `world` over `cell`.
    void PlaceCursorImage(engine::Vec2 world, engine::Vec3i cell);

    std::optional<engine::Vec3i> cursorCell_;
    bool awaitingPointer_ = false;  // the cursor image waits on its landing cell
    bool landingPending_ = false;   // chosen again once the hamster stands where it starts
    bool sparklePending_ = false;   // a bought piece sparkles where it lands
    engine::Vec2 pointerAtOpen_;
    const engine::Sprite* eraserSprite_ = nullptr;
    const engine::Sprite* eraserCancelSprite_ = nullptr;
};

/// World centre of room floor cell (x, y) in the current scene, for the automation protocol and
/// tests; nothing when the scene has no room.
std::optional<engine::Vec2> RoomCellCentre(engine::Engine& engine, int x, int y);

}  // namespace game
