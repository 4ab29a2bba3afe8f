/*
 * Builds and rearranges a tree of scene nodes and converts between local and world transforms.
 * Local values are what is stored: world getters compose them up the parent chain on each call,
 * and world setters convert back through the current parent, so the parent link must be right
 * before a setter runs. Re-parenting hands the owning pointer from one list to another and tells
 * the scene when behaviours moved along. Components leave in two steps, first marked, later
 * erased.
 */
#include "platform/scene_object.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/scene.h"

namespace engine {
namespace {

constexpr size_t kComponentsReserved = 4;

// Whether moving `o` to another parent changes the scene order of any behaviour.
bool HoldsBehaviour(const SceneObject& o) {
    // Components marked as removed still count here, since they stay in the list until erased.
    for (const auto& c : o.Components()) {
        if (c->AsBehaviour())
            return true;
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) {
        if (HoldsBehaviour(o.Child(i)))
            return true;
    }
    return false;
}

}  // namespace

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), id_(detail::RegisterObject(this)), name_(std::move(name)) {}

// The explicit order matters: components_ is declared after children_, so default member
// destruction would destroy the components first. The id stays registered until both lists are
// empty.
SceneObject::~SceneObject() {
    // Children first, then components (a component may still look at its children).
    children_.clear();
    components_.clear();
    detail::UnregisterObject(id_);
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!o->active_)
            return false;
    }
    return true;
}

// Descendants keep their own flag; they notice this one through the walk up in ActiveInHierarchy.
void SceneObject::SetActive(bool active) {
    active_ = active;
}

bool SceneObject::IsPendingRemoval() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (o->pendingRemoval_)
            return true;
    }
    return false;
}

bool SceneObject::ActiveAndStaying() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!o->active_ || o->pendingRemoval_)
            return false;
    }
    return true;
}

// The caller receives sole ownership; dropping the result destroys the child and its subtree.
std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject& child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const auto& c) { return c.get() == &child; });
    assert(it != children_.end() && "DetachChild: not a child of this object");
    // Moved out before the erase, which would otherwise destroy the child along with its slot.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
    if (parent == parent_)
        return;
    // Attaching to itself or a descendant would make a cycle in which the subtree owns itself.
    // With asserts compiled out, the call leaves the tree unchanged.
    for (const SceneObject* p = parent; p; p = p->parent_) {
        assert(p != this && "SetParent: an object cannot become a child of its own descendant");
        if (p == this)
            return;
    }
    // Read before detaching, because these getters go through the old parent.
    const Vec3 worldPos = Position();
    const float worldRot = Rotation();
    const Vec3 worldScale = LossyScale();

    std::unique_ptr<SceneObject> owned;
    if (parent_) {
        owned = parent_->DetachChild(*this);
    } else {
        auto& roots = scene_->RootList();
        auto it = std::find_if(roots.begin(), roots.end(),
                               [&](const auto& r) { return r.get() == this; });
        assert(it != roots.end() && "SetParent: object is not in its scene");
        owned = std::move(*it);
        roots.erase(it);
    }
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(owned));
    } else {
        scene_->RootList().push_back(std::move(owned));
    }
    // The setters now convert through the new parent: with unturned, unscaled parents, a world x
    // of 15 under a parent at x 12 becomes local 3.
    if (keepWorldPosition) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // World scale 6 under a parent scale of 2 gives local 3. On an axis where the parent's
        // scale is 0 no local value could restore the size, so the world value is kept undivided.
        const Vec3 ps = parent ? parent->LossyScale() : Vec3{1, 1, 1};
        localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                       ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
    }
    if (HoldsBehaviour(*this))
        scene_->NoteSubtreeMoved(*this);
}

// A child's whole subtree is searched before its next sibling, so a deep match under the first
// child wins over a direct second child. This object's own name is not tested.
SceneObject* SceneObject::FindDescendant(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name)
            return child.get();
        if (SceneObject* found = child->FindDescendant(name))
            return found;
    }
    return nullptr;
}

