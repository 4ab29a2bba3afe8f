#pragma once
// The scene's camera: maps window pixels to world points through the engine's view.

#include "platform/component.h"
#include "platform/input.h"

namespace engine {

class Camera : public Component {
  public:
    // World point under the window pixel `screen`.
    Vec2 ScreenToWorldPoint(Vec2 screen) const;
    // The primary pointer's window pixel.
    Vec2 PointerScreenPosition() const;
};

}  // namespace engine
