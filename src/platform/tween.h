#pragma once
// Tweens of scene objects (moves, jumps, shakes, punches, scale-to, value tweens, sequences).

#include <cstddef>

#include "platform/object_id.h"

namespace engine {

// One per scene; advanced in the frame's tween phase by the frame time.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    void Advance(float dt);
    size_t Count() const { return 0; }
};

}  // namespace engine
