/*
 * Moves before checking life, so the default 60 frames lift the text 120 units.
 */
#include "mining/pop.h"

#include "platform/scene_object.h"

namespace game {

void Pop::Update() {
    --life;
    Object().Translate({0, RiseUnits, 0});
    if (life <= 0)
        Destroy(Object());
}

}  // namespace game
