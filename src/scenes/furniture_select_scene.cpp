/*
 * Builds the screen that lists the furniture the player owns. A FurnitureSelect component on the
 * list's content object receives the tile template, the back and shop taps and the hint for an
 * empty list. The content must come before the frame, and the hint after both, so that it draws
 * over them.
 */
#include "platform/ui.h"
#include "room/furniture_select.h"
#include "scenes/furniture_list_ui.h"
#include "scenes/menu_bar.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"

namespace game {

void BuildFurnitureSelectScene(engine::Scene& scene) {
    AddGameData(scene);
    AddSoundCtrl(scene);
    AddBackground(scene, "Sprites/Room/BG_Room");

    engine::SceneObject& canvas = AddCanvas(scene);
    engine::SceneObject& content = AddFurnitureListContent(scene, canvas);
    FurnitureSelect& select = content.AddComponent<FurnitureSelect>();
    // Stored as a pointer, so the template has to stay alive as long as the controller uses it.
    select.node = &AddFurnitureTileTemplate(scene);

    engine::SceneObject& header = AddFurnitureListFrame(scene, canvas, "持っている家具");
    AddPictureButton(scene, header, "BackButton", "UI/Button_Back", {64, 48}, {-140, 0, 0},
                     HM_HANDLER(&select, FurnitureSelect, TapBackButton));

    // No piece left to place: say so, and offer the shop.
    engine::Resources& res = scene.GetEngine().GetResources();
    engine::SceneObject& hint = scene.CreateObject("EmptyHint", &canvas);
    hint.SetLocalPosition({0, 40, 0});
    auto& message =
        scene.CreateObject("Message", &hint)
            .AddComponent<engine::UIText>("並べられる家具がありません。\nショップで買ってみよう！",
                                          18, engine::Color{0.353f, 0.227f, 0.102f, 1});
    message.size = {300, 50};
    engine::SceneObject& shop = scene.CreateObject("ShopButton", &hint);
    // Relative to the hint at y 40, so the button is centred on y -24, below the message.
    shop.SetLocalPosition({0, -64, 0});
    const engine::Vec2 size{180, 56};
    shop.AddComponent<engine::UIImage>(res.LoadSprite("UI/Button_Pink"), size);
    shop.AddComponent<engine::UIButton>(HM_HANDLER(&select, FurnitureSelect, TapShopButton), size);
    auto& label = scene.CreateObject("Label", &shop)
                      .AddComponent<engine::UIText>("ショップへ", 22, engine::Color{1, 1, 1, 1});
    label.size = {size.x, 30};
    label.outline = true;
    // The hint starts inactive, and the controller gets the pointer it needs to switch it on.
    hint.SetActive(false);
    select.emptyHint = &hint;
    AddBanner(scene);
}

}  // namespace game
