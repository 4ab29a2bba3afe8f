/*
 * Builds the root objects that scene functions share, each made without a parent and returned by
 * reference so that the caller can attach more to it.
 */
#include "scenes/scene_kit.h"

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"
#include "state/game_data.h"
#include "state/sound_control.h"

namespace game {

// The room scene adds its tutorial component to the returned object.
engine::SceneObject& AddGameData(engine::Scene& scene) {
    engine::SceneObject& o = scene.CreateObject("GameData");
    o.AddComponent<GameData>();
    return o;
}

engine::SceneObject& AddSoundCtrl(engine::Scene& scene) {
    engine::SceneObject& o = scene.CreateObject("SoundCtrl");
    o.AddComponent<SoundControl>().LoadClips(scene.GetEngine().GetResources());
    o.AddComponent<engine::AudioSource>(0);
    o.AddComponent<engine::AudioSource>(1);
    return o;
}

// Canvases made later draw over earlier ones, so call this after whatever its children must cover.
engine::SceneObject& AddCanvas(engine::Scene& scene) {
    engine::SceneObject& o = scene.CreateObject("Canvas");
    o.AddComponent<engine::Canvas>();
    return o;
}

engine::SceneObject& AddBackground(engine::Scene& scene, std::string_view spritePath) {
    engine::SceneObject& o = scene.CreateObject("Background");
    // At -100 the picture sorts behind even the room's floor, which is at -3.
    o.AddComponent<engine::SpriteRenderer>(scene.GetEngine().GetResources().LoadSprite(spritePath),
                                           -100);
    return o;
}

}  // namespace game
