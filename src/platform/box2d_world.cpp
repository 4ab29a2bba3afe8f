/*
 * Turns scene objects with colliders or rigid bodies into records, keeps Box2D bodies and fixtures
 * in line with them, and moves the results back. A step runs in a fixed order: read the objects
 * into the records, simulate, write moved bodies to their objects, let the rest catch up, then
 * search for trigger overlaps. The records hold the values last exchanged, and comparing against
 * them tells a change made by game code from one made by physics. Contacts are only collected
 * during the step; the handlers run in a separate call afterwards, when the simulation is no
 * longer using its lists.
 */
#include "platform/box2d_world.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>
#include <iterator>
#include <limits>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene_object.h"

namespace engine::detail {
namespace {

constexpr float kUnitsPerMetre = PhysicsWorld::kUnitsPerMetre;
// A circle whose scaled radius falls below this gets no piece at all, so it touches nothing.
constexpr float kMinRadius = 1e-4f;  // metres
// Used both as an absolute and as a relative tolerance: for a matrix entry of 2 the allowed
// difference is 1e-5 * (1 + 2) = 3e-5.
constexpr float kMatrixTolerance = 1e-5f;
// Box2D replaces a mass of zero or less with 1, so smaller requests are raised to this instead of
// suddenly becoming heavy.
constexpr float kMinMass = 1e-4f;
// Box2D's own gravity vector, in metres per second squared.
const b2Vec2 kGravityInMetres(0, -PhysicsWorld::kGravity / kUnitsPerMetre);

b2Vec2 ToMetres(float x, float y) {
    return {x / kUnitsPerMetre, y / kUnitsPerMetre};
}

// Exact on purpose: it detects that a field was changed, however slightly, not that two points are
// close.
bool Same(Vec2 a, Vec2 b) {
    return a.x == b.x && a.y == b.y;
}

b2BodyType ToBox2D(Rigidbody2D::Kind kind) {
    switch (kind) {
        case Rigidbody2D::Kind::Dynamic:
            return b2_dynamicBody;
        case Rigidbody2D::Kind::Kinematic:
            return b2_kinematicBody;
        case Rigidbody2D::Kind::Static:
            return b2_staticBody;
    }
    // Reached only for a value outside the enum, which is then treated as dynamic.
    return b2_dynamicBody;
}

}  // namespace

// Removed behaviours are passed over, so one that was taken off before it started cannot hold its
// object back for good. Prepare remembers a true answer in `joined` and does not ask again for
// that record.
bool CreationStepsDone(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            const Behaviour* b = c->AsBehaviour();
            if (!b)
                continue;
            if (!b->Started() && !b->IsRemoved())
                return false;
        }
    }
    return true;
}

Box2DWorld::Box2DWorld() : world_(kGravityInMetres) {
    // A sleeping body gets no gravity and does not move, so Prepare has to wake it after changes
    // that Box2D does not treat as a reason to wake.
    world_.SetAllowSleeping(true);
    // Sweeping fast bodies against solid walls costs a pass over every contact each step; the
    // game throws no fast body at a thin wall, so bodies move in plain steps.
    world_.SetContinuousPhysics(false);
}

// Members go in reverse order of declaration, so the records go before `world_`, which then frees
// the bodies and fixtures it still holds. The records own no Box2D memory themselves.
Box2DWorld::~Box2DWorld() = default;

// Finds the object's record or makes one. Records live on the heap, so the pointers in
// `bodyByObject_` and in the collider records stay good when `bodies_` grows or is reordered.
Box2DWorld::BodyRec& Box2DWorld::BodyOf(SceneObject& object) {
    if (auto it = bodyByObject_.find(&object); it != bodyByObject_.end())
        return *it->second;
    auto rec = std::make_unique<BodyRec>();
    rec->object = &object;
    rec->index = bodies_.size();
    BodyRec& ref = *rec;
    bodies_.push_back(std::move(rec));
    bodyByObject_.emplace(&object, &ref);
    return ref;
}

