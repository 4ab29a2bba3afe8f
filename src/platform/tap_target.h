#pragma once
// Finding the control a handler is bound to, as tests, benchmarks and the automation protocol
// drive the game: by the handler's name ("Menu.TapShop"), where a player would tap.

#include <optional>
#include <string_view>

#include "platform/math.h"

namespace engine {

class Collider2D;
class Scene;
class SceneObject;

/// The first collider of `object` whose tap handler is bound, live or not, or null.
Collider2D* HitAreaOf(const SceneObject& object);

/// Where a tap reaches the control bound to handler `name`: the centre of an active UI button
/// bound to it, or the centre (offset included) of a world hit area bound to it, whichever
/// comes first in scene order. Nothing when no active object holds one. Cost: a walk of the
/// active objects.
std::optional<Vec2> FindTapTarget(const Scene& scene, std::string_view name);

}  // namespace engine
