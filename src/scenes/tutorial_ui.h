#pragma once
// The main tutorial's on-screen parts for each of its three scenes: the message box, the
// markers that bob over the buttons to tap, and the explanation panels (hidden, with their
// buttons disabled until the tutorial enables them). Each builder adds the `Tutorial` behaviour
// to the scene's "GameData" object, after its state record, and puts its UI on a canvas of its
// own added as the last root, so that it draws over the rest of the screen, the menu bar
// included: call it after the scene's other UI and the menu bar.

#include "platform/scene.h"

namespace game {

class Menu;
class Tutorial;

Tutorial& AddMineTutorial(engine::Scene& scene, engine::SceneObject& gameData, const Menu& menu);
Tutorial& AddExchangeTutorial(engine::Scene& scene, engine::SceneObject& gameData,
                              const Menu& menu);
// `upgradeButton`: the level screen's upgrade button, which the upgrade marker points at.
Tutorial& AddLevelTutorial(engine::Scene& scene, engine::SceneObject& gameData,
                           const engine::SceneObject& upgradeButton);

}  // namespace game