// Removes the record once neither a collider nor a rigid body needs it; `rec` is gone after that,
// so callers must not touch it again. The last record fills the gap: with five records and index 1
// leaving, the one at 4 moves to 1, has its index corrected, and the tail is popped.
void Box2DWorld::ReleaseIfUnused(BodyRec& rec) {
    if (!rec.colliders.empty() || rec.rigidbody)
        return;
    DestroyBody(rec);
    bodyByObject_.erase(rec.object);
    const size_t index = rec.index;
    if (index + 1 != bodies_.size()) {
        std::swap(bodies_[index], bodies_.back());
        bodies_[index]->index = index;
    }
    bodies_.pop_back();
}

// Box2D frees a body's fixtures along with it, so the pointers to them are cleared first. The
// pieces stay built, and SyncFixtures can make fixtures from them again if the object gets a new
// body.
void Box2DWorld::DestroyBody(BodyRec& rec) {
    if (!rec.body)
        return;
    for (ColliderRec* c : rec.colliders) {
        for (Piece& piece : c->pieces)
            piece.fixture = nullptr;
        c->hasFixtures = false;
    }
    world_.DestroyBody(rec.body);
    rec.body = nullptr;
}

// Only makes the record; shapes are built in the next step's Prepare, so fields set on the
// collider until then still count.
void Box2DWorld::Add(Collider2D& collider) {
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = &collider;
    rec->serial = nextSerial_++;
    // The kind is settled once here, and the static casts in SyncPieces rely on it.
    if (dynamic_cast<BoxCollider2D*>(&collider)) {
        rec->kind = ShapeKind::Box;
    } else if (dynamic_cast<CircleCollider2D*>(&collider)) {
        rec->kind = ShapeKind::Circle;
    } else if (dynamic_cast<PolygonCollider2D*>(&collider)) {
        rec->kind = ShapeKind::Polygon;
    } else {
        rec->kind = ShapeKind::None;
    }
    BodyRec& body = BodyOf(collider.Object());
    rec->body = &body;
    body.colliders.push_back(rec.get());
    colliders_.emplace(&collider, std::move(rec));
}

// Both lists of pending contacts are cleared of this collider, so it may be destroyed from inside
// a contact handler. `touching_` may keep a stale pointer, because only its keys are read.
void Box2DWorld::Remove(Collider2D& collider) {
    auto it = colliders_.find(&collider);
    if (it == colliders_.end())
        return;
    ColliderRec* rec = it->second.get();
    DestroyFixtures(*rec);
    for (auto* list : {&began_, &delivering_}) {
        for (Pair& p : *list) {
            if (p.a == rec)
                p.a = nullptr;
            if (p.b == rec)
                p.b = nullptr;
        }
    }
    // Taken before the erase below, which destroys `rec`. Releasing the body record comes last
    // because it checks whether any collider is left.
    BodyRec& body = *rec->body;
    std::erase(body.colliders, rec);
    colliders_.erase(it);
    ReleaseIfUnused(body);
}

void Box2DWorld::Add(Rigidbody2D& rigidbody) {
    BodyRec& body = BodyOf(rigidbody.Object());
    assert((!body.rigidbody || body.rigidbody->IsRemoved()) &&
           "An object carries one Rigidbody2D: remove the old one before adding another");
    body.rigidbody = &rigidbody;
    // Makes the next Prepare apply this component's velocities even if they equal those of the one
    // it replaces.
    body.velocityKnown = false;
    body.massDirty = true;
}

void Box2DWorld::Remove(Rigidbody2D& rigidbody) {
    auto it = bodyByObject_.find(&rigidbody.Object());
    if (it == bodyByObject_.end())
        return;
    BodyRec& body = *it->second;
    // A replaced component may be removed after its successor was added; it must not detach the
    // new one.
    if (body.rigidbody != &rigidbody)
        return;
    body.rigidbody = nullptr;
    body.velocityKnown = false;
    ReleaseIfUnused(body);
}

// Counts what the last step found live, including objects that follow along without a Box2D body.
// A record added since then is not counted until the next step.
size_t Box2DWorld::BodyCount() const {
    return static_cast<size_t>(
        std::count_if(bodies_.begin(), bodies_.end(), [](const auto& b) { return b->live; }));
}

