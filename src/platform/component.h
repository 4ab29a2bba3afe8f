#pragma once
// Components and behaviours. A component is owned by its scene object; a behaviour is a
// component with a creation step, a per-frame step, trigger-contact and lifecycle handlers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/math.h"
#include "platform/task.h"

namespace engine {

class Canvas;
class Collider2D;
class Engine;
class Log;
class ParticleSystem;
class Random;
class Scene;
class SceneObject;
class SpriteRenderer;
struct Template;
class UIElement;

// The kinds of component the engine's own walks look for (the hit test, the physics' joining
// check, the draw list), known from the type that was added, so that no walk needs a
// dynamic_cast per component. Whether a component is a behaviour is AsBehaviour's to say (a
// particle system is one).
enum class ComponentKind : uint8_t {
    Other,
    Behaviour,
    Collider,
    UIElement,
    Canvas,
    Sprite,
    Particles
};

class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    ComponentKind GetKind() const { return kind_; }
    // This component as a behaviour, or null.
    Behaviour* AsBehaviour() const { return behaviour_; }

    SceneObject& Object() const { return *owner_; }
    Scene& GetScene() const;
    Engine& GetEngine() const;
    // True once RemoveComponent or the removal of its object has been asked for.
    bool IsRemoved() const;
    // True once RemoveComponent has been asked for this component itself (a walk that skips
    // objects on their way out need look no further).
    bool RemovedItself() const { return removed_; }

  protected:
    // Runs right after the component has been attached to its object.
    virtual void OnAttach() {}

  private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* owner_ = nullptr;
    // This component as a behaviour, or null; found once at attach so that the scene can list
    // its behaviours without a dynamic_cast per component.
    Behaviour* behaviour_ = nullptr;
    ComponentKind kind_ = ComponentKind::Other;
    bool removed_ = false;
};

class Behaviour : public Component {
  public:
    ~Behaviour() override;

    // Creation step: once, at the start of the first frame in which the object is active.
    virtual void Start() {}
    // Per-frame step: every frame after the creation step while the object is active.
    virtual void Update() {}
    // A collider of this object started to overlap `other`, at least one of them a trigger.
    virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

    bool Started() const { return started_; }
    bool enabled = true;

  protected:
    // Conveniences for game code; all act on this behaviour's scene.
    SceneObject* Find(std::string_view name) const;
    template <class T>
    T* FindComponent(std::string_view objectName) const;
    SceneObject& Spawn(const Template& recipe, Vec3 worldPosition) const;
    void Destroy(SceneObject& object) const;
    void StartSequence(std::string name, Task task);
    void StopSequence(std::string_view name);
    bool IsSequenceRunning(std::string_view name) const;
    void LoadScene(std::string_view name) const;
    Random& Rand() const;
    Log& Logger() const;
    // Always 1/60 s: the simulation advances by whole frames.
    float DeltaTime() const;

  private:
    friend class Scene;
    bool started_ = false;
    size_t listIndex_ = 0;  // its place in the scene's behaviour list, while it is listed
};

namespace detail {

// The kind of a component of type T. Only T itself must be complete here: a type derived from one
// of these could not be defined without it, so an incomplete one is simply not among its bases.
template <class T>
constexpr ComponentKind KindOf() {
    if constexpr (std::is_base_of_v<ParticleSystem, T>) {
        return ComponentKind::Particles;
    } else if constexpr (std::is_base_of_v<Behaviour, T>) {
        return ComponentKind::Behaviour;
    } else if constexpr (std::is_base_of_v<Collider2D, T>) {
        return ComponentKind::Collider;
    } else if constexpr (std::is_base_of_v<UIElement, T>) {
        return ComponentKind::UIElement;
    } else if constexpr (std::is_base_of_v<Canvas, T>) {
        return ComponentKind::Canvas;
    } else if constexpr (std::is_base_of_v<SpriteRenderer, T>) {
        return ComponentKind::Sprite;
    } else {
        return ComponentKind::Other;
    }
}

}  // namespace detail
}  // namespace engine

#include "platform/scene_object.h"

namespace engine {

inline bool Component::IsRemoved() const {
    return removed_ || owner_->IsPendingRemoval();
}

template <class T>
T* Behaviour::FindComponent(std::string_view objectName) const {
    SceneObject* o = Find(objectName);
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace engine
