#pragma once
// 2D physics: rigid bodies, colliders, trigger contacts and tap hit areas.
// (Box2D does the work behind this header; its types never appear here.)

#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/handler.h"

namespace engine {

class PhysicsWorld;

class Rigidbody2D : public Component {
public:
    enum class Kind { Dynamic, Kinematic, Static };
    Kind kind = Kind::Dynamic;
    float gravityScale = 1;
    Vec2 velocity;  // world units per second
};

class Collider2D : public Component {
public:
    ~Collider2D() override;
    bool enabled = true;
    bool isTrigger = false;
    Vec2 offset;      // in the object's local frame
    Handler tapHandler;  // a pointer press inside the shape calls it (topmost collider wins)

    // Is the world point inside the shape (with the object's world transform)?
    virtual bool OverlapPoint(Vec2 world) const = 0;
    // Can this collider take part in contacts and taps right now?
    bool IsLive() const;

protected:
    void OnAttach() override;
};

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vec2 s) : size(s) {}
    Vec2 size{1, 1};
    bool OverlapPoint(Vec2 world) const override;
};

class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float r) : radius(r) {}
    float radius = 0.5f;
    bool OverlapPoint(Vec2 world) const override;
};

class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D() = default;
    explicit PolygonCollider2D(std::vector<Vec2> p) : points(std::move(p)) {}
    std::vector<Vec2> points;  // convex, in the object's local frame
    bool OverlapPoint(Vec2 world) const override;
};

// One per scene. Step runs the simulation and collects the contacts that began; Report hands
// them to the behaviours afterwards, so a handler may remove objects safely.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    void Step(float dt);
    void ReportContacts();

    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    const std::vector<Collider2D*>& Colliders() const { return colliders_; }

private:
    std::vector<Collider2D*> colliders_;
};

}  // namespace engine
