#pragma once
// 2D physics: rigid bodies, colliders, trigger contacts and tap hit areas.
//
// Units: world units (x to the right, y up), seconds and degrees, as everywhere in the engine.
// Box2D does the simulation behind this header, in metres (kUnitsPerMetre world units to the
// metre); none of its types appear here.
//
// Where it sits in the frame: after the per-frame steps, PhysicsWorld::Step
//   1. moves every body to where its object stands now, so whatever moved an object since the
//      last step (its own code, a tween, a turning parent) is followed; a dynamic body keeps its
//      velocity through such a move;
//   2. simulates 1/60 s: gravity and solid contacts for dynamic bodies, velocity for kinematic
//      ones, and writes the simulated position, rotation and velocity back to the objects;
//   3. finds the collider pairs that started to overlap.
// ReportContacts then hands those to the behaviours. The simulation never calls game code, so a
// contact handler may remove objects, disable colliders or spawn, and nothing goes stale.
//
// Bodies: every object with a Rigidbody2D or a collider has one body, and all colliders of the
// object sit on it. An object with colliders and no Rigidbody2D gets a hidden kinematic body
// that simply follows its transform; it is pushed by nothing and still meets every other
// collider. A child object has a body of its own: a collider on a child of a Rigidbody2D object
// follows the child and adds nothing to the parent's mass.
//
// Joining: an object's body and colliders take part from the first physics step after the
// creation steps of its object and of the objects above it have run, and a tap reaches its
// colliders only from then on. A spawner can therefore still set fields on a copy, and a
// creation step can remove a collider, before anything can touch or tap it.
//
// Liveness: a disabled collider, a component asked to be removed, and any object that is
// inactive or on its way out take part in nothing: no contacts, no taps, no simulation.

#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/handler.h"

namespace engine {

class PhysicsWorld;
namespace detail {
class Box2DWorld;
}

// Makes its object's body simulated. Values are read at every physics step, so they can be
// changed at any time; velocity and angularVelocity are also written back after each step.
class Rigidbody2D : public Component {
  public:
    ~Rigidbody2D() override;

    // Dynamic: moved by gravity, its velocity and solid contacts. Kinematic: moved by its
    // velocity only, never pushed. Static: stays wherever its object is put.
    enum class Kind { Dynamic, Kinematic, Static };
    Kind kind = Kind::Dynamic;
    float gravityScale = 1;     // multiplies PhysicsWorld::kGravity (dynamic bodies)
    Vec2 velocity;              // world units per second
    float angularVelocity = 0;  // degrees per second, anticlockwise
    float mass = 1;             // only matters when solid colliders push each other
    float drag = 0;             // linear damping, per second
    float angularDrag = 0.05f;  // angular damping, per second

  protected:
    void OnAttach() override;
};

// A 2D shape on its object. The shape is given in the object's local frame and follows its
// world position, rotation and scale (a circle's radius grows with the larger scale axis).
//
// Trigger or solid: a pair of overlapping colliders of which at least one is a trigger is
// reported once, when the overlap begins, to the behaviours of both objects
// (Behaviour::OnTriggerEnter2D). Two solid colliders are never reported; instead a solid
// collider pushes dynamic bodies (and is pushed, when it is one). A collider that only serves as
// a tap area or a contact sensor should therefore be a trigger, or dynamic bodies bump into it.
// An axis-aligned box in world units.
struct WorldBox {
    float left = 0, bottom = 0, right = 0, top = 0;
};

class Collider2D : public Component {
  public:
    ~Collider2D() override;
    bool enabled = true;
    bool isTrigger = false;
    Vec2 offset;         // in the object's local frame, before its scale
    Handler tapHandler;  // a pointer press inside the shape calls it (topmost collider wins)

    // Is the world point inside the shape, with the object's world transform as it is now?
    // A shape scaled to nothing contains no point. Cost: one walk up the parents.
    virtual bool OverlapPoint(Vec2 world) const = 0;
    // The smallest axis-aligned box around the shape as it lies now. Cost: as OverlapPoint.
    virtual WorldBox WorldBounds() const = 0;
    // Can this collider take part in contacts and taps right now? (Enabled, not removed, its
    // object active, and the creation steps of its object and parents have run.)
    bool IsLive() const;

  protected:
    void OnAttach() override;

  private:
    mutable bool settled_ = false;  // the creation steps have run; stays true once seen
};

class BoxCollider2D : public Collider2D {
  public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vec2 s) : size(s) {}
    Vec2 size{1, 1};  // full width and height, centred on the offset
    bool OverlapPoint(Vec2 world) const override;
    WorldBox WorldBounds() const override;
};

class CircleCollider2D : public Collider2D {
  public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float r) : radius(r) {}
    float radius = 0.5f;
    bool OverlapPoint(Vec2 world) const override;
    WorldBox WorldBounds() const override;
};

// Any simple polygon, convex or not, in either winding, with any number of corners (Box2D takes
// at most eight per convex piece; larger or hollow outlines are cut into pieces). Fewer than
// three points, or an outline with no area, makes a shape that touches nothing.
class PolygonCollider2D : public Collider2D {
  public:
    PolygonCollider2D() = default;
    explicit PolygonCollider2D(std::vector<Vec2> p) : points(std::move(p)) {}
    std::vector<Vec2> points;  // in the object's local frame, the offset added
    bool OverlapPoint(Vec2 world) const override;
    WorldBox WorldBounds() const override;
};

// One per scene, owned by it. Not copyable; everything in it ends with the scene.
class PhysicsWorld {
  public:
    // Downward pull in world units per second squared. Tuned for the feel of thrown rock
    // fragments (about 30 units big, thrown at 3 to 6 units a frame from near the middle of the
    // 640-unit-high view): they arc and leave the bottom edge after 0.7 to 1.3 s; one thrown
    // straight up at 6 units a frame first rises about 63 units. At a third of it (a gravity
    // scale of 1/3) the same throws take about 1.0 to 2.9 s.
    static constexpr float kGravity = 980;
    // Box2D is tuned for bodies of 0.1 to 10 m: 32 units to the metre puts the game's 10- to
    // 360-unit objects in that range (a power of two keeps the conversion exact).
    static constexpr float kUnitsPerMetre = 32;
    // Solver iterations per step; few are enough for a casual game's loose bodies.
    static constexpr int kVelocityIterations = 4;
    static constexpr int kPositionIterations = 2;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Follows the objects, simulates `dt` seconds and collects the overlaps that began.
    /// Calls no game code. Cost: Box2D's step (skipped while no body moves or pushes), plus a
    /// sort and sweep of every live shape's bounding box, with exact tests only for nearby pairs
    /// with a trigger in them. No allocation once the scene's numbers of bodies and contacts
    /// have been reached.
    void Step(float dt);
    // Delivers the overlaps collected by the last Step, in the order the colliders were
    // created: to the behaviours of the first collider's object, then to the other's. A
    // delivery is skipped if either collider is no longer live by then (a handler removed or
    // disabled it) and goes only to behaviours whose creation step has run (disabled ones
    // included, so a contact can wake one). A handler that throws is logged; the rest go on.
    void ReportContacts();

    // Called by the components as they are attached and destroyed.
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    void Register(Rigidbody2D& body);
    void Unregister(Rigidbody2D& body);
    // Every collider of the scene, live or not, in the order they were attached.
    const std::vector<Collider2D*>& Colliders() const { return colliders_; }
    // Objects whose body or colliders take part right now (diagnostics, tests).
    size_t BodyCount() const;

  private:
    std::vector<Collider2D*> colliders_;
    std::unique_ptr<detail::Box2DWorld> world_;
};

}  // namespace engine
