/*
 * Takes a snapshot of the running scene's record as one JSON object. The record is looked up
 * afresh on each call, since a scene change replaces it, and no pointer is kept.
 */
#include "state/state_json.h"

#include "state/game_data.h"

namespace game {

nlohmann::json StateJson(engine::Engine& engine) {
    engine::Scene* scene = engine.CurrentScene();
    engine::SceneObject* o = scene ? scene->Find("GameData") : nullptr;
    const GameData* d = o ? o->GetComponent<GameData>() : nullptr;
    // Also reached without a current scene or a "GameData" object; nullptr converts to a JSON
    // null.
    if (!d)
        return nullptr;
    // The library turns a braced list into an object only when each element is a pair starting
    // with a string. The two numbers of hamsterPos therefore become an array, while the outer list
    // becomes the object.
    return {{"loaded", d->loaded},
            {"clickCount", d->clickCount},
            {"amethyst", d->amethyst},
            {"topaz", d->topaz},
            {"emerald", d->emerald},
            {"sapphire", d->sapphire},
            {"ruby", d->ruby},
            {"diamond", d->diamond},
            {"seeds", d->seeds},
            {"currentFurniture", d->currentFurniture},
            {"level", d->level},
            {"upgrade", d->upgrade},
            {"tutorial", d->tutorial},
            {"tutorialRoom", d->tutorialRoom},
            {"accumulationSeed", d->accumulationSeed},
            {"increaseAmethyst", d->increaseAmethyst},
            {"increaseTopaz", d->increaseTopaz},
            {"increaseEmerald", d->increaseEmerald},
            {"increaseSapphire", d->increaseSapphire},
            {"increaseRuby", d->increaseRuby},
            {"increaseDiamond", d->increaseDiamond},
            {"hamsterPos", {(*d->hamsterPos)[0], (*d->hamsterPos)[1]}},
            {"furnitureNum", d->furnitureNum},
            {"requiredSeed", d->requiredSeed}};
}

}  // namespace game
