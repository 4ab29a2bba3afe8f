#pragma once
// A scene: the tree of objects of one screen, its templates, and the per-scene machinery
// (timed sequences, tweens, physics). Everything in it ends with it.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/physics.h"
#include "platform/scene_object.h"
#include "platform/task.h"
#include "platform/template.h"
#include "platform/tween.h"

namespace engine {

class Behaviour;
class Engine;

class Scene {
  public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& GetEngine() const { return *engine_; }
    const std::string& Name() const { return name_; }

    // A new object, appended as the last root (or last child of `parent`), at local (0, 0, 0).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Templates are owned by the scene; the reference stays valid as long as it.
    const Template& AddTemplate(std::string name, std::function<void(SceneObject&)> build);
    // A copy of `recipe` at `worldPosition`, unrotated, as the last root or child of `parent`
    // (keeping the world position). Its behaviours get their creation step next frame.
    SceneObject& Instantiate(const Template& recipe, Vec3 worldPosition,
                             SceneObject* parent = nullptr);
    // Removal at the end of the frame, with all children. Asking twice is harmless.
    void Destroy(SceneObject& object);

    // First active object named `name`, depth-first in scene order.
    SceneObject* Find(std::string_view name) const;
    // The same, inactive objects included.
    SceneObject* FindAny(std::string_view name) const;

    size_t RootCount() const { return roots_.size(); }
    SceneObject& Root(size_t i) const { return *roots_[i]; }
    // Visits every object depth-first in scene order (inactive ones too).
    void ForEachObject(const std::function<void(SceneObject&)>& visit) const;
    /// Calls visit(object, underCanvas) for each active object, depth-first in scene order. An
    /// object switched off or on its way out is skipped with everything under it; underCanvas
    /// tells whether the object or one above it carries a Canvas. Allocates nothing; the visit
    /// must not add or remove objects.
    template <class F>
    void ForEachActive(F&& visit) const {
        for (const auto& root : roots_)
            VisitActive(*root, false, visit);
    }

    SequenceScheduler& Sequences() { return sequences_; }
    TweenManager& Tweens() { return *tweens_; }

    /// Shifts the picture of the world (sprites and particles outside a canvas) by `offset`
    /// world units, leaving the UI still: a screen shake. Drawing only: objects, taps and
    /// physics keep their places.
    void SetWorldDrawOffset(Vec2 offset) { worldDrawOffset_ = offset; }
    Vec2 WorldDrawOffset() const { return worldDrawOffset_; }
    PhysicsWorld& Physics() { return *physics_; }
    bool HasPhysics() const { return physics_ != nullptr; }

    // True once the scene's first frame has run its creation steps. Until then its objects
    // stand as the builder laid them out, before any behaviour has set them up: no picture of
    // the scene may be shown.
    bool CreationStepsRun() const { return creationStepsRun_; }

    // The frame phases, called by the engine in this order.
    void RunCreationSteps();
    void RunUpdates();
    void RunPhysics(float dt);
    void RunTweens(float dt);
    void RunSequences();
    void CarryOutRemovals();

    // Every live behaviour in scene order (the cached update list). Cost: free while no
    // behaviour came or went; a pass over the list once some have gone or were added at the very
    // end of the scene order (a copy built by Instantiate, a new object); a walk of the whole
    // tree once one was added anywhere else, or an object holding one moved to another parent.
    const std::vector<Behaviour*>& Behaviours() {
        if (structureChanged_ || gone_ > 0)
            TidyBehaviourList();
        return behaviours_;
    }

    // Bookkeeping from SceneObject and Behaviour.
    void NoteStructureChanged() { structureChanged_ = true; }
    // `moved`, holding behaviours, has just been put under another parent (or among the roots).
    void NoteSubtreeMoved(const SceneObject& moved);
    void NoteBehaviourAdded(Behaviour& behaviour);
    void NoteBehaviourGone(Behaviour& behaviour);
    void NoteComponentRemoved(SceneObject& owner);
    std::vector<std::unique_ptr<SceneObject>>& RootList() { return roots_; }

  private:
    template <class F>
    static void VisitActive(SceneObject& o, bool underCanvas, F& visit) {
        // Its parents were looked at on the way down: only its own removal is left to see.
        if (!o.ActiveSelf() || o.pendingRemoval_)
            return;
        underCanvas = underCanvas || HasCanvas(o);
        visit(o, underCanvas);
        for (size_t i = 0; i < o.ChildCount(); ++i)
            VisitActive(o.Child(i), underCanvas, visit);
    }
    static bool HasCanvas(const SceneObject& o);
    void RebuildBehaviourList();
    void TidyBehaviourList();
    void CollectBehaviours(const SceneObject& o);
    Behaviour* BehaviourBefore(const SceneObject& o) const;
    bool Listed(const Behaviour* b) const {
        return b->listIndex_ < behaviours_.size() && behaviours_[b->listIndex_] == b;
    }
    bool IsLastInSceneOrder(const SceneObject& o) const;

    Engine* engine_;
    std::string name_;
    SequenceScheduler sequences_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::deque<Template> templates_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<ObjectId> pendingRemoval_;
    std::vector<ObjectId> pendingComponentRemoval_;
    std::vector<ObjectId> removing_;  // the queue being carried out
    std::vector<Behaviour*> behaviours_;
    // The copy of behaviours_ a phase walks (its steps may change the tree); kept so that the
    // copy reuses its storage instead of allocating every frame.
    std::vector<Behaviour*> phaseList_;
    std::vector<Behaviour*> moving_, reordered_;  // scratch lists of NoteSubtreeMoved
    bool structureChanged_ = true;  // behaviours_ must be collected again from the tree
    size_t gone_ = 0;               // entries of behaviours_ nulled since it was last tidied
    int unstarted_ = 0;
    bool creationStepsRun_ = false;
    Vec2 worldDrawOffset_;
};

}  // namespace engine
