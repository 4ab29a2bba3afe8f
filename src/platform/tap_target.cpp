/*
 * Links tap handlers with the scene objects that carry them: one search goes from an object to its
 * bound collider, the other from a handler's name to a point in the world.
 */
#include "platform/tap_target.h"

#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace engine {

Collider2D* HitAreaOf(const SceneObject& object) {
    for (const auto& c : object.Components()) {
        if (c->GetKind() != ComponentKind::Collider || c->IsRemoved())
            continue;
        auto* collider = static_cast<Collider2D*>(c.get());
        if (collider->tapHandler.IsBound())
            return collider;
    }
    return nullptr;
}

std::optional<Vec2> FindTapTarget(const Scene& scene, std::string_view name) {
    std::optional<Vec2> found;
    // The visit cannot be cut short from inside, so later objects return at once and the first
    // match stands.
    scene.ForEachActive([&](SceneObject& o, bool) {
        if (found)
            return;
        if (auto* b = o.GetComponent<UIButton>(); b && b->onTap.Name() == name) {
            const Vec3 p = o.Position();
            found = Vec2{p.x, p.y};
            return;
        }
        for (const auto& c : o.Components()) {
            if (c->GetKind() != ComponentKind::Collider || c->IsRemoved())
                continue;
            const auto* collider = static_cast<const Collider2D*>(c.get());
            if (collider->tapHandler.Name() == name) {
                // The offset is local to the object, so it has to go through the object's
                // transform.
                const Vec3 p = o.TransformPoint({collider->offset.x, collider->offset.y, 0});
                found = Vec2{p.x, p.y};
                return;
            }
        }
    });
    return found;
}

}  // namespace engine
