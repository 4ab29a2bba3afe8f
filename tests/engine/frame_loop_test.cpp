// The frame loop: creation steps, per-frame steps, spawning, removal, taps and scene loads,
// watched through a spy behaviour that records what happens to it and when.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/handler.h"
#include "platform/headless.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Writes what the engine calls on it into a journal held by reference. Spies of one test share
// that list, so the order of its entries is the order of the steps across objects.
class Spy : public Behaviour {
  public:
    Spy(Journal& j, std::string tag) : journal(j), label(std::move(tag)) {}
    void Start() override { Note("start"); }
    // Notes the step before calling the hook, so the entry stands ahead of whatever the hook
    // causes, such as a spawn or a removal.
    void Update() override {
        Note("update");
        if (onUpdate)
            onUpdate(*this);
    }
    // Builds entries such as "a1:update@1": label, step, then the frame it ran in. The tests
    // compare whole strings, so a change of format here breaks their expected values.
    void Note(const std::string& what) {
        journal.push_back(label + ":" + what + "@" + std::to_string(GetEngine().FrameCount()));
    }
    void Tap() { Note("tap"); }

    Journal& journal;
    std::string label;
    // Lets a test act from inside a per-frame step. Empty by default, and Update() checks for
    // that, since calling an empty std::function throws.
    std::function<void(Spy&)> onUpdate;
    int field = 0;
    int fieldSeenAtStart = -1;
};

class FrameLoopTest : public ::testing::Test {
  protected:
    HeadlessRunner runner;
    // Bound to the runner above, so it has to be declared after it: members are initialised in
    // order of declaration.
    Engine& engine = runner.GetEngine();
    Journal journal;

    // Counts exact matches, frame number included: a step that ran in another frame than the one
    // asked for counts as 0.
    int CountOf(const std::string& entry) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }
};

TEST_F(FrameLoopTest, CreationStepsRunOnceInSceneOrderBeforeTheFirstFrame) {
    engine.RegisterScene("A", [&](Scene& s) {
        SceneObject& a = s.CreateObject("a");
        a.AddComponent<Spy>(journal, "a1");
        // Made between a1 and a2, yet expected after both: steps go object by object, a parent's
        // components first in the order they were added, then its children.
        s.CreateObject("a-child", &a).AddComponent<Spy>(journal, "child");
        a.AddComponent<Spy>(journal, "a2");
        s.CreateObject("b").AddComponent<Spy>(journal, "b");
    });
    ASSERT_TRUE(engine.StartWith("A"));
    runner.Step(3);
    // Four starts and four updates make up frame 1. The later frames add four updates each, so
    // three steps leave 16 entries, of which the first eight are compared.
    const Journal firstFrame(journal.begin(), journal.begin() + 8);
    EXPECT_EQ(firstFrame, (Journal{"a1:start@1", "a2:start@1", "child:start@1", "b:start@1",
                                   "a1:update@1", "a2:update@1", "child:update@1", "b:update@1"}));
    EXPECT_EQ(CountOf("a1:start@1"), 1);
    EXPECT_EQ(CountOf("a1:start@2") + CountOf("a1:start@3"), 0);
}

