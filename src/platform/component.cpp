/*
 * Carries a behaviour's requests to the scene or engine that serves them. Apart from DeltaTime,
 * which is constant, and Destroy, which goes through the target's own scene, the calls start from
 * owner_, so a component must be attached first.
 */
#include "platform/component.h"

#include "platform/engine.h"
#include "platform/scene.h"

namespace engine {

Scene& Component::GetScene() const {
    return owner_->GetScene();
}
Engine& Component::GetEngine() const {
    return owner_->GetScene().GetEngine();
}

// Needs the owner and its scene still alive, since both are reached through owner_. The derived
// part is already destroyed by now, so a virtual call on this would no longer reach its overrides.
Behaviour::~Behaviour() {
    Scene& scene = GetScene();
    scene.Sequences().StopAll(*this);
    scene.GetEngine().UnsubscribeAll(*this);
    scene.NoteBehaviourGone(*this);
}

SceneObject* Behaviour::Find(std::string_view name) const {
    return GetScene().Find(name);
}

SceneObject& Behaviour::Spawn(const Template& recipe, Vec3 worldPosition) const {
    return GetScene().Instantiate(recipe, worldPosition);
}

void Behaviour::Destroy(SceneObject& object) const {
    object.GetScene().Destroy(object);
}

void Behaviour::StartSequence(std::string name, Task task) {
    GetScene().Sequences().Start(*this, std::move(name), std::move(task));
}

void Behaviour::StopSequence(std::string_view name) {
    GetScene().Sequences().Stop(*this, name);
}

bool Behaviour::IsSequenceRunning(std::string_view name) const {
    return GetScene().Sequences().IsRunning(*this, name);
}

void Behaviour::LoadScene(std::string_view name) const {
    GetEngine().LoadScene(name);
}
Random& Behaviour::Rand() const {
    return GetEngine().GetRandom();
}
Log& Behaviour::Logger() const {
    return GetEngine().GetLog();
}
float Behaviour::DeltaTime() const {
    return Engine::kFrameTime;
}

}  // namespace engine
