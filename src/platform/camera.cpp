/*
 * Forwards both conversions to the engine's view; the pointer arrives as a world point and is
 * turned back into pixels.
 */
#include "platform/camera.h"

#include "platform/engine.h"

namespace engine {

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const {
    return GetEngine().GetView().ScreenToWorld(screen);
}

Vec2 Camera::PointerScreenPosition() const {
    Engine& engine = GetEngine();
    return engine.GetView().WorldToScreen(engine.GetInput().PointerWorld());
}

}  // namespace engine
