#include "platform/scene.h"

#include <algorithm>
#include <exception>

#include "platform/engine.h"
#include "platform/log.h"

namespace engine {
namespace {

template <class F>
void Guarded(Engine& engine, const char* phase, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        engine.GetLog().Write(std::string(phase) + " failed: " + e.what());
    } catch (...) {
        engine.GetLog().Write(std::string(phase) + " failed");
    }
}

void Visit(SceneObject& o, const std::function<void(SceneObject&)>& visit) {
    visit(o);
    for (size_t i = 0; i < o.ChildCount(); ++i)
        Visit(o.Child(i), visit);
}

SceneObject* FindIn(SceneObject& o, std::string_view name, bool activeOnly) {
    if (activeOnly && !o.ActiveSelf())
        return nullptr;
    if (o.Name() == name)
        return &o;
    for (size_t i = 0; i < o.ChildCount(); ++i) {
        if (SceneObject* f = FindIn(o.Child(i), name, activeOnly))
            return f;
    }
    return nullptr;
}

}  // namespace

Scene::Scene(Engine& engine, std::string name)
    : engine_(&engine),
      name_(std::move(name)),
      sequences_(engine.Clock()),
      tweens_(std::make_unique<TweenManager>()),
      physics_(std::make_unique<PhysicsWorld>()) {}

Scene::~Scene() {
    // Objects go first, while the sequences, tweens and physics they unregister from exist.
    while (!roots_.empty())
        roots_.pop_back();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *owned;
    roots_.push_back(std::move(owned));
    if (parent)
        ref.SetParent(parent, false);
    NoteStructureChanged();
    return ref;
}

const Template& Scene::AddTemplate(std::string name, std::function<void(SceneObject&)> build) {
    templates_.push_back({std::move(name), std::move(build)});
    return templates_.back();
}

SceneObject& Scene::Instantiate(const Template& recipe, Vec3 worldPosition, SceneObject* parent) {
    SceneObject& root = CreateObject(recipe.name);
    root.SetPosition(worldPosition);
    if (recipe.build)
        recipe.build(root);
    if (parent)
        root.SetParent(parent, true);
    return root;
}

void Scene::Destroy(SceneObject& object) {
    if (object.pendingRemoval_)
        return;
    object.pendingRemoval_ = true;
    pendingRemoval_.push_back(object.Id());
    NoteStructureChanged();
}

SceneObject* Scene::Find(std::string_view name) const {
    for (const auto& r : roots_) {
        if (SceneObject* f = FindIn(*r, name, true))
            return f;
    }
    return nullptr;
}

SceneObject* Scene::FindAny(std::string_view name) const {
    for (const auto& r : roots_) {
        if (SceneObject* f = FindIn(*r, name, false))
            return f;
    }
    return nullptr;
}

void Scene::ForEachObject(const std::function<void(SceneObject&)>& visit) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        Visit(*roots_[i], visit);
}

void Scene::NoteComponentRemoved(SceneObject& owner) {
    pendingComponentRemoval_.push_back(owner.Id());
    NoteStructureChanged();
}

// The tree changes in most frames of a busy scene (every fragment and pop is an object), so
// the list is rebuilt often: a plain walk over the cached behaviour pointers, no std::function
// and no dynamic_cast per component.
void Scene::CollectBehaviours(const SceneObject& o) {
    for (const auto& c : o.Components()) {
        if (Behaviour* b = c->behaviour_) {
            behaviours_.push_back(b);
            if (!b->started_)
                ++unstarted_;
        }
    }
    for (size_t i = 0; i < o.ChildCount(); ++i)
        CollectBehaviours(o.Child(i));
}

void Scene::RebuildBehaviourList() {
    behaviours_.clear();
    unstarted_ = 0;
    for (const auto& r : roots_)
        CollectBehaviours(*r);
    structureChanged_ = false;
}

const std::vector<Behaviour*>& Scene::Behaviours() {
    if (structureChanged_)
        RebuildBehaviourList();
    return behaviours_;
}

void Scene::RunCreationSteps() {
    if (unstarted_ == 0)
        return;
    // A copy: creation steps may add objects, which start next frame.
    phaseList_ = Behaviours();
    for (Behaviour* b : phaseList_) {
        if (b->started_ || b->IsRemoved() || !b->Object().ActiveInHierarchy())
            continue;
        b->started_ = true;
        --unstarted_;
        Guarded(*engine_, "creation step", [b] { b->Start(); });
    }
}

void Scene::RunUpdates() {
    phaseList_ = Behaviours();
    for (Behaviour* b : phaseList_) {
        if (!b->started_ || !b->enabled || b->IsRemoved() || !b->Object().ActiveInHierarchy()) {
            continue;
        }
        Guarded(*engine_, "per-frame step", [b] { b->Update(); });
    }
}

void Scene::RunPhysics(float dt) {
    physics_->Step(dt);
    Guarded(*engine_, "trigger contact", [this] { physics_->ReportContacts(); });
}

void Scene::RunTweens(float dt) {
    Guarded(*engine_, "tween", [this, dt] { tweens_->Advance(dt); });
}

void Scene::RunSequences() {
    Guarded(*engine_, "timed sequence", [this] { sequences_.ResumeDue(); });
}

void Scene::CarryOutRemovals() {
    // Destructors may ask for more removals; keep going until none is left.
    while (!pendingRemoval_.empty() || !pendingComponentRemoval_.empty()) {
        std::vector<ObjectId> objects;
        objects.swap(pendingRemoval_);
        for (ObjectId id : objects) {
            SceneObject* o = id.Get();
            if (!o)
                continue;  // already gone with a removed parent
            std::unique_ptr<SceneObject> owned;
            if (SceneObject* parent = o->Parent()) {
                owned = parent->DetachChild(*o);
            } else {
                auto it = std::find_if(roots_.begin(), roots_.end(),
                                       [o](const auto& r) { return r.get() == o; });
                if (it == roots_.end())
                    continue;
                owned = std::move(*it);
                roots_.erase(it);
            }
            owned.reset();
        }
        std::vector<ObjectId> owners;
        owners.swap(pendingComponentRemoval_);
        for (ObjectId id : owners) {
            if (SceneObject* o = id.Get())
                o->EraseRemovedComponents();
        }
        NoteStructureChanged();
    }
}

}  // namespace engine
