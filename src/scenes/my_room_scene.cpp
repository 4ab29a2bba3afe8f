#include <memory>

#include "navigation/menu.h"
#include "navigation/ui_effects.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"
#include "room/cell_highlight.h"
#include "room/furniture_sub_collider.h"
#include "room/hamster.h"
#include "room/my_room.h"
#include "room/see_through.h"
#include "room/seed_balance.h"
#include "scenes/menu_bar.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "tutorial/room_tutorial.h"

namespace game {
namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// The room sits in the middle of the free part of the view, between the banner (from y 270)
// and the menu bar (up to y -250): the floor's front corner at y -136, the walls' tops at about
// y 153.
constexpr Vec2 RoomOrigin{0, 72};
// Floor, walls and the room's buttons, world units. The buttons stay off the floor, so that a
// tap on one can never also be a release on a floor cell: the setting buttons in the strip under
// the floor's front corner, the eraser in the empty corner above the right wall.
constexpr Vec3 FloorAt{RoomOrigin.x, RoomOrigin.y - 128, 0};
constexpr Vec3 WallsAt{RoomOrigin.x, RoomOrigin.y - 48, 0};
constexpr float SettingButtonsY = -200;
constexpr Vec3 CancelAt{-100, SettingButtonsY, 0};
constexpr Vec3 TurnAt{0, SettingButtonsY, 0};
constexpr Vec3 DoneAt{100, SettingButtonsY, 0};
constexpr Vec3 EraserAt{136, 222, 0};
constexpr Vec2 RoundButton{64, 64};
// Markers point down at what to tap: their tips sit just above it.
constexpr float MarkerAbove = 32 + 24 + 4;
// Over the round buttons under the floor the tip rests on the button's rim, so that the marker,
// bobbing, stays clear of the floor's front cells.
constexpr float SettingMarkerAbove = 40;
constexpr int FloorOrder = -3;
constexpr int LeftWallOrder = -2;
constexpr int RightWallOrder = -1;
// Over the floor and the walls, under every piece (a piece draws at 4 or more).
constexpr int CellHighlightOrder = 0;
// The hamster's tap area over its body (its feet are at its position).
constexpr Vec2 HamsterTapSize{40, 46};
constexpr float HamsterFramesPerSecond = 4;

SceneObject& AddWorldSprite(engine::Scene& scene, const char* name, const char* sprite, Vec3 at,
                            int order) {
    SceneObject& o = scene.CreateObject(name);
    o.SetPosition(at);
    o.AddComponent<engine::SpriteRenderer>(scene.GetEngine().GetResources().LoadSprite(sprite),
                                           order);
    return o;
}

const engine::Template& AddFurnitureTemplate(engine::Scene& scene, const engine::IsoGrid& grid) {
    const Vec2 half{grid.cellSize.x / 2, grid.cellSize.y / 2};
    return scene.AddTemplate("Furniture", [half](SceneObject& root) {
        root.AddComponent<engine::SpriteRenderer>(nullptr, 0);
        SceneObject& target = root.GetScene().CreateObject("TapTarget", &root);
        auto& sub = target.AddComponent<FurnitureSubCollider>();
        // The diamond of the piece's own cell: a tap anywhere on the cell's floor picks the
        // piece, and no tap target reaches into a neighbour's cell.
        auto& area = target.AddComponent<engine::PolygonCollider2D>(
            std::vector<Vec2>{{0, -half.y}, {half.x, 0}, {0, half.y}, {-half.x, 0}});
        area.tapHandler = HM_HANDLER(&sub, FurnitureSubCollider, TapFurniture);
    });
}

std::shared_ptr<engine::AnimatorController> HamsterAnimations(engine::Resources& res) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddInteger(Hamster::AnimeType, Hamster::Standing);
    struct Anim {
        const char* state;
        const char* frames;
        int type;
    };
    const Anim anims[] = {
        {"Standing", "Sprites/Room/Hamster_Stand", Hamster::Standing},
        {"Down", "Sprites/Room/Hamster_WalkDown", Hamster::WalkDown},
        {"Up", "Sprites/Room/Hamster_WalkUp", Hamster::WalkUp},
        {"Right", "Sprites/Room/Hamster_WalkRight", Hamster::WalkRight},
        {"Left", "Sprites/Room/Hamster_WalkLeft", Hamster::WalkLeft},
        {"Broom", "Sprites/Room/Hamster_Broom", Hamster::Broom},
    };
    for (const Anim& a : anims) {
        const std::string base = a.frames;
        const int state =
            c->AddState(a.state, {res.LoadSprite(base + "_F01"), res.LoadSprite(base + "_F02")},
                        HamsterFramesPerSecond);
        c->AddAnyStateTransition(state).WhenInt(Hamster::AnimeType,
                                                engine::AnimatorController::Test::Equals, a.type);
    }
    return c;
}

