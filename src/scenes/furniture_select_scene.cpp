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
    select.node = &AddFurnitureTileTemplate(scene);

    engine::SceneObject& header = AddFurnitureListFrame(scene, canvas, "持っている家具");
    AddPictureButton(scene, header, "BackButton", "UI/Button_Back", {64, 48}, {-140, 0, 0},
                     HM_HANDLER(&select, FurnitureSelect, TapBackButton));
    AddBanner(scene);
}

}  // namespace game
