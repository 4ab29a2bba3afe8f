#include "room/my_room.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <system_error>

#include "navigation/menu.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"
#include "room/floor_paths.h"
#include "room/furniture_sub_collider.h"
#include "room/room_payoffs.h"
#include "state/furniture_data.h"
#include "state/game_data.h"
#include "state/sound_control.h"

namespace game {
namespace {

struct LayoutCell {
    int row;
    int column;
    int32_t value;
};

// The room a new player finds: bookshelves in the back and left corners, chests of drawers
// against both walls, stools, plants, and the low table between two cushions. These pieces were
// never bought, so they are not in the owned counts.
constexpr LayoutCell FirstStartLayout[] = {
    {2, 2, 40}, {2, 3, 20}, {2, 4, 13}, {2, 6, 30}, {3, 2, 13}, {3, 4, 50},
    {4, 4, 60}, {4, 5, 53}, {5, 2, 33}, {6, 2, 43}, {6, 5, 22},
};

enum Facing { SW = 0, NW = 1, NE = 2, SE = 3 };

void SetShown(engine::SceneObject* o, bool shown) {
    if (o)
        o->SetActive(shown);
}

}  // namespace

std::string MyRoom::MapKey(int row, int column) {
    return "furture" + std::to_string(row) + "," + std::to_string(column);
}

bool MyRoom::IsFloorCell(engine::Vec3i cell) {
    return cell.x >= FloorMin && cell.x <= FloorMax && cell.y >= FloorMin && cell.y <= FloorMax;
}

int32_t& MyRoom::MapAt(engine::Vec3i cell) {
    assert(IsFloorCell(cell) && "MyRoom: only floor cells are placed on");
    return furnitureMap[static_cast<size_t>(-cell.x)][static_cast<size_t>(-cell.y)];
}

int32_t MyRoom::CellValue(engine::Vec3i cell) const {
    const int row = -cell.x, column = -cell.y;
    if (row < 0 || row >= MapSize || column < 0 || column >= MapSize)
        return 0;
    return furnitureMap[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

bool MyRoom::IsKnownItem(int32_t item) const {
    return item >= 0 && item < furnitureDataList->GetFLNumber();
}

const engine::Sprite* MyRoom::SpriteOf(int32_t item, int facing) const {
    if (!IsKnownItem(item))
        return nullptr;  // an empty catalogue has not even the eraser's row
    const FurnitureData& row = furnitureDataList->GetFurnitureLists()[static_cast<size_t>(item)];
    switch (facing) {
        case SW:
            return row.GetSpriteSW();
        case NW:
            return row.GetSpriteNW();
        case NE:
            return row.GetSpriteNE();
        case SE:
            return row.GetSpriteSE();
        default:
            return nullptr;
    }
}

void MyRoom::ShowSprite(engine::SceneObject& piece, const engine::Sprite* sprite) {
    if (auto* r = piece.GetComponent<engine::SpriteRenderer>())
        r->sprite = sprite;
}

void MyRoom::SetSortingOrder(engine::SceneObject& piece) {
    const engine::Vec3i cell = roomGrid.WorldToCell(piece.Position());
    if (auto* r = piece.GetComponent<engine::SpriteRenderer>())
        r->sortingOrder = -(cell.x + cell.y);
}

engine::Vec2 MyRoom::PointerWorld() const {
    if (mainCamera)
        return mainCamera->ScreenToWorldPoint(mainCamera->PointerScreenPosition());
    return GetEngine().GetInput().PointerWorld();
}

void MyRoom::Start() {
    gameData = FindComponent<GameData>("GameData");
    soundControl = FindComponent<SoundControl>("SoundCtrl");
    assert(gameData && soundControl && "MyRoom: the scene needs GameData and SoundCtrl");
    assert(presetFurniture && "MyRoom: the scene must set the furniture template");
    furnitureDataList = FurnitureDataBase::Load(GetEngine().GetResources());
    engine::Resources& resources = GetEngine().GetResources();
    eraserSprite_ = resources.LoadSprite(EraserSprite);
    eraserCancelSprite_ = resources.LoadSprite(EraserCancelSprite);

    for (int r = 0; r < MapSize; ++r) {
        for (int c = 0; c < MapSize; ++c)
            Key_FurnitureMap[static_cast<size_t>(r)][static_cast<size_t>(c)] = MapKey(r, c);
    }
    SetFurnitureFirst();

    // A held item the catalogue does not know (a changed catalogue, a damaged carry) cannot be
    // drawn or placed: the room opens with nothing in hand.
    const int32_t held = gameData->currentFurniture;
    if (held < -1 || held >= furnitureDataList->GetFLNumber()) {
        Logger().Write("MyRoom: item " + std::to_string(held) +
                       " in hand is not in the catalogue; nothing in hand");
        gameData->currentFurniture = 0;
    }
    if (gameData->currentFurniture != 0)
        FurnitureInstallationMode();
    PlayArrivalPayoff();
    // Before the room tutorial there is nothing to erase, but with something in hand the
    // eraser button is the only way to put it back: the list and the shop's free entry can
    // hand the player a piece or the eraser at any step.
    if (gameData->tutorialRoom <= 1 && gameData->currentFurniture == 0)
        SetShown(eraserButton, false);
}

// A bought piece sparkles where it lands (placed on the first frame, once the hamster stands
// where it starts); an erased one goes in a puff on the cell it stood on.
void MyRoom::PlayArrivalPayoff() {
    GameData::RoomPayoff& payoff = gameData->roomPayoff;
    using Kind = GameData::RoomPayoff::Kind;
    if (payoff.kind == Kind::Erased && IsFloorCell({payoff.x, payoff.y, 0}))
        PuffWhereErased(GetScene(), roomGrid.CellToWorld({payoff.x, payoff.y, 0}));
    sparklePending_ = payoff.kind == Kind::Bought && furnitureImage;
    payoff = {};
}

bool MyRoom::MapEverStored() const {
    const engine::KeyValueStore& store = GetEngine().Store();
    for (int r = -FloorMax; r <= -FloorMin; ++r) {
        for (int c = -FloorMax; c <= -FloorMin; ++c) {
            if (store.HasKey(Key_FurnitureMap[static_cast<size_t>(r)][static_cast<size_t>(c)]))
                return true;
        }
    }
    return false;
}

int32_t MyRoom::ReadCell(const std::string& key) {
    engine::KeyValueStore& store = GetEngine().Store();
    const int32_t value = store.GetInt(key, 0);
    // An entry of the other kind reads as the fallback; two different fallbacks tell it apart.
    if (!store.HasKey(key) || value == store.GetInt(key, 1))
        return value;
    // Only the room writes its cells, as integers; a number stored as text is still that piece,
    // and the next map save writes it back as an integer.
    const std::string text = store.GetString(key, "");
    int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (!text.empty() && error == std::errc() && end == text.data() + text.size())
        return number;
    Logger().Write("MyRoom: " + key + " holds \"" + text +
                   "\", not a number; the cell is left empty");
    return 0;
}

void MyRoom::SetFurnitureFirst() {
    // Written once, for a room that has never been stored: laid out again over a room whose
    // pieces were erased into the owned counts, they would stand there twice.
    const bool firstStart = gameData->tutorialRoom <= 1 && !MapEverStored();
    for (int r = 0; r < MapSize; ++r) {
        for (int c = 0; c < MapSize; ++c) {
            furnitureMap[static_cast<size_t>(r)][static_cast<size_t>(c)] =
                ReadCell(Key_FurnitureMap[static_cast<size_t>(r)][static_cast<size_t>(c)]);
        }
    }
    if (firstStart) {
        for (const LayoutCell& cell : FirstStartLayout)
            furnitureMap[static_cast<size_t>(cell.row)][static_cast<size_t>(cell.column)] =
                cell.value;
        FurnitureMapSave();
    }
    for (int r = 0; r < MapSize; ++r) {
        for (int c = 0; c < MapSize; ++c) {
            int32_t& value = furnitureMap[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (value == 0)
                continue;
            if (value < 0 || !IsKnownItem(value / 10)) {
                Logger().Write(
                    "MyRoom: " + Key_FurnitureMap[static_cast<size_t>(r)][static_cast<size_t>(c)] +
                    " holds " + std::to_string(value) +
                    ", no piece of the catalogue; the cell is left empty");
                value = 0;
                continue;
            }
            // Off the floor a piece would stand on the wall or the menu, and a facing the
            // pieces do not have cannot be drawn: the cell keeps its value (and the save with
            // it) but shows nothing.
            const bool onFloor = IsFloorCell({-r, -c, 0});
            if (!onFloor || value % 10 > SE) {
                Logger().Write(
                    "MyRoom: " + Key_FurnitureMap[static_cast<size_t>(r)][static_cast<size_t>(c)] +
                    " holds " + std::to_string(value) +
                    (onFloor ? ", a facing no piece has" : ", outside the floor") +
                    "; kept in the save, not drawn");
                continue;
            }
            engine::SceneObject& piece =
                GetScene().Instantiate(*presetFurniture, roomGrid.CellToWorld({-r, -c, 0}));
            SetSortingOrder(piece);
            ShowSprite(piece, SpriteOf(value / 10, value % 10));
            if (value >= 10)
                ++furnitureNumber;
        }
    }
}

void MyRoom::FurnitureMapSave() {
    engine::KeyValueStore& store = GetEngine().Store();
    for (int r = 0; r < MapSize; ++r) {
        for (int c = 0; c < MapSize; ++c) {
            store.SetInt(Key_FurnitureMap[static_cast<size_t>(r)][static_cast<size_t>(c)],
                         furnitureMap[static_cast<size_t>(r)][static_cast<size_t>(c)]);
        }
    }
    if (store.Flush())
        Logger().Write("RoomData Saved!");
}

engine::Vec3i MyRoom::LandingCell() const {
    const engine::Vec3i middle{(FloorMin + FloorMax) / 2, (FloorMin + FloorMax) / 2, 0};
    const std::optional<engine::Vec3i> hamsterCell =
        hamsterObject ? std::optional(roomGrid.WorldToCell(hamsterObject->Position()))
                      : std::nullopt;
    const auto isFree = [&](engine::Vec3i c) {
        return IsFloorCell(c) && CellValue(c) == 0 && c != hamsterCell;
    };
    return NearestFreeCell(roomGrid, middle, isFree).value_or(middle);
}

void MyRoom::FurnitureInstallationMode() {
    const engine::Vec3i landing = LandingCell();
    engine::SceneObject& image = GetScene().Instantiate(
        *presetFurniture, roomGrid.CellToWorld(landing) + engine::Vec3{0, CursorLift, 0});
    furnitureImage = &image;
    cursorCell_ = landing;
    awaitingPointer_ = true;
    landingPending_ = true;
    pointerAtOpen_ = PointerWorld();
    if (auto* r = image.GetComponent<engine::SpriteRenderer>())
        r->sortingOrder = CursorOrder;
    if (auto* sub = image.GetComponentInChildren<FurnitureSubCollider>(true))
        sub->isImage = true;
    const int32_t held = gameData->currentFurniture;
    ShowSprite(image, SpriteOf(held == -1 ? 0 : held, SW));
}

void MyRoom::DropCursorImage() {
    if (furnitureImage)
        Destroy(*furnitureImage);
    furnitureImage = nullptr;
    cursorCell_.reset();
}

void MyRoom::PlaceCursorImage(engine::Vec2 world, engine::Vec3i cell) {
    if (!furnitureImage)
        return;
    if (awaitingPointer_ && landingPending_) {
        landingPending_ = false;
        cursorCell_ = LandingCell();
        furnitureImage->SetPosition(roomGrid.CellToWorld(*cursorCell_) +
                                    engine::Vec3{0, CursorLift, 0});
        if (sparklePending_)
            SparkleOnArrival(GetScene(), furnitureImage->Position());
        sparklePending_ = false;
    }
    if (awaitingPointer_) {
        const engine::Input& input = GetEngine().GetInput();
        const float moved = std::hypot(world.x - pointerAtOpen_.x, world.y - pointerAtOpen_.y);
        if (moved <= PointerMoveThreshold && !input.IsDown() && !input.ReleasedThisFrame())
            return;
        awaitingPointer_ = false;
    }
    if (IsFloorCell(cell)) {
        furnitureImage->SetPosition(roomGrid.CellToWorld(cell) + engine::Vec3{0, CursorLift, 0});
        cursorCell_ = cell;
    } else {
        furnitureImage->SetPosition({world.x, world.y, 0});
        cursorCell_.reset();
    }
}

void MyRoom::Update() {
    const engine::Vec2 world = PointerWorld();
    const engine::Vec3i cell = roomGrid.WorldToCell(world);
    const bool released = GetEngine().GetInput().ReleasedThisFrame();
    const bool onFloor = IsFloorCell(cell);

    if (released && onFloor) {
        Logger().Write("currentPos:" + std::to_string(cell.x) + std::to_string(cell.y) +
                       std::to_string(CellValue(cell)));
    }

    if (isSetting) {
        SetShown(turnButton, true);
        SetShown(doneButton, true);
        SetShown(cancelButton, true);
        if (menuScript)
            menuScript->isPaused = true;
    } else {
        SetShown(turnButton, false);
        SetShown(doneButton, false);
        SetShown(cancelButton, false);
        if (menuScript && gameData->currentFurniture == 0)
            menuScript->isPaused = false;
    }

    if (gameData->currentFurniture != 0 && !isSetting) {
        PlaceCursorImage(world, cell);
        if (released && onFloor)
            SetFurniture(cell);
        if (menuScript)
            menuScript->isPaused = true;
    }

    if (eraserButton) {
        if (auto* image = eraserButton->GetComponent<engine::UIImage>())
            image->sprite = gameData->currentFurniture != 0 ? eraserCancelSprite_ : eraserSprite_;
    }
    if (doneButton) {
        if (auto* image = doneButton->GetComponent<engine::UIImage>()) {
            image->color = engine::Color::White(gameData->tutorialRoom <= 8 ? DoneDimmedAlpha : 1);
        }
    }
}

void MyRoom::SetFurniture(engine::Vec3i pos) {
    const int32_t held = gameData->currentFurniture;
    int32_t& value = MapAt(pos);
    if (held == -1) {
        if (value == 0)
            return;
        const int32_t returned = value > 0 ? value / 10 : -1;
        gameData->AddOwned(returned, 1);
        gameData->currentFurniture = 0;
        value = 0;
        engine::KeyValueStore& store = GetEngine().Store();
        store.SetInt(Key_FurnitureMap[static_cast<size_t>(-pos.x)][static_cast<size_t>(-pos.y)], 0);
        gameData->StoreOwnedCount(returned);
        store.Flush();
        gameData->roomPayoff = {GameData::RoomPayoff::Kind::Erased, pos.x, pos.y};
        LoadScene("MyRoom");
        soundControl->SERmRemove();
        return;
    }
    if (held < 1 || value != 0)
        return;

    engine::SceneObject& piece =
        GetScene().Instantiate(*presetFurniture, roomGrid.CellToWorld(pos));
    furniture = &piece;
    SetSortingOrder(piece);
    ShowSprite(piece, SpriteOf(held, SW));
    value = held * 10;
    furnitureOld = 0;
    currentFurniturePos = pos;
    isSetting = true;
    DropCursorImage();
    if (gameData->tutorialRoom == 6)
        gameData->tutorialRoom = 7;
    soundControl->SETap();
}

void MyRoom::SetFurnitureOverwrite(engine::Vec3i pos, engine::SceneObject& owFurniture) {
    if (isSetting)
        return;
    const int32_t held = gameData->currentFurniture;
    if (held < 1 || !IsFloorCell(pos))
        return;
    furniture = &owFurniture;
    currentFurniturePos = pos;
    SetSortingOrder(owFurniture);
    ShowSprite(owFurniture, SpriteOf(held, SW));
    int32_t& value = MapAt(pos);
    furnitureOld = value;
    value = held * 10;
    isSetting = true;
    DropCursorImage();
    soundControl->SERmSet();
}

void MyRoom::TapTurnButton() {
    const int32_t held = gameData->currentFurniture;
    // The button is only shown while a piece is being set.
    if (!isSetting || !furniture || held < 1)
        return;
    int32_t& value = MapAt(currentFurniturePos);
    value = held * 10;
    if (gameData->tutorialRoom == 8)
        gameData->tutorialRoom = 9;

    auto* renderer = furniture->GetComponent<engine::SpriteRenderer>();
    const engine::Sprite* shown = renderer ? renderer->sprite : nullptr;
    // The facing is read back from the sprite shown, so each row's four sprites must differ.
    if (shown == SpriteOf(held, NE)) {
        ShowSprite(*furniture, SpriteOf(held, SE));
        value += SE;
    } else if (shown == SpriteOf(held, SE)) {
        ShowSprite(*furniture, SpriteOf(held, SW));
    } else if (shown == SpriteOf(held, SW)) {
        ShowSprite(*furniture, SpriteOf(held, NW));
        value += NW;
    } else if (shown == SpriteOf(held, NW)) {
        ShowSprite(*furniture, SpriteOf(held, NE));
        value += NE;
    }
    HopOnTurn(GetScene(), *furniture, roomGrid.CellToWorld(currentFurniturePos));
    soundControl->SETap();
}

void MyRoom::TapDoneSetFurnitureButton() {
    if (gameData->tutorialRoom == DoneOpensAt)
        gameData->tutorialRoom = DoneOpensAt + 1;
    if (gameData->tutorialRoom < DoneOpensAt) {
        soundControl->SETapCancel();
        return;
    }
    const int32_t placed = gameData->currentFurniture;
    const int32_t returned = furnitureOld > 0 ? furnitureOld / 10 : -1;
    gameData->AddOwned(placed, -1);
    gameData->AddOwned(returned, 1);
    gameData->currentFurniture = 0;
    isSetting = false;
    if (furniture)
        SettleOnDone(GetScene(), *furniture, roomGrid.CellToWorld(currentFurniturePos));
    // The counts changed with the map travel in the map's own commit: saved apart (the state
    // record saves only at the next scene change), a crash in between would leave a confirmed
    // piece both on the floor and in hand, or an erased one in neither.
    gameData->StoreOwnedCount(placed);
    gameData->StoreOwnedCount(returned);
    FurnitureMapSave();
    soundControl->SERmSet();
}

// Cancelling in the middle of the tutorial's placing steps starts them again from the piece in
// hand.
void MyRoom::RestartStep() {
    if (gameData->tutorialRoom >= 7 && gameData->tutorialRoom <= 10)
        gameData->tutorialRoom = 4;
}

void MyRoom::TapCancelSetButton() {
    RestartStep();
    LoadScene("MyRoom");
    soundControl->SETap();
}

void MyRoom::TapEraserButton() {
    if (gameData->currentFurniture != 0) {
        RestartStep();
        gameData->currentFurniture = 0;
        LoadScene("MyRoom");
        soundControl->SERmRemove();
        return;
    }
    FurnitureInstallationMode();
    gameData->currentFurniture = -1;
    soundControl->SETap();
}

std::optional<engine::Vec2> RoomCellCentre(engine::Engine& engine, int x, int y) {
    engine::Scene* scene = engine.CurrentScene();
    engine::SceneObject* controller = scene ? scene->Find("RoomController") : nullptr;
    MyRoom* room = controller ? controller->GetComponent<MyRoom>() : nullptr;
    if (!room)
        return std::nullopt;
    const engine::Vec3 p = room->roomGrid.CellCenterToWorld({x, y, 0});
    return engine::Vec2{p.x, p.y};
}

}  // namespace game