void AddHamster(engine::Scene& scene, MyRoom& room) {
    engine::Resources& res = scene.GetEngine().GetResources();
    SceneObject& o = scene.CreateObject("Hamster");
    room.hamsterObject = &o;
    o.AddComponent<engine::SpriteRenderer>(res.LoadSprite("Sprites/Room/Hamster_Stand_F01"), 0);
    auto& hamster = o.AddComponent<Hamster>();
    hamster.roomGrid = room.roomGrid;
    hamster.myRoom = &room;
    o.AddComponent<engine::Animator>(HamsterAnimations(res));
    o.AddComponent<SeeThroughFurniture>().cursorOrder = MyRoom::CursorOrder;
    auto& area = o.AddComponent<engine::BoxCollider2D>(HamsterTapSize);
    area.offset = {0, HamsterTapSize.y / 2};
    area.tapHandler = HM_HANDLER(&hamster, Hamster, TapHamster);
}

SceneObject& AddRoundButton(engine::Scene& scene, SceneObject& canvas, const char* name,
                            const char* sprite, Vec3 at, engine::Handler handler) {
    SceneObject& b = scene.CreateObject(name, &canvas);
    b.SetLocalPosition(at);
    b.AddComponent<engine::UIImage>(scene.GetEngine().GetResources().LoadSprite(sprite),
                                    RoundButton);
    b.AddComponent<engine::UIButton>(std::move(handler), RoundButton);
    return b;
}

void AddRoomButtons(engine::Scene& scene, MyRoom& room) {
    SceneObject& canvas = scene.CreateObject("RoomCanvas");
    canvas.AddComponent<engine::Canvas>();
    room.cancelButton = &AddRoundButton(scene, canvas, "CancelButton", "UI/Button_Cancel", CancelAt,
                                        HM_HANDLER(&room, MyRoom, TapCancelSetButton));
    room.turnButton = &AddRoundButton(scene, canvas, "TurnButton", "UI/Button_Turn", TurnAt,
                                      HM_HANDLER(&room, MyRoom, TapTurnButton));
    room.doneButton = &AddRoundButton(scene, canvas, "DoneButton", "UI/Button_Done", DoneAt,
                                      HM_HANDLER(&room, MyRoom, TapDoneSetFurnitureButton));
    room.eraserButton = &AddRoundButton(scene, canvas, "EraserButton", MyRoom::EraserSprite,
                                        EraserAt, HM_HANDLER(&room, MyRoom, TapEraserButton));
    // The seeds in hand, under the banner on the left, clear of the eraser.
    engine::Resources& res = scene.GetEngine().GetResources();
    SceneObject& balance = scene.CreateObject("SeedBalance", &canvas);
    balance.SetLocalPosition({-112, 236, 0});
    balance.AddComponent<engine::UIImage>(res.LoadSprite("UI/Panel"), Vec2{124, 36});
    scene.CreateObject("SeedIcon", &balance)
        .AddComponent<engine::UIImage>(res.LoadSprite("Sprites/Gems/Seed"), Vec2{22, 22})
        .Object()
        .SetLocalPosition({-42, 0, 0});
    SceneObject& amount = scene.CreateObject("Seeds", &balance);
    amount.SetLocalPosition({14, 0, 0});
    auto& text =
        amount.AddComponent<engine::UIText>("0", 17, engine::Color{0.353f, 0.227f, 0.102f, 1});
    text.size = {84, 24};
    text.align = engine::TextAlign::Left;
    amount.AddComponent<SeedBalance>(text);
    amount.AddComponent<BumpOnChange>(text);
    // Shown by the room only while a piece is being set.
    room.cancelButton->SetActive(false);
    room.turnButton->SetActive(false);
    room.doneButton->SetActive(false);
}