TEST_F(FrameLoopTest, SpawnedObjectStartsNextFrameAndSeesFieldsSetBySpawner) {
    // Lives outside the scene builder because the spawner's hook still reads it in frame 2, long
    // after the builder has returned.
    Template recipe;
    engine.RegisterScene("A", [&](Scene& s) {
        recipe = {"spawned", [&](SceneObject& root) {
                      auto& spy = root.AddComponent<Spy>(journal, "spawned");
                      spy.onUpdate = [](Spy&) {};
                  }};
        auto& spawner = s.CreateObject("spawner").AddComponent<Spy>(journal, "spawner");
        spawner.onUpdate = [&](Spy& self) {
            // Spawns in frame 2 only; without this each frame would add another copy.
            if (self.GetEngine().FrameCount() != 2)
                return;
            SceneObject& o = self.GetScene().Instantiate(recipe, {10, 20, 0});
            // The copy's Start() does not run until frame 3, so a value set here in frame 2 is
            // already in place when it does.
            o.GetComponent<Spy>()->field = 42;  // set right after creating it
        };
    });
    ASSERT_TRUE(engine.StartWith("A"));
    runner.Step(4);
    EXPECT_EQ(CountOf("spawned:update@2"), 0) << "a spawned object ran in its spawn frame";
    EXPECT_EQ(CountOf("spawned:start@3"), 1);
    EXPECT_EQ(CountOf("spawned:update@3"), 1);
    SceneObject* spawned = runner.CurrentScene().Find("spawned");
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->GetComponent<Spy>()->field, 42);
    EXPECT_EQ(spawned->Position(), Vec3(10, 20, 0));
}

TEST_F(FrameLoopTest, InactiveObjectStartsWhenFirstActivated) {
    engine.RegisterScene("A", [&](Scene& s) {
        SceneObject& hidden = s.CreateObject("hidden");
        hidden.AddComponent<Spy>(journal, "hidden");
        hidden.SetActive(false);
    });
    ASSERT_TRUE(engine.StartWith("A"));
    runner.Step(2);
    EXPECT_TRUE(journal.empty());
    // Activated between frames 2 and 3, so the object gets both its Start() and its first Update()
    // in frame 3, in that order.
    runner.CurrentScene().FindAny("hidden")->SetActive(true);
    runner.Step(1);
    EXPECT_EQ(journal, (Journal{"hidden:start@3", "hidden:update@3"}));
}

TEST_F(FrameLoopTest, RemovalHappensAtTheEndOfTheFrame) {
    engine.RegisterScene("A", [&](Scene& s) {
        auto& killer = s.CreateObject("killer").AddComponent<Spy>(journal, "killer");
        SceneObject& victim = s.CreateObject("victim");
        victim.AddComponent<Spy>(journal, "victim");
        // The killer was created first, so its frame 2 step comes before the victim's and the
        // victim must be passed over in that same frame. The captured reference is used in frame 2
        // alone, while the object still exists.
        killer.onUpdate = [&victim](Spy& self) {
            if (self.GetEngine().FrameCount() == 2)
                self.GetScene().Destroy(victim);
        };
    });
    ASSERT_TRUE(engine.StartWith("A"));
    // An id can still be asked after the object is gone, when it tests false; a pointer or
    // reference kept from here would dangle.
    const ObjectId victimId = runner.CurrentScene().Find("victim")->Id();
    runner.Step(1);
    // This is frame 2, in which the removal is asked for. The id is checked right after it, so
    // removal may not slip into frame 3.
    runner.Step(1);
    EXPECT_FALSE(victimId) << "the removed object outlived its frame";
    EXPECT_EQ(CountOf("victim:update@2"), 0) << "an object asked to go still ran its step";
    runner.Step(1);
    EXPECT_EQ(CountOf("victim:update@3"), 0);
}

