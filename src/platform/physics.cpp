#include "platform/physics.h"

#include <algorithm>

#include "platform/scene.h"

namespace engine {

Collider2D::~Collider2D() {
    if (Object().GetScene().HasPhysics()) Object().GetScene().Physics().Unregister(*this);
}

void Collider2D::OnAttach() { Object().GetScene().Physics().Register(*this); }

bool Collider2D::IsLive() const {
    return enabled && !IsRemoved() && Object().ActiveInHierarchy();
}

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    const Vec3 local = Object().InverseTransformPoint({world.x, world.y, 0});
    return std::abs(local.x - offset.x) <= size.x * 0.5f &&
           std::abs(local.y - offset.y) <= size.y * 0.5f;
}

bool CircleCollider2D::OverlapPoint(Vec2 world) const {
    const Vec3 centre = Object().TransformPoint({offset.x, offset.y, 0});
    const Vec3 scale = Object().LossyScale();
    const float r = radius * std::max(std::abs(scale.x), std::abs(scale.y));
    const float dx = world.x - centre.x, dy = world.y - centre.y;
    return dx * dx + dy * dy <= r * r;
}

bool PolygonCollider2D::OverlapPoint(Vec2 world) const {
    const Vec3 p = Object().InverseTransformPoint({world.x, world.y, 0});
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vec2 a{points[i].x + offset.x, points[i].y + offset.y};
        const Vec2 b{points[j].x + offset.x, points[j].y + offset.y};
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) { (void)dt; }
void PhysicsWorld::ReportContacts() {}

void PhysicsWorld::Register(Collider2D& collider) { colliders_.push_back(&collider); }

void PhysicsWorld::Unregister(Collider2D& collider) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &collider), colliders_.end());
}

}  // namespace engine
