#pragma once
// The Box2D side of PhysicsWorld. Private to the engine: only physics.cpp and its own source
// include this, so Box2D's headers stay out of everything else.
//
// Box2D simulates every body that moves or pushes: each object with a Rigidbody2D, and each
// with a solid collider. Only solid shapes become Box2D fixtures. Box2D does not find the
// trigger contacts: it only pairs shapes when one body is dynamic, so colliders without a
// Rigidbody2D would never meet each other there. Instead, after the step, every live shape
// (trigger or solid) is swept along one axis by its bounding box, each candidate pair with a
// trigger in it is tested exactly with Box2D's overlap test, and the pairs found are compared
// with the previous step's to see which overlaps began. A collider with no Rigidbody2D and no
// solid shape stays out of Box2D and simply follows its object.

#include <box2d/box2d.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/convex_pieces.h"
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

    struct BodyRec {
        static constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();  // never equal
        SceneObject* object = nullptr;
        Rigidbody2D* rigidbody = nullptr;
        b2Body* body = nullptr;  // while it has a Rigidbody2D or a solid shape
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
    void SetPose(BodyRec& rec, b2Vec2 position, float angle);
    void SyncPieces(BodyRec& rec);
    void SyncFixtures(BodyRec& rec);
    void DestroyFixtures(ColliderRec& c);
    void DestroyBody(BodyRec& rec);
    void BuildPieces(ColliderRec& c);
    void AddConvex(ColliderRec& c, const b2Vec2* points, size_t count);
    void AddPiece(ColliderRec& c, const ConvexPiece& convex);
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
    std::vector<ConvexPiece> convexPieces_;
};

}  // namespace detail
}  // namespace engine
