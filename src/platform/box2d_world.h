#pragma once
// The Box2D side of PhysicsWorld. Private to the engine: only physics.cpp and its own source
// include this, so Box2D's headers stay out of everything else.
//
// Box2D simulates; it does not find the trigger contacts. Its world holds the bodies that move
// or push (objects with a Rigidbody2D, and objects with solid colliders) and only the solid
// shapes. Box2D only pairs shapes when one body is dynamic, so colliders without a Rigidbody2D
// would never meet each other there. Instead, after the step, every live shape (trigger or solid)
// is swept along one axis by its bounding box, each candidate pair with a trigger in it is
// tested exactly with Box2D's overlap test, and the pairs found are compared with the previous
// step's to see which overlaps began.
//
// Box2D does not even hold every moving body. One with a Rigidbody2D and no solid shape (a
// thrown fragment: at most a trigger) can meet nothing there, yet costs Box2D a body, an island
// and its step; such a body is moved here by the same step Box2D would take for it alone (see
// Motion), and b2World::Step is skipped whenever no body is left in Box2D. A body moves between
// the two as it gains or loses its solid shapes, taking its speed and sleep with it.

#include <box2d/box2d.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class SceneObject;

namespace detail {

// Have the creation steps of the object and of every object above it run? Until then its
// colliders take part in nothing (a spawner may still set fields, a creation step may still
// remove a collider). Cost: a walk up the parents over their components.
bool CreationStepsDone(const SceneObject& object);

class Box2DWorld {
  public:
    Box2DWorld();
    ~Box2DWorld();
    Box2DWorld(const Box2DWorld&) = delete;
    Box2DWorld& operator=(const Box2DWorld&) = delete;

    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    void Add(Rigidbody2D& body);
    void Remove(Rigidbody2D& body);

    void Step(float dt);
    void ReportContacts();
    size_t BodyCount() const;

  private:
    struct BodyRec;
    enum class ShapeKind { Box, Circle, Polygon, None };

    // One convex piece of a collider's shape, in the body's frame, in metres.
    struct Piece {
        bool circle = false;
        b2CircleShape circleShape;
        b2PolygonShape polygonShape;
        b2Fixture* fixture = nullptr;  // solid colliders on a Box2D body only
        const b2Shape& Shape() const {
            return circle ? static_cast<const b2Shape&>(circleShape) : polygonShape;
        }
    };

    struct ColliderRec {
        Collider2D* collider = nullptr;
        BodyRec* body = nullptr;
        uint32_t serial = 0;  // creation order; never reused, so stale pair keys match nothing
        ShapeKind kind = ShapeKind::Box;
        std::vector<Piece> pieces;
        // Live, with pieces built from the values below; rebuilt when any of them changes.
        bool built = false;
        bool hasFixtures = false;
        bool trigger = false;
        float shapeMatrix[4] = {1, 0, 0, 1};
        Vec2 offset;
        Vec2 size;
        float radius = 0;
        std::vector<Vec2> points;
    };

    // The motion of a body with a Rigidbody2D and no solid shape, which Box2D does not hold: the
    // state a b2Body keeps, in metres and radians. Step moves it exactly as Box2D's island step
    // moves a body that touches nothing (semi-implicit Euler: gravity, then damping, the move
    // capped per step, then position), and lets it fall asleep after half a second nearly still.
    struct Motion {
        bool valid = false;  // false: begins at the object's pose at the next step
        b2BodyType type = b2_dynamicBody;
        b2Vec2 position{0, 0};
        float angle = 0;
        b2Vec2 velocity{0, 0};
        float angularVelocity = 0;
        float gravityScale = 1;
        bool awake = true;
        float sleepTime = 0;  // seconds nearly still
        void Wake() {
            if (type == b2_staticBody)
                return;
            awake = true;
            sleepTime = 0;
        }
    };

    struct BodyRec {
        static constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();  // never equal
        SceneObject* object = nullptr;
        Rigidbody2D* rigidbody = nullptr;
        b2Body* body = nullptr;  // only while it has a solid shape to push with
        Motion motion;           // moving with no solid shape: simulated here
        std::vector<ColliderRec*> colliders;
        size_t index = 0;  // in bodies_
        bool joined = false;
        bool live = false;
        bool massDirty = true;
        bool wroteBack = false;  // the last step moved its object
        // The object's world pose as physics last saw it (world units, degrees), and the same
        // as a Box2D transform in metres, current after each step.
        float x = 0, y = 0, rotation = 0;
        b2Transform xf;
        float xfAngle = kUnset;           // the angle xf.q was last set from (radians)
        b2Vec2 positionBeforeStep{0, 0};  // metres
        float angleBeforeStep = 0;        // radians
        // The rigid body values as physics last wrote or applied them.
        bool velocityKnown = false;
        Vec2 velocity;
        float angularVelocity = 0;
        float mass = 0;
        // The shape matrix (world transform less the body's turn) and what it came from.
        float linear[4] = {kUnset, kUnset, kUnset, kUnset};
        float shapeRotation = 0;
        float shapeMatrix[4] = {1, 0, 0, 1};
    };

    struct Pair {
        uint64_t key;  // lower serial in the high half
        ColliderRec* a;
        ColliderRec* b;
    };

    // A piece's bounding box for the sweep.
    struct Extent {
        float lo[2], hi[2];
        ColliderRec* collider;
        const Piece* piece;
    };

    BodyRec& BodyOf(SceneObject& object);
    void ReleaseIfUnused(BodyRec& rec);
    void Prepare(BodyRec& rec);
    void PrepareMotion(BodyRec& rec, const Rigidbody2D& rb, b2BodyType type, float x, float y,
                       float rotation, float angle);
    void LeaveBox2D(BodyRec& rec);
    void Simulate(BodyRec& rec, const Rigidbody2D& rb, float dt);
    void SetPose(BodyRec& rec, b2Vec2 position, float angle);
    void SyncPieces(BodyRec& rec);
    void SyncFixtures(BodyRec& rec);
    void DestroyFixtures(ColliderRec& c);
    void DestroyBody(BodyRec& rec);
    void BuildPieces(ColliderRec& c);
    void AddPolygon(ColliderRec& c, std::vector<b2Vec2>& points);
    void AddConvex(ColliderRec& c, const b2Vec2* points, size_t count);
    void UpdateMass(BodyRec& rec);
    void WriteBack(BodyRec& rec);
    void FollowObject(BodyRec& rec);
    void FindOverlaps();
    void Deliver(ColliderRec* self, ColliderRec* other);

    b2World world_;
    std::vector<std::unique_ptr<BodyRec>> bodies_;
    std::unordered_map<const SceneObject*, BodyRec*> bodyByObject_;
    std::unordered_map<const Collider2D*, std::unique_ptr<ColliderRec>> colliders_;
    uint32_t nextSerial_ = 1;
    std::vector<Extent> extents_;
    std::vector<Pair> touching_;  // sorted by key
    std::vector<Pair> found_;
    std::vector<Pair> began_;       // collected by Step, delivered by ReportContacts
    std::vector<Pair> delivering_;  // the list being delivered
    std::vector<b2Vec2> outline_;
};

}  // namespace detail
}  // namespace engine