// Per-frame steps run in scene order however copies are put under parents: in the middle of
// the scene, under an object with nothing before it, after a child with no behaviour, back
// among the roots, twice over, or just after other objects went (the list then has holes).
TEST_F(FrameLoopTest, PerFrameStepsFollowSceneOrderAfterCopiesAreMovedInTheTree) {
    // One way of changing the tree, applied between two frames to a freshly built scene.
    struct Case {
        const char* name;
        std::function<void(Scene&, const Template&)> change;
    };
    auto find = [](Scene& s, const char* name) { return s.FindAny(name); };
    const Case cases[] = {
        {"under an object in the middle",
         [&](Scene& s, const Template& copy) {
             s.Instantiate(copy, {}).SetParent(find(s, "holder"), false);
         }},
        {"under an object with no behaviour before it",
         [&](Scene& s, const Template& copy) {
             s.Instantiate(copy, {}).SetParent(find(s, "empty"), false);
         }},
        {"under a child with no behaviour, after one with",
         [&](Scene& s, const Template& copy) {
             s.Instantiate(copy, {}).SetParent(find(s, "bare"), false);
         }},
        {"under a parent, then back among the roots",
         [&](Scene& s, const Template& copy) {
             s.Instantiate(copy, {}, find(s, "holder")).SetParent(nullptr);
         }},
        {"moved twice, two copies",
         [&](Scene& s, const Template& copy) {
             // The first copy ends under "bare", the second under "empty", which stands before
             // "holder". The second copy's steps must therefore run first of all, and the first
             // copy's between those of "inner" and "gone".
             SceneObject& one = s.Instantiate(copy, {});
             one.SetParent(find(s, "holder"), false);
             one.SetParent(find(s, "bare"), false);
             s.Instantiate(copy, {}).SetParent(find(s, "empty"), false);
         }},
        {"after others went",
         [&](Scene& s, const Template& copy) {
             s.Instantiate(copy, {}).SetParent(find(s, "inner"), false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own runner and log instead of the fixture's, so frame counts and
        // moved objects do not carry over.
        HeadlessRunner run;
        Journal log;
        Template copy;
        run.GetEngine().RegisterScene("A", [&](Scene& s) {
            // The copy brings a child with a behaviour of its own, so a move has to take a whole
            // subtree's steps along, not just one.
            copy = {"copy", [&](SceneObject& root) {
                        root.AddComponent<Spy>(log, "copy");
                        s.CreateObject("copy-child", &root).AddComponent<Spy>(log, "copy-child");
                    }};
            // "empty" and "bare" carry no behaviour, so neither has a step of its own to mark
            // where a copy placed under it belongs in the order.
            s.CreateObject("empty");
            SceneObject& holder = s.CreateObject("holder");
            holder.AddComponent<Spy>(log, "holder");
            s.CreateObject("inner", &holder).AddComponent<Spy>(log, "inner");
            s.CreateObject("bare", &holder);
            s.CreateObject("gone", &holder).AddComponent<Spy>(log, "gone");
            s.CreateObject("tail").AddComponent<Spy>(log, "tail");
        });
        ASSERT_TRUE(run.GetEngine().StartWith("A"));
        run.Step(1);
        Scene& scene = run.CurrentScene();
        // Matches the name in the table above; renaming that case without changing this would
        // leave "gone" in place and the case would no longer test holes.
        if (std::string(c.name) == "after others went") {
            scene.Destroy(*scene.FindAny("gone"));
            run.Step(1);  // gone at the end of this frame
        }
        c.change(scene, copy);
        Journal expected;
        // The expected order is read from the tree itself after the change, not written out by
        // hand. The entries carry the frame count plus one because the steps they describe run in
        // the next frame.
        scene.ForEachObject([&](SceneObject& o) {
            for (const auto& component : o.Components()) {
                if (auto* spy = dynamic_cast<Spy*>(component.get()))
                    expected.push_back(spy->label + ":update@" +
                                       std::to_string(run.GetEngine().FrameCount() + 1));
            }
        });
        // Drops the entries of earlier frames, so that the log holds the coming frame alone.
        log.clear();
        run.Step(1);
        Journal updates;
        for (const std::string& entry : log) {
            // The copies also write their "start" entries in this frame. Those are left out, as
            // only the order of the updates is compared.
            if (entry.find(":update@") != std::string::npos)
                updates.push_back(entry);
        }
        EXPECT_EQ(updates, expected);
    }
}

// A spy that starts a timed sequence from its creation step and notes each point the sequence
// reaches.
class Sequencer : public Spy {
  public:
    using Spy::Spy;
    void Start() override {
        Spy::Start();
        StartSequence("wait", Body());
    }
    // Runs up to the first co_await as soon as it is started, then goes on from there when the
    // wait is over. The waits add up: the second counts from the moment the first ended, so the
    // last note falls 1.5 s after the start.
    Task Body() {
        Note("first-step");
        co_await Wait(0.5);
        Note("after-half-second");
        co_await Wait(1.0);
        Note("after-one-more-second");
    }
};

TEST_F(FrameLoopTest, SequenceRunsFirstStepAtOnceAndResumesWhenItsTimeHasCome) {
    engine.RegisterScene(
        "A", [&](Scene& s) { s.CreateObject("seq").AddComponent<Sequencer>(journal, "seq"); });
    ASSERT_TRUE(engine.StartWith("A"));
    runner.Step(120);
    // Started in frame 1 at t = 0: t = 0.5 is frame 31, t = 1.5 is frame 91.
    EXPECT_EQ(CountOf("seq:first-step@1"), 1);
    EXPECT_EQ(CountOf("seq:after-half-second@31"), 1);
    EXPECT_EQ(CountOf("seq:after-one-more-second@91"), 1);
    // A sequence that has run to its end is taken off the scene's list.
    EXPECT_EQ(runner.CurrentScene().Sequences().Count(), 0u);
}

TEST_F(FrameLoopTest, SequenceEndsWithItsRemovedObjectAndWithItsScene) {
    engine.RegisterScene("A", [&](Scene& s) {
        s.CreateObject("doomed").AddComponent<Sequencer>(journal, "doomed");
        s.CreateObject("stays").AddComponent<Sequencer>(journal, "stays");
    });
    engine.RegisterScene("B", [](Scene&) {});
    ASSERT_TRUE(engine.StartWith("A"));
    // Ten frames are well short of the half second, so both sequences are still in their first
    // wait when their object or scene goes.
    runner.Step(10);
    runner.CurrentScene().Destroy(*runner.CurrentScene().Find("doomed"));
    runner.Step(1);
    engine.LoadScene("B");
    // The first of these frames carries out the load. The rest run far past frame 31, giving a
    // sequence that wrongly survived the time to write its entry.
    runner.Step(200);
    EXPECT_EQ(CountOf("doomed:after-half-second@31"), 0);
    EXPECT_EQ(CountOf("stays:after-half-second@31"), 0) << "a sequence outlived its scene";
    EXPECT_EQ(runner.CurrentScene().Sequences().Count(), 0u);
}

// Subscribes to scene loads from its creation step and notes the state the new scene is in when
// the notification comes.
class Record : public Behaviour {
  public:
    explicit Record(Journal& j) : journal(j) {}
    void Start() override {
        journal.push_back("record:start@" + std::to_string(GetEngine().FrameCount()));
        // The callback gets the new scene as its argument, while GetScene() still gives the scene
        // this record belongs to, the one being left. That is why the entry can name both.
        GetEngine().SubscribeSceneLoaded(*this, [this](Scene& loaded) {
            const bool builtAlready = loaded.Find("record") != nullptr;
            const bool startedAlready = loaded.Find("record")->GetComponent<Record>()->Started();
            journal.push_back(
                std::string("loaded:") + loaded.Name() + (builtAlready ? ":built" : ":missing") +
                (startedAlready ? ":started" : ":fresh") + ":from:" + GetScene().Name());
        });
    }
    Journal& journal;
};

TEST_F(FrameLoopTest, SceneLoadedNotificationComesBetweenBuildAndCreationSteps) {
    // Both scenes use the same builder, so a "record" can be found in whichever one is being
    // loaded.
    auto build = [&](Scene& s) { s.CreateObject("record").AddComponent<Record>(journal); };
    engine.RegisterScene("A", build);
    engine.RegisterScene("B", build);
    ASSERT_TRUE(engine.StartWith("A"));
    runner.Step(2);
    engine.LoadScene("B");
    runner.Step(1);  // frame 3 ends with the load
    EXPECT_EQ(runner.CurrentScene().Name(), "B");
    runner.Step(1);
    // The load at the end of frame 3 finds B's record built but not started; its Start() follows
    // in frame 4. A record that started before the notification would show as ":started".
    EXPECT_EQ(journal,
              (Journal{"record:start@1", "loaded:B:built:fresh:from:A", "record:start@4"}));
    engine.LoadScene("A");
    runner.Step(1);
    // Only the record of the scene being left hears of the load: one notification per load.
    EXPECT_EQ(journal.back(), "loaded:A:built:fresh:from:B");
    // rfind with position 0 matches at the start of the string only, so this counts entries with
    // the prefix "loaded:". Two loads must give two, which also shows that the first scene's
    // record is no longer called in the second load.
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                            [](const std::string& l) { return l.rfind("loaded:", 0) == 0; }),
              2);
}

class Buyer : public Behaviour {
  public:
    explicit Buyer(int& c) : count(c) {}
    // LoadScene() only asks for the change, which comes at the end of the frame. The button
    // therefore still exists after the first purchase, and a second tap in that frame would raise
    // the count to 2.
    void Buy() {
        ++count;
        GetEngine().LoadScene("B");
    }
    // Refers to the test's own variable, so the count can be read after the load has removed the
    // buyer.
    int& count;
};

TEST_F(FrameLoopTest, NoTapIsDeliveredAfterALoadRequestInTheSameFrame) {
    int bought = 0;
    engine.RegisterScene("A", [&](Scene& s) {
        s.CreateObject("canvas").AddComponent<Canvas>();
        SceneObject& button = s.CreateObject("buy", s.Find("canvas"));
        auto& buyer = button.AddComponent<Buyer>(bought);
        button.AddComponent<UIButton>(HM_HANDLER(&buyer, Buyer, Buy), Vec2{100, 50});
    });
    engine.RegisterScene("B", [](Scene&) {});
    ASSERT_TRUE(engine.StartWith("A"));
    runner.Step(1);
    // The last argument tells the fingers apart. Both press in one frame and release together in
    // the next, since a button acts on release.
    runner.Press(0, 0, 0);
    runner.Press(5, 5, 1);
    runner.Step(1);
    runner.Release(0, 0, 0);
    runner.Release(5, 5, 1);  // two fingers on "buy" in one frame
    runner.Step(1);
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(runner.CurrentScene().Name(), "B");
}

TEST_F(FrameLoopTest, ButtonActsOnReleaseInsideOnlyAndWorldHitAreasOnPress) {
    Journal taps;
    engine.RegisterScene("A", [&](Scene& s) {
        SceneObject& canvas = s.CreateObject("canvas");
        canvas.AddComponent<Canvas>();
        SceneObject& button = s.CreateObject("button", &canvas);
        button.SetLocalPosition({0, 100, 0});
        auto& spy = button.AddComponent<Spy>(taps, "button");
        button.AddComponent<UIButton>(HM_HANDLER(&spy, Spy, Tap), Vec2{100, 40});
        SceneObject& rock = s.CreateObject("rock");
        auto& rockSpy = rock.AddComponent<Spy>(taps, "rock");
        rock.AddComponent<CircleCollider2D>(50.0f).tapHandler = HM_HANDLER(&rockSpy, Spy, Tap);
    });
    ASSERT_TRUE(engine.StartWith("A"));
    runner.Step(1);
    // Clears the start entries of frame 1; the update entries that follow are filtered out before
    // the comparison.
    taps.clear();
    runner.Press(0, 100);
    runner.Step(1);
    runner.Release(0, 300);  // dragged off the button
    runner.Step(1);
    // Takes two frames, 4 for the press and 5 for the release, hence "button:tap@5". The press on
    // the rock then falls in frame 6.
    runner.Tap(10, 110);
    runner.Press(0, 0);  // the rock acts on press
    runner.Step(1);
    std::erase_if(taps,
                  [](const std::string& e) { return e.find(":update") != std::string::npos; });
    EXPECT_EQ(taps, (Journal{"button:tap@5", "rock:tap@6"}));
}

TEST(SceneObjectTest, WorldTransformUnderTurnedAndScaledParents) {
    HeadlessRunner runner;
    runner.GetEngine().RegisterScene("A", [](Scene&) {});
    ASSERT_TRUE(runner.GetEngine().StartWith("A"));
    // No frame is run from here on: world values have to be right as soon as a local value or a
    // parent changes.
    Scene& s = runner.CurrentScene();
    SceneObject& parent = s.CreateObject("parent");
    parent.SetLocalPosition({100, 50, 0});
    parent.SetLocalRotation(90);
    parent.SetLocalScale({2, 2, 1});
    SceneObject& child = s.CreateObject("child", &parent);
    child.SetLocalPosition({10, 0, 0});
    const Vec3 p = child.Position();
    EXPECT_NEAR(p.x, 100, 1e-4);
    EXPECT_NEAR(p.y, 70, 1e-4);  // (10, 0) scaled by 2 and turned a quarter left
    EXPECT_NEAR(child.Rotation(), 90, 1e-4);
    EXPECT_NEAR(child.LossyScale().x, 2, 1e-6);

    SceneObject& grandchild = s.CreateObject("grandchild", &child);
    grandchild.SetLocalRotation(-45);
    grandchild.SetLocalPosition({0, 5, 0});
    // The offset (0, 5) is doubled and turned a quarter left by the parents into (-10, 0), which
    // takes (100, 70) to (90, 70). The object's own turn of -45 does not move it, but leaves 90 -
    // 45 = 45 as its world rotation.
    EXPECT_NEAR(grandchild.Position().x, 90, 1e-4);
    EXPECT_NEAR(grandchild.Position().y, 70, 1e-4);
    EXPECT_NEAR(grandchild.Rotation(), 45, 1e-4);

    // Setting a world position and re-parenting keep the point where it is on screen.
    grandchild.SetPosition({0, 0, 0});
    EXPECT_NEAR(grandchild.Position().x, 0, 1e-4);
    EXPECT_NEAR(grandchild.Position().y, 0, 1e-4);
    grandchild.SetPosition({33, -7, 0});
    // With no parent left, local and world values are the same, so the scale of 2 that came from
    // the parent must now show up in the local scale.
    grandchild.SetParent(nullptr, true);
    EXPECT_NEAR(grandchild.Position().x, 33, 1e-3);
    EXPECT_NEAR(grandchild.Position().y, -7, 1e-3);
    EXPECT_NEAR(grandchild.Rotation(), 45, 1e-4);
    EXPECT_NEAR(grandchild.LocalScale().x, 2, 1e-6);
    // Without keeping the world position the local values stay and count from the new parent.
    grandchild.SetParent(&parent, false);
    EXPECT_NEAR(grandchild.LocalPosition().x, 33, 1e-4);
    // Counts direct children: "child" and the grandchild just moved here.
    EXPECT_EQ(parent.ChildCount(), 2u);
}

TEST(SceneObjectTest, TranslateMovesInTheObjectsOwnTurnedFrame) {
    HeadlessRunner runner;
    runner.GetEngine().RegisterScene("A", [](Scene&) {});
    ASSERT_TRUE(runner.GetEngine().StartWith("A"));
    SceneObject& o = runner.CurrentScene().CreateObject("o");
    o.SetLocalRotation(180);
    o.SetLocalScale({3, 3, 1});
    // The move is turned but not scaled: with the scale of 3 applied it would end at 12 instead of
    // 4.
    o.Translate({0, -4, 0});  // "down" in its own frame is up on screen
    EXPECT_NEAR(o.Position().x, 0, 1e-4);
    EXPECT_NEAR(o.Position().y, 4, 1e-4);
}

}  // namespace
}  // namespace engine
