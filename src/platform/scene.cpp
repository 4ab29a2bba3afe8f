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

// The last behaviour among `o`'s own components, or null.
Behaviour* LastOwnBehaviour(const SceneObject& o) {
    const auto& components = o.Components();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        if (Behaviour* b = (*it)->AsBehaviour())
            return b;
    }
    return nullptr;
}

// The last behaviour of `o` and everything under it, in scene order, or null.
Behaviour* LastBehaviourIn(const SceneObject& o) {
    for (size_t i = o.ChildCount(); i-- > 0;) {
        if (Behaviour* b = LastBehaviourIn(o.Child(i)))
            return b;
    }
    return LastOwnBehaviour(o);
}

void CollectSubtree(const SceneObject& o, std::vector<Behaviour*>& out) {
    for (const auto& c : o.Components()) {
        if (Behaviour* b = c->AsBehaviour())
            out.push_back(b);
    }
    for (size_t i = 0; i < o.ChildCount(); ++i)
        CollectSubtree(o.Child(i), out);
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
    // Its behaviours stay listed, skipped as removed, until they are destroyed.
    object.pendingRemoval_ = true;
    pendingRemoval_.push_back(object.Id());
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

bool Scene::HasCanvas(const SceneObject& o) {
    for (const auto& c : o.Components()) {
        if (c->GetKind() == ComponentKind::Canvas && !c->removed_)
            return true;
    }
    return false;
}

void Scene::ForEachObject(const std::function<void(SceneObject&)>& visit) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        Visit(*roots_[i], visit);
}

void Scene::NoteComponentRemoved(SceneObject& owner) {
    pendingComponentRemoval_.push_back(owner.Id());
}

// The tree changes in most frames of a busy scene (every fragment and pop is an object), yet
// nearly always the same two ways: a copy is built as the last object of the scene, and objects
// go. The list follows both without a walk of the tree: a behaviour added at the very end of
// the scene order is appended, and one that goes leaves a hole that the next reader closes.
// Anything else has the list collected again.
bool Scene::IsLastInSceneOrder(const SceneObject& o) const {
    if (!o.children_.empty())
        return false;
    const SceneObject* node = &o;
    for (; node->parent_; node = node->parent_) {
        if (node->parent_->children_.back().get() != node)
            return false;
    }
    return !roots_.empty() && roots_.back().get() == node;
}

void Scene::NoteBehaviourAdded(Behaviour& behaviour) {
    ++unstarted_;
    // Being the last component of the last object in scene order, it comes after every other.
    if (structureChanged_ || !IsLastInSceneOrder(behaviour.Object())) {
        structureChanged_ = true;
        return;
    }
    behaviour.listIndex_ = behaviours_.size();
    behaviours_.push_back(&behaviour);
}

void Scene::NoteBehaviourGone(Behaviour& behaviour) {
    if (structureChanged_)
        return;
    const size_t i = behaviour.listIndex_;
    if (i >= behaviours_.size() || behaviours_[i] != &behaviour) {
        structureChanged_ = true;  // not where the list has it: collect it all again
        return;
    }
    behaviours_[i] = nullptr;
    ++gone_;
    if (!behaviour.started_)
        --unstarted_;
}

// The behaviour that comes right before `o`'s own in scene order, or null if none does: the
// last one under the siblings before it, else its parent's own, and so on up.
Behaviour* Scene::BehaviourBefore(const SceneObject& o) const {
    for (const SceneObject* node = &o;;) {
        const auto& siblings = node->parent_ ? node->parent_->children_ : roots_;
        // Its place among them, sought from the end: a moved object is most often the last.
        size_t at = siblings.size();
        while (at > 0 && siblings[at - 1].get() != node)
            --at;
        for (size_t i = at > 0 ? at - 1 : 0; i-- > 0;) {
            if (Behaviour* b = LastBehaviourIn(*siblings[i]))
                return b;
        }
        if (!node->parent_)
            return nullptr;
        node = node->parent_;
        if (Behaviour* b = LastOwnBehaviour(*node))
            return b;
    }
}

// A copy made as the last root and then put under a parent (a pop under the canvas) keeps its
// behaviours together in the list: they are taken out and put back right after the behaviour
// before them in their new place, which is far cheaper than collecting the tree again.
void Scene::NoteSubtreeMoved(const SceneObject& moved) {
    if (structureChanged_)
        return;
    moving_.clear();
    CollectSubtree(moved, moving_);
    Behaviour* before = BehaviourBefore(moved);
    const bool listed = std::all_of(moving_.begin(), moving_.end(),
                                    [this](const Behaviour* b) { return Listed(b); });
    if (!listed || (before && !Listed(before))) {
        structureChanged_ = true;
        return;
    }
    for (Behaviour* b : moving_)
        behaviours_[b->listIndex_] = nullptr;
    reordered_.clear();
    if (!before)
        reordered_.insert(reordered_.end(), moving_.begin(), moving_.end());
    for (Behaviour* b : behaviours_) {
        if (!b)
            continue;
        reordered_.push_back(b);
        if (b == before)
            reordered_.insert(reordered_.end(), moving_.begin(), moving_.end());
    }
    behaviours_.swap(reordered_);
    for (size_t i = 0; i < behaviours_.size(); ++i)
        behaviours_[i]->listIndex_ = i;
    gone_ = 0;
}

// A plain walk over the cached behaviour pointers, no std::function and no dynamic_cast per
// component.
void Scene::CollectBehaviours(const SceneObject& o) {
    for (const auto& c : o.Components()) {
        if (Behaviour* b = c->behaviour_) {
            b->listIndex_ = behaviours_.size();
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
    gone_ = 0;
}

void Scene::TidyBehaviourList() {
    if (structureChanged_) {
        RebuildBehaviourList();
    } else if (gone_ > 0) {
        size_t kept = 0;
        for (Behaviour* b : behaviours_) {
            if (!b)
                continue;
            b->listIndex_ = kept;
            behaviours_[kept++] = b;
        }
        behaviours_.resize(kept);
        gone_ = 0;
    }
}

void Scene::RunCreationSteps() {
    creationStepsRun_ = true;  // set first: a creation step may load the next scene
    if (unstarted_ == 0)
        return;
    // A copy: creation steps may add objects, which start next frame.
    phaseList_ = Behaviours();
    for (Behaviour* b : phaseList_) {
        if (b->started_ || b->RemovedItself() || !b->Object().ActiveAndStaying())
            continue;
        b->started_ = true;
        --unstarted_;
        Guarded(*engine_, "creation step", [b] { b->Start(); });
    }
}

void Scene::RunUpdates() {
    phaseList_ = Behaviours();
    for (Behaviour* b : phaseList_) {
        if (!b->started_ || !b->enabled || b->RemovedItself() || !b->Object().ActiveAndStaying()) {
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
        // Swapped with a list kept for the purpose, so that neither queue gives its storage up.
        removing_.swap(pendingRemoval_);
        for (ObjectId id : removing_) {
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
        removing_.clear();
        removing_.swap(pendingComponentRemoval_);
        for (ObjectId id : removing_) {
            if (SceneObject* o = id.Get())
                o->EraseRemovedComponents();
        }
        removing_.clear();
    }
}

}  // namespace engine
