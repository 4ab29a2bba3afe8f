#include "platform/ui.h"
#include "scenes/scenes.h"

namespace game {

// Placeholder until the screen is built: a canvas with the scene's name.
void BuildTitleScene(engine::Scene& scene) {
    engine::SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    scene.CreateObject("Title", &canvas).AddComponent<engine::UIText>("Title", 24);
}

}  // namespace game
