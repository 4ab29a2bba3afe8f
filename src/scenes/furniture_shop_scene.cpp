/*
 * Builds the furniture shop: the shared list and frame, plus a seed balance, a yes/no purchase
 * panel and a tutorial prompt. The FurnitureShop component on the content object is the hub, since
 * the taps are bound to it and it holds pointers to the balance text, the panel and the tile
 * template. It must exist before the helpers that take it by reference. The prompt belongs to
 * RoomTutorial on the game data object instead.
 */
#include "navigation/ui_effects.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "room/furniture_shop.h"
#include "scenes/furniture_list_ui.h"
#include "scenes/menu_bar.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "tutorial/room_tutorial.h"

namespace game {
namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// The yes/no panel waits off screen to the right at its own height.
constexpr float PanelY = 20;

// The icon spans x 80 to 104 and the text box 106 to 170. Left alignment keeps the number next to
// the icon however many digits it has.
void AddBalance(engine::Scene& scene, SceneObject& header, FurnitureShop& shop) {
    engine::Resources& res = scene.GetEngine().GetResources();
    SceneObject& seed = scene.CreateObject("SeedIcon", &header);
    seed.SetLocalPosition({92, 0, 0});
    seed.AddComponent<engine::UIImage>(res.LoadSprite("Sprites/Gems/Seed"), Vec2{24, 24});
    SceneObject& balance = scene.CreateObject("Seeds", &header);
    balance.SetLocalPosition({138, 0, 0});
    auto& text = balance.AddComponent<engine::UIText>("0", 18, engine::kOutlineBrown);
    text.size = {64, 24};
    text.align = engine::TextAlign::Left;
    shop.textSeed = &text;
    balance.AddComponent<BumpOnChange>(text);
}

// Built at the hidden x position, so it is out of view until something moves it. Returned for the
// caller to store in the shop.
SceneObject& AddYesNoPanel(engine::Scene& scene, SceneObject& canvas, FurnitureShop& shop) {
    engine::Resources& res = scene.GetEngine().GetResources();
    SceneObject& panel = scene.CreateObject("YNPannel", &canvas);
    panel.SetLocalPosition({FurnitureShop::PanelHiddenX, PanelY, 0});
    panel.AddComponent<engine::UIPanel>(res.LoadSprite("UI/Panel"), Vec2{300, 220});

    // The question is the panel's first text.
    SceneObject& question = scene.CreateObject("Question", &panel);
    question.SetLocalPosition({0, 30, 0});
    auto& text = question.AddComponent<engine::UIText>("", 17, engine::kOutlineBrown);
    text.size = {260, 110};

    // One row for each button, so both share the same layout code and differ only in sprite,
    // label, side and handler.
    struct Choice {
        const char* name;
        const char* sprite;
        const char* label;
        float x;
        engine::Handler handler;
    };
    const Choice choices[] = {
        {"YesButton", "UI/Button_Small_Green", "はい", -70,
         HM_HANDLER(&shop, FurnitureShop, TapYesButton)},
        {"NoButton", "UI/Button_Small_Pink", "いいえ", 70,
         HM_HANDLER(&shop, FurnitureShop, TapNoButton)},
    };
    // The rows are const, so each handler is copied into the button. At x -70 and 70 with a width
    // of 120, the buttons leave a gap of 20 between them.
    for (const Choice& c : choices) {
        SceneObject& b =
            AddPictureButton(scene, panel, c.name, c.sprite, {120, 50}, {c.x, -62, 0}, c.handler);
        SceneObject& label = scene.CreateObject("Label", &b);
        label.SetLocalPosition({0, 4, 0});
        auto& t = label.AddComponent<engine::UIText>(c.label, 18, engine::Color::White());
        t.size = {110, 30};
        t.outline = true;
    }
    return panel;
}

// The prompt has a canvas of its own, made after the main one so that it draws over the list and
// footer. Its text starts empty, and the box is returned for the tutorial to hold.
SceneObject& AddShopPrompt(engine::Scene& scene) {
    engine::Resources& res = scene.GetEngine().GetResources();
    SceneObject& canvas = scene.CreateObject("TutorialCanvas");
    canvas.AddComponent<engine::Canvas>();
    SceneObject& box = scene.CreateObject("TutorialShopMessage", &canvas);
    box.SetLocalPosition({0, FurnitureListLayout::PromptY, 0});
    box.AddComponent<engine::UIImage>(res.LoadSprite("UI/MessageBox"), Vec2{320, 50});
    SceneObject& text = scene.CreateObject("Text", &box);
    text.SetLocalPosition({0, 4, 0});
    text.AddComponent<engine::UIText>("", 17, engine::kOutlineBrown).size = {300, 40};
    return box;
}

}  // namespace

void BuildFurnitureShopScene(engine::Scene& scene) {
    // Kept because the tutorial component is added to this object further down.
    SceneObject& gameData = AddGameData(scene);
    AddSoundCtrl(scene);
    AddBackground(scene, "Sprites/Room/BG_Room");

    SceneObject& canvas = AddCanvas(scene);
    SceneObject& content = AddFurnitureListContent(scene, canvas);
    FurnitureShop& shop = content.AddComponent<FurnitureShop>();
    shop.node = &AddFurnitureTileTemplate(scene);

    SceneObject& header = AddFurnitureListFrame(scene, canvas, "家具ショップ");
    AddPictureButton(scene, header, "BackButton", "UI/Button_Back", {64, 48}, {-140, 0, 0},
                     HM_HANDLER(&shop, FurnitureShop, TapBackButton));
    AddBalance(scene, header, shop);
    // The veil goes onto the canvas before the panel, so the panel draws over the dimming and not
    // under it.
    ModalVeil& veil = AddModalVeil(scene, canvas);
    shop.ynPannel = &AddYesNoPanel(scene, canvas, shop);
    // Called once while building, with the panel still parked at its hidden position.
    ShowModal(veil, *shop.ynPannel);

    RoomTutorial& tutorial = gameData.AddComponent<RoomTutorial>();
    tutorial.tutorialShopMessage = &AddShopPrompt(scene);
    AddBanner(scene);
}

}  // namespace game