// The room tutorial's prompt and markers, on a canvas of their own over everything else, the
// menu bar included.
void AddRoomTutorial(engine::Scene& scene, SceneObject& gameData) {
    engine::Resources& res = scene.GetEngine().GetResources();
    auto& tutorial = gameData.AddComponent<RoomTutorial>();
    SceneObject& canvas = scene.CreateObject("TutorialCanvas");
    canvas.AddComponent<engine::Canvas>();

    SceneObject& box = scene.CreateObject("TutorialRoomMessage", &canvas);
    box.SetLocalPosition({0, RoomTutorial::PromptY, 0});
    box.AddComponent<engine::UIImage>(res.LoadSprite("UI/MessageBox"), Vec2{320, 50});
    SceneObject& text = scene.CreateObject("Text", &box);
    text.SetLocalPosition({0, 4, 0});
    text.AddComponent<engine::UIText>("", 17, engine::kOutlineBrown).size = {300, 40};
    tutorial.tutorialRoomMessage = &box;

    auto marker = [&](const char* name, Vec3 target, float above = MarkerAbove) {
        SceneObject& m = scene.CreateObject(name, &canvas);
        m.SetLocalPosition({target.x, target.y + above, 0});
        m.AddComponent<engine::UIImage>(res.LoadSprite("UI/Marker_Hand"), Vec2{48, 48});
        m.AddComponent<Bobbing>();
        return &m;
    };
    const Vec3 shopButton{MenuBarLayout::ButtonX(2), MenuBarLayout::CentreY, 0};
    const Vec3 selectButton{MenuBarLayout::ButtonX(4), MenuBarLayout::CentreY, 0};
    tutorial.tutorialBuy = marker("TutorialBuy", shopButton);
    tutorial.tutorialSelect = marker("TutorialSelect", selectButton);
    tutorial.tutorialRotate = marker("TutorialRotate", TurnAt, SettingMarkerAbove);
    tutorial.tutorialSet = marker("TutorialSet", DoneAt, SettingMarkerAbove);
}

}  // namespace

void BuildMyRoomScene(engine::Scene& scene) {
    SceneObject& gameData = AddGameData(scene);
    AddSoundCtrl(scene);
    AddBackground(scene, "Sprites/Room/BG_Room");
    SceneObject& floor = AddWorldSprite(scene, "Floor", "Sprites/Room/Floor", FloorAt, FloorOrder);
    AddWorldSprite(scene, "WallLeft", "Sprites/Room/WallLeft", WallsAt, LeftWallOrder);
    AddWorldSprite(scene, "WallRight", "Sprites/Room/WallRight", WallsAt, RightWallOrder);

    SceneObject& cameraObject = scene.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();

    SceneObject& controller = scene.CreateObject("RoomController");
    auto& room = controller.AddComponent<MyRoom>();
    room.mainCamera = &camera;
    room.roomGrid.origin = RoomOrigin;
    room.tilemapGround = &floor;
    room.presetFurniture = &AddFurnitureTemplate(scene, room.roomGrid);

    SceneObject& highlight = AddWorldSprite(scene, "CellHighlight", "Sprites/Room/CellHighlight",
                                            FloorAt, CellHighlightOrder);
    highlight.GetComponent<engine::SpriteRenderer>()->enabled = false;
    highlight.AddComponent<CellHighlight>(room);

    AddHamster(scene, room);
    AddRoomButtons(scene, room);
    room.menuScript = &AddMenuBar(scene, true);
    AddBanner(scene);
    AddRoomTutorial(scene, gameData);
}
}  // namespace game
