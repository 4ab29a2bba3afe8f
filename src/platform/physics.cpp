/*
 * Ties colliders and rigid bodies to their scene's physics world and answers geometric questions
 * about the shapes. Components register when attached and unregister when destroyed; PhysicsWorld
 * passes both on to the Box2D side and keeps its own list of colliders. The shape tests read the
 * object's world matrix at each call and never consult the simulation, so they reflect a move made
 * since the last step.
 */
#include "platform/physics.h"

#include <algorithm>
#include <cmath>

#include "platform/box2d_world.h"
#include "platform/scene.h"

namespace engine {
namespace {

// Below this a shape is scaled to nothing (the inverse transform would be meaningless).
constexpr float kDegenerateDeterminant = 1e-12f;

}  // namespace

Rigidbody2D::~Rigidbody2D() {
    if (Object().GetScene().HasPhysics())
        Object().GetScene().Physics().Unregister(*this);
}

void Rigidbody2D::OnAttach() {
    Object().GetScene().Physics().Register(*this);
}

// The derived shape is already gone when this runs, so nothing reached from Unregister may call
// OverlapPoint or WorldBounds on the collider.
Collider2D::~Collider2D() {
    if (Object().GetScene().HasPhysics())
        Object().GetScene().Physics().Unregister(*this);
}

void Collider2D::OnAttach() {
    Object().GetScene().Physics().Register(*this);
}

bool Collider2D::IsLive() const {
    if (!enabled || RemovedItself() || !Object().ActiveAndStaying())
        return false;
    // Only this answer is remembered; the conditions above can change either way and are asked
    // again at each call.
    if (!settled_)
        settled_ = detail::CreationStepsDone(Object());
    return settled_;
}

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    const Affine2D w = Object().WorldMatrix();
    if (std::abs(w.Determinant()) < kDegenerateDeterminant)
        return false;
    // Testing in the local frame covers rotation and scale at once. For a 10-wide box on an
    // unturned object at x = 100 with scale 2, world x 109 becomes 4.5 and is inside, 111 becomes
    // 5.5 and is outside.
    const Vec2 local = w.Inverse().Apply(world.x, world.y);
    return std::abs(local.x - offset.x) <= size.x * 0.5f &&
           std::abs(local.y - offset.y) <= size.y * 0.5f;
}

bool CircleCollider2D::OverlapPoint(Vec2 world) const {
    // The same circle the physics uses: the radius follows the longer of the two scaled axes.
    const Affine2D w = Object().WorldMatrix();
    const Vec2 centre = w.Apply(offset.x, offset.y);
    const float r = radius * std::max(std::hypot(w.a, w.b), std::hypot(w.c, w.d));
    const float dx = world.x - centre.x, dy = world.y - centre.y;
    // Without r > 0, a circle scaled to nothing would still contain its own centre.
    return r > 0 && dx * dx + dy * dy <= r * r;
}

namespace {

// The box around `points` (local, `offset` added) carried into the world by `w`.
WorldBox BoundsOf(const Affine2D& w, const std::vector<Vec2>& points, Vec2 offset) {
    WorldBox box;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec2 p = w.Apply(points[i].x + offset.x, points[i].y + offset.y);
        // The first point starts the box; growing it from the zero default would always take in
        // the world origin. With no points that default is returned.
        if (i == 0) {
            box = {p.x, p.y, p.x, p.y};
            continue;
        }
        box = {std::min(box.left, p.x), std::min(box.bottom, p.y), std::max(box.right, p.x),
               std::max(box.top, p.y)};
    }
    return box;
}

}  // namespace

WorldBox BoxCollider2D::WorldBounds() const {
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    return BoundsOf(Object().WorldMatrix(), {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}}, offset);
}

WorldBox CircleCollider2D::WorldBounds() const {
    const Affine2D w = Object().WorldMatrix();
    const Vec2 centre = w.Apply(offset.x, offset.y);
    const float r = radius * std::max(std::hypot(w.a, w.b), std::hypot(w.c, w.d));
    return {centre.x - r, centre.y - r, centre.x + r, centre.y + r};
}

WorldBox PolygonCollider2D::WorldBounds() const {
    return BoundsOf(Object().WorldMatrix(), points, offset);
}

bool PolygonCollider2D::OverlapPoint(Vec2 world) const {
    const Affine2D w = Object().WorldMatrix();
    if (points.size() < 3 || std::abs(w.Determinant()) < kDegenerateDeterminant)
        return false;
    const Vec2 p = w.Inverse().Apply(world.x, world.y);
    // Even-odd crossing test: right for hollow outlines too.
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vec2 a{points[i].x + offset.x, points[i].y + offset.y};
        const Vec2 b{points[j].x + offset.x, points[j].y + offset.y};
        // Counts edges crossed to the right of the point. In a square from 0 to 10, (5, 5) crosses
        // one edge and is inside, (-5, 5) crosses two and is outside. Comparing the ends' heights
        // first skips level edges, so the division is never by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<detail::Box2DWorld>()) {}
// Defined here because destroying the unique_ptr needs the complete Box2DWorld, which the header
// only declares.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    world_->Step(dt);
}
void PhysicsWorld::ReportContacts() {
    world_->ReportContacts();
}
size_t PhysicsWorld::BodyCount() const {
    return world_->BodyCount();
}

void PhysicsWorld::Register(Collider2D& collider) {
    colliders_.push_back(&collider);
    world_->Add(collider);
}

void PhysicsWorld::Unregister(Collider2D& collider) {
    std::erase(colliders_, &collider);
    world_->Remove(collider);
}

void PhysicsWorld::Register(Rigidbody2D& body) {
    world_->Add(body);
}
void PhysicsWorld::Unregister(Rigidbody2D& body) {
    world_->Remove(body);
}

}  // namespace engine
