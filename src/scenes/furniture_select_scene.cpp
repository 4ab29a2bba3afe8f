#include "platform/ui.h"
#include "scenes/menu_bar.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"

namespace game {

// Placeholder until the screen is built: a canvas with the scene's name.
void BuildFurnitureSelectScene(engine::Scene& scene) {
    AddGameData(scene);
    AddSoundCtrl(scene);
    engine::SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    scene.CreateObject("Title", &canvas).AddComponent<engine::UIText>("FurnitureSelect", 24);
    AddBanner(scene);
}

}  // namespace game