void SceneObject::UpdateTurn() const {
    // Comparing with the angle last used means setters need not flag a change. The initial 0, 1, 0
    // already fit an unturned object.
    if (localRotation_ == turnDegrees_)
        return;
    const float r = DegToRad(localRotation_);
    turnCos_ = std::cos(r);
    turnSin_ = std::sin(r);
    turnDegrees_ = localRotation_;
}

Affine2D SceneObject::LocalMatrix() const {
    // Affine2D::FromTRS, with the kept cosine and sine.
    UpdateTurn();
    // The pairs are the x axis, the y axis and the offset: a 90 degree turn with scale (2, 3)
    // gives about (0, 2) and (-3, 0).
    return {turnCos_ * localScale_.x, turnSin_ * localScale_.x, -turnSin_ * localScale_.y,
            turnCos_ * localScale_.y, localPosition_.x,         localPosition_.y};
}

Affine2D SceneObject::WorldMatrix() const {
    // The parent's matrix stands on the left, so a point passes through the local transform first.
    return parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec3 SceneObject::Position() const {
    if (!parent_)
        return localPosition_;
    const Vec2 p = parent_->WorldMatrix().Apply(localPosition_.x, localPosition_.y);
    return {p.x, p.y, parent_->Position().z + localPosition_.z};
}

void SceneObject::SetPosition(Vec3 world) {
    if (!parent_) {
        localPosition_ = world;
        return;
    }
    const Vec2 p = parent_->WorldMatrix().Inverse().Apply(world.x, world.y);
    localPosition_ = {p.x, p.y, world.z - parent_->Position().z};
}

float SceneObject::Rotation() const {
    return parent_ ? parent_->Rotation() + localRotation_ : localRotation_;
}

void SceneObject::SetRotation(float worldDegrees) {
    // Angles are not wrapped: world 10 under a parent at 350 stores -340, which adds back to 10.
    localRotation_ = parent_ ? worldDegrees - parent_->Rotation() : worldDegrees;
}

Vec3 SceneObject::LossyScale() const {
    if (!parent_)
        return localScale_;
    const Vec3 p = parent_->LossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

Vec3 SceneObject::TransformPoint(Vec3 local) const {
    const Vec2 p = WorldMatrix().Apply(local.x, local.y);
    // z is offset only; unlike x and y, it ignores scale.
    return {p.x, p.y, Position().z + local.z};
}

Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
    const Vec2 p = WorldMatrix().Inverse().Apply(world.x, world.y);
    return {p.x, p.y, world.z - Position().z};
}

// localPosition_ lies in the parent's axes, so delta is turned by the local rotation alone: at 90
// degrees, (1, 0) adds about (0, 1).
void SceneObject::Translate(Vec3 delta) {
    UpdateTurn();
    const float cs = turnCos_, sn = turnSin_;
    localPosition_.x += cs * delta.x - sn * delta.y;
    localPosition_.y += sn * delta.x + cs * delta.y;
    localPosition_.z += delta.z;
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component, ComponentKind kind,
                                  Behaviour* behaviour) {
    component->owner_ = this;
    component->kind_ = kind;
    // The push_back below empties the unique_ptr, so later steps use this reference; the component
    // itself does not move.
    Component& ref = *component;
    // Room for the few components an object carries, in one allocation rather than three.
    if (components_.empty())
        components_.reserve(kComponentsReserved);
    components_.push_back(std::move(component));
    ref.behaviour_ = behaviour;
    if (ref.behaviour_)
        scene_->NoteBehaviourAdded(*ref.behaviour_);
    // Last, so that OnAttach finds the owner set and the component already in the list.
    ref.OnAttach();
}

void SceneObject::RemoveComponent(Component& component) {
    assert(component.owner_ == this && "RemoveComponent: component of another object");
    if (component.removed_)
        return;
    // Marking keeps the component alive for now, and a repeated call returns above without
    // notifying the scene again.
    component.removed_ = true;
    scene_->NoteComponentRemoved(*this);
}

// Marked components are destroyed here, ending the life of pointers to them. The rest keep their
// order, which decides what GetComponent finds first.
void SceneObject::EraseRemovedComponents() {
    // A behaviour among them takes itself off the scene's list as it goes.
    std::erase_if(components_, [](const auto& c) { return c->removed_; });
}

}  // namespace engine
