#pragma once
// The scene object: a named node of the scene tree with a transform and components.
//
// Transform: a local position (x, y, z), a rotation about the screen axis in degrees and a
// scale, composed with the parent's as a 2D affine transform (z simply adds up). World values
// are computed on demand by walking up the parents; trees are shallow.
//
// Ownership: a parent owns its children, the scene owns the roots, an object owns its
// components. Removal is deferred to the end of the frame (Scene::Destroy), so pointers taken
// during a frame stay valid until then; keep an ObjectId to hold on to an object across frames.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math.h"
#include "platform/object_id.h"

namespace engine {

class Behaviour;
class Component;
class Scene;
enum class ComponentKind : uint8_t;

class SceneObject {
  public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    ObjectId Id() const { return id_; }
    Scene& GetScene() const { return *scene_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    bool ActiveSelf() const { return active_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    // True once this object or one of its parents has been handed to Scene::Destroy.
    bool IsPendingRemoval() const;
    // ActiveInHierarchy() && !IsPendingRemoval(), in one walk up the parents.
    bool ActiveAndStaying() const;

    // Hierarchy. Children are kept in the order they were added.
    SceneObject* Parent() const { return parent_; }
    size_t ChildCount() const { return children_.size(); }
    SceneObject& Child(size_t index) const { return *children_[index]; }
    // Moves this object under `parent` (null: to the scene's roots), appended as the last child.
    // keepWorldPosition: the object stays where it is on screen; otherwise its local values are
    // kept and now count relative to the new parent.
    void SetParent(SceneObject* parent, bool keepWorldPosition = true);
    // Depth-first search of the descendants by name (inactive ones included).
    SceneObject* FindDescendant(std::string_view name) const;

    // Local transform.
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

    // World transform.
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    // The product of the scales up the tree (exact when no parent is both turned and
    // non-uniformly scaled).
    Vec3 LossyScale() const;
    Affine2D LocalMatrix() const;
    Affine2D WorldMatrix() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // Moves by `delta` in the object's own turned frame (its scale does not stretch the move).
    void Translate(Vec3 delta);
    // Turns by `degrees` about the screen axis.
    void Rotate(float degrees) { localRotation_ += degrees; }

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    // First component of type T that has not been removed, or null.
    template <class T>
    T* GetComponent() const;
    // Depth-first over this object and its descendants; inactive objects are skipped unless
    // includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Removal of a component is carried out at the end of the frame; until then it is skipped
    // by GetComponent, hit tests and contacts.
    void RemoveComponent(Component& component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  private:
    friend class Scene;
    void AttachComponent(std::unique_ptr<Component> component, ComponentKind kind,
                         Behaviour* behaviour);
    void EraseRemovedComponents();
    std::unique_ptr<SceneObject> DetachChild(SceneObject& child);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Scene* scene_;
    ObjectId id_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool pendingRemoval_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_;
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    // The cosine and sine of localRotation_, worked out again only when it has changed: most
    // objects never turn, yet every frame's transforms (drawing, physics, taps, moves) need them.
    void UpdateTurn() const;
    mutable float turnDegrees_ = 0;
    mutable float turnCos_ = 1;
    mutable float turnSin_ = 0;
};

}  // namespace engine

#include "platform/component.h"

namespace engine {

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent: T must derive from Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Behaviour* behaviour = nullptr;
    if constexpr (std::is_base_of_v<Behaviour, T>)
        behaviour = &ref;
    AttachComponent(std::move(owned), detail::KindOf<T>(), behaviour);
    return ref;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->removed_)
            continue;
        if (auto* t = dynamic_cast<T*>(c.get()))
            return t;
    }
    return nullptr;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive,
                                    bool firstOnly) const {
    if (!includeInactive && !active_)
        return;
    for (const auto& c : components_) {
        if (c->removed_)
            continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly)
                return;
        }
    }
    for (const auto& child : children_) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty())
            return;
    }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, true);
    return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, false);
    return found;
}

}  // namespace engine