// Contacts from the previous step that were not reported yet are discarded here, so ReportContacts
// belongs between two steps.
void Box2DWorld::Step(float dt) {
    began_.clear();
    if (bodies_.empty()) {
        touching_.clear();
        return;
    }
    // All records are prepared before the simulation, so bodies meet each other at their current
    // poses.
    for (const auto& rec : bodies_)
        Prepare(*rec);
    // Box2D's step has a fixed cost (its profiling timers, the island search) even for a world
    // with nothing in it, which is what a scene of resting triggers leaves it.
    if (world_.GetBodyCount() > 0)
        world_.Step(dt, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
    bool anyMoved = false;
    for (const auto& rec : bodies_) {
        WriteBack(*rec);
        anyMoved = anyMoved || rec->wroteBack;
    }
    // A body that follows its object may sit under one that the step just moved.
    if (anyMoved) {
        for (const auto& rec : bodies_) {
            if (!rec->wroteBack)
                FollowObject(*rec);
        }
    }
    FindOverlaps();
}

void Box2DWorld::Prepare(BodyRec& rec) {
    rec.wroteBack = false;
    SceneObject& o = *rec.object;
    // `joined` stays set once reached, so switching an object off and on later does not repeat the
    // walk up its parents.
    bool live = o.ActiveAndStaying();
    if (live && !rec.joined)
        rec.joined = CreationStepsDone(o);
    rec.live = live && rec.joined;
    // The body and pieces are kept for a cheap return. The recorded pose is left alone, so a move
    // made while inactive shows up as a difference when the object is live again.
    if (!rec.live) {
        if (rec.body && rec.body->IsEnabled())
            rec.body->SetEnabled(false);
        return;
    }

    Rigidbody2D* rb = rec.rigidbody && !rec.rigidbody->IsRemoved() ? rec.rigidbody : nullptr;
    // A solid collider without a rigid body becomes kinematic: it pushes dynamic bodies but is not
    // pushed by them.
    const b2BodyType type = rb ? ToBox2D(rb->kind) : b2_kinematicBody;
    const Affine2D w = o.WorldMatrix();
    const float rotation = o.Rotation();
    const float angle = DegToRad(rotation);

    // The shapes live in the body's frame, which has the object's world position and rotation;
    // what is left of the world transform (scale, and shear under a turned, unevenly scaled
    // parent) is baked into the shapes.
    const float linear[4] = {w.a, w.b, w.c, w.d};
    // The stored matrix starts as NaN, which equals nothing, so the first pass always computes the
    // shape matrix.
    if (!std::equal(linear, linear + 4, rec.linear) || rotation != rec.shapeRotation) {
        // Multiplies the world matrix by the inverse of the rotation. An object turned 90 degrees
        // with scale (2, 1) has a, b, c, d = 0, 2, -1, 0; with cs = 0 and sn = 1 this gives 2, 0,
        // 0, 1, the bare scale.
        const float cs = std::cos(angle), sn = std::sin(angle);
        rec.shapeMatrix[0] = cs * w.a + sn * w.b;
        rec.shapeMatrix[1] = -sn * w.a + cs * w.b;
        rec.shapeMatrix[2] = cs * w.c + sn * w.d;
        rec.shapeMatrix[3] = -sn * w.c + cs * w.d;
        std::copy(linear, linear + 4, rec.linear);
        rec.shapeRotation = rotation;
    }
    SyncPieces(rec);

    // Box2D only needs to know of bodies that move by themselves or push others; the rest
    // follow their objects and meet others in the sweep.
    bool solid = false;
    // Reads `built`, so it has to come after SyncPieces, which drops disabled colliders and builds
    // new ones.
    for (const ColliderRec* c : rec.colliders)
        solid = solid || (c->built && !c->trigger);
    if (!rb && !solid) {
        // Also covers an object that had a body until its rigid body was removed or its last solid
        // collider became a trigger.
        DestroyBody(rec);
        rec.x = w.tx;
        rec.y = w.ty;
        rec.rotation = rotation;
        SetPose(rec, ToMetres(w.tx, w.ty), angle);
        return;
    }
    if (!rec.body) {
        b2BodyDef def;
        def.type = type;
        def.position = ToMetres(w.tx, w.ty);
        def.angle = angle;
        // Recording the pose the body is created at keeps the jump further down from being taken
        // for a new body.
        rec.x = w.tx;
        rec.y = w.ty;
        rec.rotation = rotation;
        rec.velocityKnown = false;
        rec.body = world_.CreateBody(&def);
        rec.massDirty = true;
    } else if (!rec.body->IsEnabled()) {
        rec.body->SetEnabled(true);
    }
    if (rec.body->GetType() != type) {
        // Changing the type makes Box2D recompute the mass from the shapes, and turning static
        // clears the velocities, so both are applied again below.
        rec.body->SetType(type);
        rec.massDirty = true;
        rec.velocityKnown = false;
    }
    SyncFixtures(rec);

    if (w.tx != rec.x || w.ty != rec.y || rotation != rec.rotation) {
        // Moved by code, a tween or its parent since the last step: jump there. A dynamic
        // body keeps its velocity, so a fragment's own push and gravity add up.
        rec.body->SetTransform(ToMetres(w.tx, w.ty), angle);
        // SetTransform does not wake a sleeping body; without this, one moved into the air would
        // hang there.
        if (type == b2_dynamicBody)
            rec.body->SetAwake(true);
        rec.x = w.tx;
        rec.y = w.ty;
        rec.rotation = rotation;
    }

    if (rb && type != b2_staticBody) {
        // Velocities are sent only when game code changed them since the last write-back.
        // Otherwise Box2D keeps its own value, which avoids a rounding trip through world units.
        if (!rec.velocityKnown || !Same(rb->velocity, rec.velocity)) {
            rec.body->SetLinearVelocity(ToMetres(rb->velocity.x, rb->velocity.y));
            rec.velocity = rb->velocity;
        }
        if (!rec.velocityKnown || rb->angularVelocity != rec.angularVelocity) {
            rec.body->SetAngularVelocity(DegToRad(rb->angularVelocity));
            rec.angularVelocity = rb->angularVelocity;
        }
        rec.velocityKnown = true;
        if (rb->gravityScale != rec.body->GetGravityScale()) {
            rec.body->SetGravityScale(rb->gravityScale);
            // A sleeping body would not notice its new gravity until something else woke it.
            rec.body->SetAwake(true);
        }
        if (rb->drag != rec.body->GetLinearDamping())
            rec.body->SetLinearDamping(rb->drag);
        if (rb->angularDrag != rec.body->GetAngularDamping()) {
            rec.body->SetAngularDamping(rb->angularDrag);
        }
    } else if (!rb && (rec.body->GetLinearVelocity() != b2Vec2_zero ||
                       rec.body->GetAngularVelocity() != 0)) {
        // Its Rigidbody2D went away: from now on it only follows its object.
        rec.body->SetLinearVelocity(b2Vec2_zero);
        rec.body->SetAngularVelocity(0);
    }
    // Must follow SyncFixtures: adding or removing a fixture resets the mass to what the shapes
    // give, and that sets `massDirty`.
    if (type == b2_dynamicBody && (rec.massDirty || rb->mass != rec.mass))
        UpdateMass(rec);
    rec.massDirty = false;
    // The baseline for WriteBack, read from Box2D itself so that the comparison involves no unit
    // conversion.
    rec.positionBeforeStep = rec.body->GetPosition();
    rec.angleBeforeStep = rec.body->GetAngle();
    rec.xf = rec.body->GetTransform();
    rec.xfAngle = rec.angleBeforeStep;
}

// Sets the pose used by the overlap search, without touching the Box2D body. The stored angle
// starts as NaN, so the first call always sets the rotation.
void Box2DWorld::SetPose(BodyRec& rec, b2Vec2 position, float angle) {
    // Most bodies never turn: their sine and cosine are worked out once, not every step.
    if (!(angle == rec.xfAngle)) {
        rec.xf.q.Set(angle);
        rec.xfAngle = angle;
    }
    rec.xf.p = position;
}

// Compares each collider with the values its pieces were built from and rebuilds only on a
// difference. Moving or turning an object leaves the shape matrix practically unchanged, so it
// costs no rebuild.
void Box2DWorld::SyncPieces(BodyRec& rec) {
    const float* shapeMatrix = rec.shapeMatrix;
    for (ColliderRec* c : rec.colliders) {
        const Collider2D& col = *c->collider;
        if (!col.enabled || col.IsRemoved()) {
            if (c->built) {
                // Fixtures go before the pieces, since the pieces hold the only pointers to them.
                DestroyFixtures(*c);
                c->pieces.clear();
                c->built = false;
            }
            continue;
        }
        bool same = c->built && c->trigger == col.isTrigger && Same(c->offset, col.offset);
        for (int i = 0; same && i < 4; ++i) {
            // Removing the rotation leaves rounding noise that varies with the angle; exact
            // comparison would rebuild the shapes of turning objects over and over.
            same = std::abs(c->shapeMatrix[i] - shapeMatrix[i]) <=
                   kMatrixTolerance * (1 + std::abs(shapeMatrix[i]));
        }
        if (same) {
            switch (c->kind) {
                case ShapeKind::Box:
                    same = Same(c->size, static_cast<const BoxCollider2D&>(col).size);
                    break;
                case ShapeKind::Circle:
                    same = c->radius == static_cast<const CircleCollider2D&>(col).radius;
                    break;
                case ShapeKind::Polygon: {
                    const auto& points = static_cast<const PolygonCollider2D&>(col).points;
                    // The form with both ends also compares the lengths, so an added or removed
                    // point counts as a change.
                    same = std::equal(points.begin(), points.end(), c->points.begin(),
                                      c->points.end(), Same);
                    break;
                }
                case ShapeKind::None:
                    break;
            }
        }
        if (same)
            continue;

        c->trigger = col.isTrigger;
        c->offset = col.offset;
        std::copy(shapeMatrix, shapeMatrix + 4, c->shapeMatrix);
        switch (c->kind) {
            case ShapeKind::Box:
                c->size = static_cast<const BoxCollider2D&>(col).size;
                break;
            case ShapeKind::Circle:
                c->radius = static_cast<const CircleCollider2D&>(col).radius;
                break;
            case ShapeKind::Polygon:
                c->points = static_cast<const PolygonCollider2D&>(col).points;
                break;
            case ShapeKind::None:
                break;
        }
        // Works even when the collider has just become a trigger, because it goes by `hasFixtures`
        // and not by the new `trigger` value.
        DestroyFixtures(*c);
        c->pieces.clear();
        BuildPieces(*c);
        c->built = true;
    }
}

// Needs `rec.body` to exist. Box2D copies the shape into the fixture, so a piece may later be
// moved or destroyed without harming it.
void Box2DWorld::SyncFixtures(BodyRec& rec) {
    for (ColliderRec* c : rec.colliders) {
        if (!c->built || c->trigger || c->hasFixtures)
            continue;
        for (Piece& piece : c->pieces) {
            b2FixtureDef def;
            def.shape = &piece.Shape();
            // Any positive density would do: it gives the shapes a mass, which UpdateMass then
            // scales to the wanted one.
            def.density = 1;
            piece.fixture = rec.body->CreateFixture(&def);
        }
        // Set even when the collider has no pieces, so an empty shape is not tried again each
        // step.
        c->hasFixtures = true;
        rec.massDirty = true;
    }
}

// `hasFixtures` implies that the body exists, since DestroyBody clears the flag along with the
// body; that is why the body pointer is used unchecked.
void Box2DWorld::DestroyFixtures(ColliderRec& c) {
    if (!c.hasFixtures)
        return;
    for (Piece& piece : c.pieces) {
        if (piece.fixture)
            c.body->body->DestroyFixture(piece.fixture);
        piece.fixture = nullptr;
    }
    c.hasFixtures = false;
    c.body->massDirty = true;
}

// When no convex piece can be made of the points, the collider simply gets none and takes part in
// nothing.
void Box2DWorld::AddConvex(ColliderRec& c, const b2Vec2* points, size_t count) {
    ConvexPiece convex;
    if (MakeConvexPiece(points, count, convex))
        AddPiece(c, convex);
}

void Box2DWorld::AddPiece(ColliderRec& c, const ConvexPiece& convex) {
    Piece& piece = c.pieces.emplace_back();
    piece.polygonShape.Set(convex.points, convex.count);
}

void Box2DWorld::BuildPieces(ColliderRec& c) {
    const float* m = c.shapeMatrix;
    // Takes a point from the collider's own units to the body's frame in metres. With the matrix
    // 2, 0, 0, 1 the point (1, 0.5) becomes (2, 0.5) before the division by the unit size.
    auto toBody = [m](float x, float y) {
        return ToMetres(m[0] * x + m[2] * y, m[1] * x + m[3] * y);
    };
    switch (c.kind) {
        case ShapeKind::Box: {
            const float hx = c.size.x * 0.5f, hy = c.size.y * 0.5f;
            const b2Vec2 corners[4] = {
                toBody(c.offset.x - hx, c.offset.y - hy), toBody(c.offset.x + hx, c.offset.y - hy),
                toBody(c.offset.x + hx, c.offset.y + hy), toBody(c.offset.x - hx, c.offset.y + hy)};
            AddConvex(c, corners, 4);
            break;
        }
        case ShapeKind::Circle: {
            // A circle stays a circle under uneven scale and takes the longer of the two scaled
            // axes: with the matrix 2, 0, 0, 1 a radius of 3 becomes 6 units.
            const float stretch = std::max(std::hypot(m[0], m[1]), std::hypot(m[2], m[3]));
            const float radius = c.radius * stretch / kUnitsPerMetre;
            if (radius < kMinRadius)
                break;
            Piece& piece = c.pieces.emplace_back();
            piece.circle = true;
            piece.circleShape.m_p = toBody(c.offset.x, c.offset.y);
            piece.circleShape.m_radius = radius;
            break;
        }
        case ShapeKind::Polygon: {
            // The outline and the cut pieces use member buffers, so repeated rebuilds can reuse
            // their storage.
            outline_.clear();
            for (const Vec2& p : c.points) {
                outline_.push_back(toBody(p.x + c.offset.x, p.y + c.offset.y));
            }
            convexPieces_.clear();
            CutIntoConvexPieces(outline_, convexPieces_);
            for (const ConvexPiece& convex : convexPieces_)
                AddPiece(c, convex);
            break;
        }
        case ShapeKind::None:
            break;
    }
}

void Box2DWorld::UpdateMass(BodyRec& rec) {
    // Shapes have density 1; the body's mass is then scaled to what its Rigidbody2D asks for,
    // keeping the spread of the mass (its centre and inertia) that the shapes give.
    rec.body->ResetMassData();
    b2MassData data;
    rec.body->GetMassData(&data);
    const float mass = std::max(rec.rigidbody->mass, kMinMass);
    // Inertia grows in proportion to mass: shapes of mass 4 with inertia 2, asked to weigh 1, end
    // up with inertia 0.5. A body without solid shapes gets its mass at the origin and no inertia,
    // which to Box2D means that torque does not turn it.
    if (data.mass > 0) {
        data.I *= mass / data.mass;
    } else {
        data.center = b2Vec2_zero;
        data.I = 0;
    }
    data.mass = mass;
    rec.body->SetMassData(&data);
    // Stores the requested mass, not the raised one; otherwise a mass below the minimum would look
    // changed at every step.
    rec.mass = rec.rigidbody->mass;
}

void Box2DWorld::WriteBack(BodyRec& rec) {
    if (!rec.live)
        return;
    b2BodyType type;
    b2Vec2 v, p;
    float w, angle;
    if (rec.body) {
        // Taken for bodies without a rigid body too, because the overlap search reads `xf` and not
        // the Box2D body.
        rec.xf = rec.body->GetTransform();
        rec.xfAngle = rec.body->GetAngle();
        type = rec.body->GetType();
        v = rec.body->GetLinearVelocity();
        w = rec.body->GetAngularVelocity();
        p = rec.body->GetPosition();
        angle = rec.body->GetAngle();
    } else {
        return;
    }
    Rigidbody2D* rb = rec.rigidbody && !rec.rigidbody->IsRemoved() ? rec.rigidbody : nullptr;
    // Without a rigid body, or with a static one, the object leads and the body follows, so
    // nothing is written to the object.
    if (!rb || type == b2_staticBody)
        return;
    rb->velocity = {v.x * kUnitsPerMetre, v.y * kUnitsPerMetre};
    rb->angularVelocity = RadToDeg(w);
    // Kept in the same converted form as the component's fields, so that Prepare sees a difference
    // only if someone else sets them.
    rec.velocity = rb->velocity;
    rec.angularVelocity = rb->angularVelocity;

    if (p == rec.positionBeforeStep && angle == rec.angleBeforeStep)
        return;  // at rest
    SceneObject& o = *rec.object;
    // Physics works in two dimensions; the object's depth is passed through as it was.
    o.SetPosition({p.x * kUnitsPerMetre, p.y * kUnitsPerMetre, o.Position().z});
    // A body that did not turn leaves the rotation alone, which spares it the rounding of degrees
    // to radians and back.
    if (angle != rec.angleBeforeStep)
        o.SetRotation(RadToDeg(angle));
    // What the object reads back, so that only a later move by someone else counts as one.
    const Vec3 now = o.Position();
    rec.x = now.x;
    rec.y = now.y;
    rec.rotation = o.Rotation();
    rec.wroteBack = true;
}

// Brings a record up to date when a parent was moved by this step. Storing the new pose also keeps
// the next Prepare from taking it for a jump. Only position and rotation are followed; a changed
// scale waits for that Prepare.
void Box2DWorld::FollowObject(BodyRec& rec) {
    if (!rec.live)
        return;
    const SceneObject& o = *rec.object;
    const Vec3 p = o.Position();
    const float rotation = o.Rotation();
    if (p.x == rec.x && p.y == rec.y && rotation == rec.rotation)
        return;
    SetPose(rec, ToMetres(p.x, p.y), DegToRad(rotation));
    if (rec.body)
        rec.body->SetTransform(rec.xf.p, rec.xf.q.GetAngle());
    rec.x = p.x;
    rec.y = p.y;
    rec.rotation = rotation;
}

// Needs the final poses of the step, so it runs last. The extents point into the pieces and are
// valid only until those are rebuilt.
void Box2DWorld::FindOverlaps() {
    // Every live piece by its bounding box, swept along the axis on which they spread most.
    extents_.clear();
    bool anyTrigger = false;
    float lo[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    float hi[2] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const auto& rec : bodies_) {
        if (!rec->live)
            continue;
        for (ColliderRec* c : rec->colliders) {
            // Solid shapes alone yield no reportable pairs, so without a trigger the sorting and
            // sweeping are skipped, and the empty result ends all remembered contacts.
            anyTrigger = anyTrigger || (c->built && c->trigger && !c->pieces.empty());
            for (const Piece& piece : c->pieces) {
                b2AABB box;
                piece.Shape().ComputeAABB(&box, rec->xf, 0);
                extents_.push_back({{box.lowerBound.x, box.lowerBound.y},
                                    {box.upperBound.x, box.upperBound.y},
                                    c,
                                    &piece});
                for (int k = 0; k < 2; ++k) {
                    const float centre = (extents_.back().lo[k] + extents_.back().hi[k]) * 0.5f;
                    lo[k] = std::min(lo[k], centre);
                    hi[k] = std::max(hi[k], centre);
                }
            }
        }
    }
    found_.clear();
    if (anyTrigger) {
        // If the centres span 40 metres in x and 6 in y, the sweep runs along x, where fewer boxes
        // are likely to share a stretch.
        const int axis = hi[1] - lo[1] > hi[0] - lo[0] ? 1 : 0, other = 1 - axis;
        std::sort(extents_.begin(), extents_.end(),
                  [axis](const Extent& l, const Extent& r) { return l.lo[axis] < r.lo[axis]; });
        for (size_t i = 0; i < extents_.size(); ++i) {
            const Extent& a = extents_[i];
            // Sorted by lower edge, so the first box that starts past the end of `a` ends the
            // search. If `a` spans 0 to 2 and the next ones start at 1, 1.5 and 3, only the first
            // two are looked at.
            for (size_t j = i + 1; j < extents_.size() && extents_[j].lo[axis] <= a.hi[axis]; ++j) {
                const Extent& b = extents_[j];
                if (!a.collider->trigger && !b.collider->trigger)
                    continue;
                // Colliders of one object do not report each other.
                if (a.collider->body == b.collider->body)
                    continue;
                if (b.lo[other] > a.hi[other] || a.lo[other] > b.hi[other])
                    continue;
                if (!b2TestOverlap(&a.piece->Shape(), 0, &b.piece->Shape(), 0, a.collider->body->xf,
                                   b.collider->body->xf)) {
                    continue;
                }
                // Ordering by serial gives a pair the same key whichever box the sweep meets
                // first: serials 7 and 3 give 3 in the high half and 7 in the low half.
                ColliderRec* first =
                    a.collider->serial < b.collider->serial ? a.collider : b.collider;
                ColliderRec* second = first == a.collider ? b.collider : a.collider;
                found_.push_back({(uint64_t{first->serial} << 32) | second->serial, first, second});
            }
        }
    }
    auto byKey = [](const Pair& l, const Pair& r) { return l.key < r.key; };
    std::sort(found_.begin(), found_.end(), byKey);
    // Colliders made of several pieces can meet in more than one place; sorting has put the equal
    // keys side by side, and one of them is kept.
    found_.erase(std::unique(found_.begin(), found_.end(),
                             [](const Pair& l, const Pair& r) { return l.key == r.key; }),
                 found_.end());
    // Pairs touching now that were not touching after the last step have just begun. Serials
    // are never reused, so a pair whose collider has gone cannot match a new one.
    std::set_difference(found_.begin(), found_.end(), touching_.begin(), touching_.end(),
                        std::back_inserter(began_), byKey);
    // The sorted result becomes the reference for the next step, which set_difference requires to
    // be in key order. The old list's storage is reused by `found_`.
    touching_.swap(found_);
}

// Handlers run in order of serials, the older collider of a pair first. The pending list is
// emptied before any handler runs, so a contact is delivered once.
void Box2DWorld::ReportContacts() {
    delivering_.swap(began_);
    began_.clear();
    // Indexes, not iterators or copies: a collider destroyed meanwhile is nulled in the list.
    for (size_t i = 0; i < delivering_.size(); ++i) {
        Deliver(delivering_[i].a, delivering_[i].b);
        // Reads the list again, since the first handler may have destroyed either collider and so
        // nulled its entry.
        Deliver(delivering_[i].b, delivering_[i].a);
    }
    delivering_.clear();
}

void Box2DWorld::Deliver(ColliderRec* self, ColliderRec* other) {
    if (!self || !other)
        return;
    Collider2D& mine = *self->collider;
    Collider2D& theirs = *other->collider;
    SceneObject& o = mine.Object();
    // Components added by a handler are not told about a contact that began before them.
    const size_t count = o.Components().size();
    for (size_t i = 0; i < count; ++i) {
        // Checked before each behaviour, because the one before it may have disabled or removed
        // either collider; the rest are then not told.
        if (!mine.IsLive() || !theirs.IsLive())
            return;
        // Looked up afresh by index, since a handler that adds a component may move the list's
        // storage.
        Component& c = *o.Components()[i];
        Behaviour* b = c.AsBehaviour();
        if (!b || b->IsRemoved() || !b->Started())
            continue;
        // A failing handler is logged and the loop goes on, so it cannot keep other behaviours or
        // later pairs from being told.
        try {
            b->OnTriggerEnter2D(theirs);
        } catch (const std::exception& e) {
            mine.GetEngine().GetLog().Write("trigger contact on \"" + o.Name() +
                                            "\" failed: " + e.what());
        } catch (...) {
            mine.GetEngine().GetLog().Write("trigger contact on \"" + o.Name() + "\" failed");
        }
    }
}

}  // namespace engine::detail

// Box2D times every step and every island it solves, for b2World::GetProfile, which the game
// never reads: a clock read per timer, and every free fragment is an island of its own. The
// library calls its timer through the dynamic linker (and a static build takes the first
// definition it finds), so these take its place and a step reads no clock. The profile's
// times read 0.
b2Timer::b2Timer() {}
void b2Timer::Reset() {}
// Box2D advances by the time passed to its step and uses this value for the profile, so a constant
// does not change how bodies move.
float b2Timer::GetMilliseconds() const {
    return 0.0f;
}
