#pragma once
// Building blocks every game scene shares: the state record object, the sound player object,
// the UI canvas and full-screen backgrounds.

#include <string_view>

#include "platform/scene.h"

namespace game {

class GameData;
class SoundControl;

// "GameData" with its state record (a game scene's tutorial goes on the same object).
engine::SceneObject& AddGameData(engine::Scene& scene);
// "SoundCtrl" with the sound player, its sixteen clips and its two channels.
engine::SceneObject& AddSoundCtrl(engine::Scene& scene);
// The UI canvas root, "Canvas".
engine::SceneObject& AddCanvas(engine::Scene& scene);
// A world sprite filling the view behind everything (sorting order -100).
engine::SceneObject& AddBackground(engine::Scene& scene, std::string_view spritePath);

}  // namespace game
