/*
 * Tests points against an element's unrotated rectangle, edges included.
 */
#include "platform/ui.h"

#include <cmath>

namespace engine {

Vec2 UIElement::WorldSize() const {
    const Vec3 s = Object().LossyScale();
    // A mirrored object has a negative scale; without the absolute value Contains would match no
    // point.
    return {size.x * std::abs(s.x), size.y * std::abs(s.y)};
}

bool UIElement::Contains(Vec2 world) const {
    const Vec3 c = Object().Position();
    const Vec2 s = WorldSize();
    return std::abs(world.x - c.x) <= s.x * 0.5f && std::abs(world.y - c.y) <= s.y * 0.5f;
}

}  // namespace engine
