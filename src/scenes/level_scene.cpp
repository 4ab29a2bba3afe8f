#include "platform/ui.h"
#include "scenes/menu_bar.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"

namespace game {

// Placeholder until the screen is built: a canvas with the scene's name.
void BuildLevelScene(engine::Scene& scene) {
    AddGameData(scene);
    AddSoundCtrl(scene);
    engine::SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    scene.CreateObject("Title", &canvas).AddComponent<engine::UIText>("Level", 24);
    AddMenuBar(scene, false);
    AddBanner(scene);
}

}  // namespace game
