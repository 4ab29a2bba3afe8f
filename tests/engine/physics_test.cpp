// 2D physics through real scenes: trigger contacts between colliders that move in every way the
// game moves them, tap hit areas, gravity, and objects that come and go during a frame.

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/handler.h"
#include "platform/headless.h"
#include "platform/physics.h"
#include "platform/sprite_renderer.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Records each contact it hears of as "label<other@frame" and runs an optional script each
// frame and on each contact.
class Probe : public Behaviour {
  public:
    Probe(Journal& j, std::string tag) : journal(j), label(std::move(tag)) {}
    void Update() override {
        if (step)
            step(*this, static_cast<int>(GetEngine().FrameCount()));
    }
    void OnTriggerEnter2D(Collider2D& other) override {
        journal.push_back(label + "<" + other.Object().Name() + "@" +
                          std::to_string(GetEngine().FrameCount()));
        if (onEnter)
            onEnter(*this, other);
    }
    void Tap() { journal.push_back(label + ":tap@" + std::to_string(GetEngine().FrameCount())); }

    Journal& journal;
    std::string label;
    std::function<void(Probe&, int frame)> step;
    std::function<void(Probe&, Collider2D&)> onEnter;
};

class PhysicsTest : public ::testing::Test {
  protected:
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    Journal journal;

    Scene& Start(std::function<void(Scene&)> build) {
        engine.RegisterScene("Physics", std::move(build));
        EXPECT_TRUE(engine.StartWith("Physics"));
        return runner.CurrentScene();
    }
    // An object at (x, y) with a probe labelled by its name.
    Probe& Object(Scene& s, const std::string& name, float x, float y,
                  SceneObject* parent = nullptr) {
        SceneObject& o = s.CreateObject(name, parent);
        o.SetLocalPosition({x, y, 0});
        return o.AddComponent<Probe>(journal, name);
    }
    Journal Contacts() const {
        Journal out;
        std::copy_if(journal.begin(), journal.end(), std::back_inserter(out),
                     [](const std::string& e) { return e.find('<') != std::string::npos; });
        return out;
    }
};

// Moves its object along a script of world x positions, one per frame (a tween as seen by the
// physics step: the object simply stands somewhere else each frame).
std::function<void(Probe&, int)> WalkX(std::vector<float> xs) {
    return [xs = std::move(xs)](Probe& p, int frame) {
        const size_t i = std::min(static_cast<size_t>(frame - 1), xs.size() - 1);
        const Vec3 at = p.Object().Position();
        p.Object().SetPosition({xs[i], at.y, at.z});
    };
}

TEST_F(PhysicsTest, AnOverlapIsReportedOnceToBothSidesAndAgainAfterItEnds) {
    Start([&](Scene& s) {
        Probe& mover = Object(s, "mover", -100, 0);
        mover.Object().AddComponent<BoxCollider2D>(Vec2{20, 20}).isTrigger = true;
        mover.Object().AddComponent<CircleCollider2D>(5.0f);  // its own colliders never meet
        // Touching from frame 3 to 6, apart at 7 and 8, touching again from 9 on.
        mover.step = WalkX({-100, -50, -15, -10, 0, 5, 50, 100, 0, 0, 0, 0});
        Object(s, "block", 0, 0).Object().AddComponent<BoxCollider2D>(Vec2{20, 20});
    });
    runner.Step(12);
    EXPECT_EQ(Contacts(),
              (Journal{"mover<block@3", "block<mover@3", "mover<block@9", "block<mover@9"}));
}

enum class Body { None, Dynamic, Kinematic, Static };

const char* Name(Body b) {
    switch (b) {
        case Body::None:
            return "no body";
        case Body::Dynamic:
            return "dynamic";
        case Body::Kinematic:
            return "kinematic";
        case Body::Static:
            return "static";
    }
    return "?";
}

void Give(SceneObject& o, Body b) {
    if (b == Body::None)
        return;
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.gravityScale = 0;
    rb.kind = b == Body::Dynamic     ? Rigidbody2D::Kind::Dynamic
              : b == Body::Kinematic ? Rigidbody2D::Kind::Kinematic
                                     : Rigidbody2D::Kind::Static;
}

// Whatever bodies the two sides have, whichever side is the trigger (both included), the
// overlap is reported exactly once to each; two solid colliders are never reported.
TEST(PhysicsContactTable, EveryPairingOfBodiesAndTriggersMeets) {
    const Body kinds[] = {Body::None, Body::Dynamic, Body::Kinematic, Body::Static};
    struct Triggers {
        bool mover, block;
    };
    const Triggers triggerCases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (Body moverBody : kinds) {
        for (Body blockBody : kinds) {
            for (Triggers t : triggerCases) {
                SCOPED_TRACE(std::string(Name(moverBody)) + (t.mover ? " trigger" : " solid") +
                             " meets " + Name(blockBody) + (t.block ? " trigger" : " solid"));
                HeadlessRunner runner;
                Journal journal;
                runner.GetEngine().RegisterScene("Physics", [&](Scene& s) {
                    SceneObject& mover = s.CreateObject("mover");
                    mover.SetLocalPosition({-100, 0, 0});
                    Give(mover, moverBody);
                    mover.AddComponent<CircleCollider2D>(10.0f).isTrigger = t.mover;
                    auto& probe = mover.AddComponent<Probe>(journal, "mover");
                    probe.step = WalkX({-100, -60, -30, -15, -15, -15});
                    SceneObject& block = s.CreateObject("block");
                    Give(block, blockBody);
                    block.AddComponent<BoxCollider2D>(Vec2{20, 20}).isTrigger = t.block;
                    block.AddComponent<Probe>(journal, "block");
                });
                ASSERT_TRUE(runner.GetEngine().StartWith("Physics"));
                runner.Step(6);
                const Journal expected =
                    t.mover || t.block ? Journal{"mover<block@4", "block<mover@4"} : Journal{};
                EXPECT_EQ(journal, expected);
            }
        }
    }
}

TEST_F(PhysicsTest, AChildOfATurningParentMeetsWhatIsWhereItHasTurnedTo) {
    Start([&](Scene& s) {
        // A wheel turning 3 degrees a frame clockwise; its obstacle starts at three o'clock and
        // passes the hamster at six o'clock after 30 frames, then once a turn (120 frames).
        Probe& wheel = Object(s, "wheel", 0, 0);
        wheel.step = [](Probe& p, int) { p.Object().Rotate(-3); };
        Probe& obstacle = Object(s, "obstacle", 176, 0, &wheel.Object());
        obstacle.Object().AddComponent<CircleCollider2D>(10.0f).isTrigger = true;
        Object(s, "hamster", 0, -176).Object().AddComponent<CircleCollider2D>(10.0f);
    });
    runner.Step(160);
    // The centres are 2 * 176 * sin(d / 2) apart at an angle d to go: 18.4 (touching) at 6
    // degrees (frame 28), 27.6 at 9 degrees (frame 27).
    EXPECT_EQ(Contacts(), (Journal{"obstacle<hamster@28", "hamster<obstacle@28",
                                   "obstacle<hamster@148", "hamster<obstacle@148"}));
}

TEST_F(PhysicsTest, AChildOfAFallingBodyMeetsWhereTheStepHasJustCarriedIt) {
    Start([&](Scene& s) {
        Probe& cart = Object(s, "cart", 0, 0);
        auto& rb = cart.Object().AddComponent<Rigidbody2D>();
        rb.gravityScale = 0;
        rb.velocity = {0, -60};  // down 1 unit a frame
        Object(s, "gem", 0, -10, &cart.Object())
            .Object()
            .AddComponent<CircleCollider2D>(5.0f)
            .isTrigger = true;
        Object(s, "floor", 0, -40.5f).Object().AddComponent<BoxCollider2D>(Vec2{10, 10});
    });
    runner.Step(25);
    // After the step of frame f the cart is at -f and the gem's bottom at -f - 15, below the
    // floor's top (-35.5) from frame 21 on.
    EXPECT_EQ(Contacts(), (Journal{"gem<floor@21", "floor<gem@21"}));
}

TEST_F(PhysicsTest, TwoObjectsMovedByCodeEachFrameMeetOnce) {
    Start([&](Scene& s) {
        Probe& pickaxe = Object(s, "pickaxe", 0, 20);
        pickaxe.Object().AddComponent<BoxCollider2D>(Vec2{30, 10}).isTrigger = true;
        // Down 40 units over three frames, back up over six, twice.
        const float ys[] = {20, 6.67f, -6.67f, -20, -13.3f, -6.67f, 0, 6.67f, 13.3f, 20};
        pickaxe.step = [ys](Probe& p, int frame) {
            p.Object().SetLocalPosition({0, ys[(frame - 1) % 10], 0});
        };
        // A piece on a rim that itself slides left 1 unit a frame.
        Probe& piece = Object(s, "piece", 5, -35);
        piece.Object().AddComponent<CircleCollider2D>(12.0f);
        piece.step = [](Probe& p, int) { p.Object().Translate({-1, 0, 0}); };
    });
    runner.Step(20);
    // The pickaxe's bottom edge (y - 5) reaches the piece's top (-23) at y = -20, frames 4
    // and 14; at frames 3 and 13 its edge is at -11.67.
    EXPECT_EQ(Contacts(), (Journal{"pickaxe<piece@4", "piece<pickaxe@4", "pickaxe<piece@14",
                                   "piece<pickaxe@14"}));
}

TEST_F(PhysicsTest, AnObjectMovedByATweenMeetsAnotherMovedByATween) {
    Start([&](Scene& s) {
        Probe& a = Object(s, "a", -100, 0);
        a.Object().AddComponent<CircleCollider2D>(9.0f).isTrigger = true;
        Probe& b = Object(s, "b", 100, 0);
        b.Object().AddComponent<CircleCollider2D>(9.0f);
        s.Tweens().Play(Tween::MoveBy(a.Object(), {100, 0, 0}, 1.0f).SetEase(Ease::Linear));
        s.Tweens().Play(Tween::MoveBy(b.Object(), {-100, 0, 0}, 1.0f).SetEase(Ease::Linear));
    });
    runner.Step(90);
    // After the tween phase of frame f each has covered f / 60 of its way; the step of frame
    // f + 1 sees that. They touch once less than 18 units apart: 200 (1 - f / 60) < 18 from
    // f = 55, so the step of frame 56 reports it, and nothing after, though they stay together.
    EXPECT_EQ(Contacts(), (Journal{"a<b@56", "b<a@56"}));
}

TEST_F(PhysicsTest, ABodylessTriggerMeetsABodylessColliderPlacedOnIt) {
    Start([&](Scene& s) {
        Object(s, "sensor", 0, 0)
            .Object()
            .AddComponent<PolygonCollider2D>(std::vector<Vec2>{{-10, -10}, {10, -10}, {0, 10}})
            .isTrigger = true;
        Object(s, "wall", 5, 0).Object().AddComponent<BoxCollider2D>(Vec2{4, 40});
    });
    runner.Step(3);
    EXPECT_EQ(Contacts(), (Journal{"sensor<wall@1", "wall<sensor@1"}));
}

TEST_F(PhysicsTest, AHandlerMayRemoveBothObjectsAndNoOneHearsOfThemAfterwards) {
    Scene& scene = Start([&](Scene& s) {
        Probe& a = Object(s, "a", 0, 0);
        a.Object().AddComponent<CircleCollider2D>(10.0f).isTrigger = true;
        a.onEnter = [](Probe& self, Collider2D& other) {
            self.GetScene().Destroy(other.Object());
            self.GetScene().Destroy(self.Object());
        };
        Object(s, "b", 5, 0).Object().AddComponent<CircleCollider2D>(10.0f);
        // A third collider on both of them: its contacts come later in the same frame.
        Object(s, "c", 2, 0).Object().AddComponent<CircleCollider2D>(10.0f).isTrigger = true;
    });
    runner.Step(1);
    EXPECT_EQ(Contacts(), (Journal{"a<b@1"}));
    runner.Step(3);
    EXPECT_EQ(scene.FindAny("a"), nullptr);
    EXPECT_EQ(scene.FindAny("b"), nullptr);
    EXPECT_EQ(Contacts(), (Journal{"a<b@1"}));
    EXPECT_EQ(scene.Physics().Colliders().size(), 1u);
}

TEST_F(PhysicsTest, AThrowingHandlerIsLoggedAndTheOtherContactsStillArrive) {
    Start([&](Scene& s) {
        Probe& a = Object(s, "a", 0, 0);
        a.Object().AddComponent<CircleCollider2D>(10.0f).isTrigger = true;
        a.onEnter = [](Probe&, Collider2D&) { throw std::runtime_error("no gem"); };
        Object(s, "b", 5, 0).Object().AddComponent<CircleCollider2D>(10.0f);
        Object(s, "c", -5, 0).Object().AddComponent<CircleCollider2D>(10.0f);
    });
    runner.Step(1);
    EXPECT_EQ(Contacts(), (Journal{"a<b@1", "b<a@1", "a<c@1", "c<a@1"}));
    const auto lines = runner.GetLog().Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("trigger contact on \"a\" failed: no gem") !=
                                       std::string::npos;
                            }),
              2);
}

// A collider that stops taking part (disabled, object deactivated, component removed) and the
// one it overlapped: when it comes back while still overlapping, that is a new contact.
TEST_F(PhysicsTest, CollidersThatAreOffTakePartInNothingAndMeetAgainWhenBackOn) {
    struct Case {
        const char* what;
        std::function<void(SceneObject&, Collider2D&, bool on)> set;
        bool comesBack;
    };
    const Case cases[] = {
        {"disabled", [](SceneObject&, Collider2D& c, bool on) { c.enabled = on; }, true},
        {"deactivated", [](SceneObject& o, Collider2D&, bool on) { o.SetActive(on); }, true},
        {"removed",
         [](SceneObject& o, Collider2D& c, bool on) {
             if (!on)
                 o.RemoveComponent(c);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessRunner runner;
        Journal journal;
        runner.GetEngine().RegisterScene("Physics", [&](Scene& s) {
            SceneObject* gem = &s.CreateObject("gem");
            gem->AddComponent<Probe>(journal, "gem");
            Collider2D* col = &gem->AddComponent<CircleCollider2D>(10.0f);
            col->isTrigger = true;
            SceneObject& hamster = s.CreateObject("hamster");
            hamster.AddComponent<BoxCollider2D>(Vec2{10, 10});
            // Off at frame 2, back on at frame 4 (before the physics of that frame).
            hamster.AddComponent<Probe>(journal, "hamster").step = [gem, col, &c](Probe&,
                                                                                  int frame) {
                if (frame == 2)
                    c.set(*gem, *col, false);
                if (frame == 4)
                    c.set(*gem, *col, true);
            };
        });
        ASSERT_TRUE(runner.GetEngine().StartWith("Physics"));
        runner.Step(6);
        Journal expected{"gem<hamster@1", "hamster<gem@1"};
        if (c.comesBack) {
            // The gem's own behaviour sleeps while its object is inactive, but it is back in
            // time to hear of the contact.
            expected.insert(expected.end(), {"gem<hamster@4", "hamster<gem@4"});
        }
        EXPECT_EQ(journal, expected);
    }
}

TEST_F(PhysicsTest, TheTopmostHitAreaGetsThePressAndOthersNever) {
    // Two hit areas over the same point. The later one in scene order is on top unless the
    // earlier one's sprite (its own or a parent's) sorts higher; an area that is off is passed
    // over in favour of the one below.
    struct Case {
        const char* what;
        int lowerOrder, upperOrder;
        bool orderOnParent;
        std::function<void(SceneObject& upper, Collider2D&)> change;
        const char* expected;
    };
    const Case cases[] = {
        {"equal orders: later wins", 0, 0, false, nullptr, "upper"},
        {"higher order wins though earlier", 5, 0, false, nullptr, "lower"},
        {"order taken from the parent's sprite", 5, 0, true, nullptr, "lower"},
        {"disabled top", 0, 0, false, [](SceneObject&, Collider2D& c) { c.enabled = false; },
         "lower"},
        {"inactive top", 0, 0, false, [](SceneObject& o, Collider2D&) { o.SetActive(false); },
         "lower"},
        {"removed top", 0, 0, false, [](SceneObject& o, Collider2D& c) { o.RemoveComponent(c); },
         "lower"},
        {"top scaled to nothing", 0, 0, false,
         [](SceneObject& o, Collider2D&) {
             o.SetLocalScale({0, 0, 1});
         },
         "lower"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessRunner runner;
        Journal taps;
        runner.GetEngine().RegisterScene("Physics", [&](Scene& s) {
            auto area = [&](const std::string& name, int order) -> SceneObject& {
                SceneObject& holder = s.CreateObject(name + "-sprite");
                SceneObject& o = c.orderOnParent ? s.CreateObject(name, &holder) : holder;
                holder.AddComponent<SpriteRenderer>(nullptr, order);
                auto& probe = o.AddComponent<Probe>(taps, name);
                o.AddComponent<CircleCollider2D>(30.0f).tapHandler = HM_HANDLER(&probe, Probe, Tap);
                return o;
            };
            area("lower", c.lowerOrder);
            SceneObject& upper = area("upper", c.upperOrder);
            upper.SetLocalPosition({10, 0, 0});
            if (c.change)
                c.change(upper, *upper.GetComponent<Collider2D>());
        });
        ASSERT_TRUE(runner.GetEngine().StartWith("Physics"));
        runner.Step(1);
        runner.Tap(5, 0);
        EXPECT_EQ(taps, (Journal{std::string(c.expected) + ":tap@2"}));
    }
}

// Hit areas on scaled, turned, parented objects with offsets: the tap test (OverlapPoint) and
// the physics shape agree with the shape as drawn, and so does the box around it. A tiny
// trigger probe stands at each point.
TEST_F(PhysicsTest, HitAreasAndPhysicsShapesFollowScaleTurnParentAndOffset) {
    struct Point {
        Vec2 at;
        bool inside;
    };
    struct Case {
        const char* what;
        std::function<Collider2D&(Scene&)> build;
        std::vector<Point> points;
        WorldBox bounds;
    };
    const std::vector<Case> cases = {
        {"box with offset under a turned, scaled parent",
         [](Scene& s) -> Collider2D& {
             SceneObject& parent = s.CreateObject("parent");
             parent.SetLocalPosition({100, 50, 0});
             parent.SetLocalRotation(90);
             parent.SetLocalScale({2, 2, 1});
             SceneObject& o = s.CreateObject("area", &parent);
             o.SetLocalPosition({10, 0, 0});  // world (100, 70)
             auto& box = o.AddComponent<BoxCollider2D>(Vec2{20, 10});
             box.offset = {5, 0};  // world centre (100, 80); after the turn 20 wide, 40 tall
             return box;
         },
         {{{100, 80}, true},
          {{100, 98}, true},
          {{100, 102}, false},
          {{92, 80}, true},
          {{88, 80}, false},
          {{108, 62}, true},
          {{112, 80}, false}},
         {90, 60, 110, 100}},
        {"circle with offset, unevenly scaled",
         [](Scene& s) -> Collider2D& {
             SceneObject& o = s.CreateObject("area");
             o.SetLocalPosition({-50, -50, 0});
             o.SetLocalScale({3, 1, 1});
             auto& circle = o.AddComponent<CircleCollider2D>(10.0f);
             circle.offset = {10, 0};  // world centre (-20, -50), radius 30 (the larger axis)
             return circle;
         },
         {{{-20, -50}, true},
          {{-20, -22}, true},
          {{-20, -18}, false},
          {{-48, -50}, true},
          {{-52, -50}, false}},
         {-50, -80, 10, -20}},
        {"hollow outline (an L), turned and mirrored",
         [](Scene& s) -> Collider2D& {
             SceneObject& o = s.CreateObject("area");
             o.SetLocalRotation(180);
             o.SetLocalScale({-1, 1, 1});  // together: a flip upside down
             // An L: a 40 x 10 foot and a 10 x 40 upright at the left, drawn clockwise.
             return o.AddComponent<PolygonCollider2D>(
                 std::vector<Vec2>{{0, 0}, {0, 40}, {10, 40}, {10, 10}, {40, 10}, {40, 0}});
         },
         {{{5, -5}, true},
          {{5, -35}, true},
          {{35, -5}, true},
          {{25, -25}, false},
          {{5, 5}, false},
          {{-5, -5}, false}},
         {0, -40, 40, 0}},
        {"box scaled to nothing (as a pop starts)",
         [](Scene& s) -> Collider2D& {
             SceneObject& o = s.CreateObject("area");
             o.SetLocalPosition({50, 50, 0});
             o.SetLocalScale({0, 0, 1});
             return o.AddComponent<BoxCollider2D>(Vec2{20, 20});
         },
         {{{50, 50}, false}, {{0, 0}, false}},
         {50, 50, 50, 50}},
        {"nine-cornered convex outline",
         [](Scene& s) -> Collider2D& {
             SceneObject& o = s.CreateObject("area");
             std::vector<Vec2> ring;
             for (int i = 0; i < 9; ++i) {
                 const float a = DegToRad(40.0f * static_cast<float>(i));
                 ring.push_back({40 * std::cos(a), 40 * std::sin(a)});
             }
             return o.AddComponent<PolygonCollider2D>(ring);
         },
         {{{0, 0}, true},
          {{-35, 0}, true},
          {{30, 15}, true},
          {{0, 36}, true},
          {{0, 41}, false},
          {{-39, 10}, false}},
         {40 * std::cos(DegToRad(160)), -40 * std::sin(DegToRad(80)), 40,
          40 * std::sin(DegToRad(80))}},
    };
    for (const Case& c : cases) {
        for (const Point& p : c.points) {
            SCOPED_TRACE(std::string(c.what) + " at (" + std::to_string(p.at.x) + ", " +
                         std::to_string(p.at.y) + ")");
            HeadlessRunner runner;
            Journal journal;
            Collider2D* area = nullptr;
            runner.GetEngine().RegisterScene("Physics", [&](Scene& s) {
                area = &c.build(s);
                SceneObject& probe = s.CreateObject("probe");
                probe.SetLocalPosition({p.at.x, p.at.y, 0});
                probe.AddComponent<CircleCollider2D>(0.1f).isTrigger = true;
                probe.AddComponent<Probe>(journal, "probe");
            });
            ASSERT_TRUE(runner.GetEngine().StartWith("Physics"));
            EXPECT_EQ(area->OverlapPoint(p.at), p.inside);
            const WorldBox b = area->WorldBounds();
            EXPECT_NEAR(b.left, c.bounds.left, 1e-3);
            EXPECT_NEAR(b.bottom, c.bounds.bottom, 1e-3);
            EXPECT_NEAR(b.right, c.bounds.right, 1e-3);
            EXPECT_NEAR(b.top, c.bounds.top, 1e-3);
            runner.Step(1);
            EXPECT_EQ(journal.size(), p.inside ? 1u : 0u);
        }
    }
}

TEST_F(PhysicsTest, AColliderRemovedInItsCreationStepIsNeverTappedOrTouched) {
    // The mining rock spawns a fragment on each press; the fragment's creation step removes
    // its collider (unless it is a keeper). The fragment sorts above the rock.
    class Fragment : public Probe {
      public:
        using Probe::Probe;
        void Start() override {
            if (!keep)
                Object().RemoveComponent(*Object().GetComponent<Collider2D>());
        }
        bool keep = false;
    };
    bool keep = false;
    Template recipe;
    Start([&](Scene& s) {
        recipe = {"fragment", [&](SceneObject& root) {
                      root.AddComponent<SpriteRenderer>(nullptr, 10);
                      auto& fragment = root.AddComponent<Fragment>(journal, "fragment");
                      fragment.keep = keep;
                      auto& col = root.AddComponent<CircleCollider2D>(30.0f);
                      col.tapHandler = HM_HANDLER(static_cast<Probe*>(&fragment), Probe, Tap);
                      col.isTrigger = true;
                  }};
        SceneObject& rock = s.CreateObject("rock");
        rock.AddComponent<SpriteRenderer>(nullptr, 0);
        Probe* probe = &rock.AddComponent<Probe>(journal, "rock");
        rock.AddComponent<CircleCollider2D>(100.0f).tapHandler =
            Handler::Function("Mine.TapMine", [&, probe] {
                probe->Tap();
                probe->GetScene().Instantiate(recipe, {0, 0, 0});
            });
        // A sensor where fragments appear.
        Object(s, "sensor", 0, 0).Object().AddComponent<BoxCollider2D>(Vec2{5, 5}).isTrigger = true;
    });
    runner.Step(1);
    journal.clear();
    // Two fingers in one frame: the second press comes before the fragment's creation step.
    runner.Press(0, 0, 0);
    runner.Press(1, 1, 1);
    runner.Step(1);
    runner.Release(0, 0, 0);
    runner.Release(1, 1, 1);
    runner.Step(1);
    runner.Tap(0, 0);
    EXPECT_EQ(journal, (Journal{"rock:tap@2", "rock:tap@2", "rock:tap@4"}))
        << "a fragment that loses its collider on creation was tapped or touched";

    // A keeper is tapped once its creation step has run, and met by the sensor.
    keep = true;
    journal.clear();
    runner.Tap(0, 0);
    runner.Tap(0, 0);
    EXPECT_EQ(journal, (Journal{"rock:tap@6", "rock<fragment@7", "fragment<rock@7",
                                "sensor<fragment@7", "fragment<sensor@7", "fragment:tap@8"}));
}

TEST_F(PhysicsTest, AThirdOfTheGravityScaleFallsAThirdAsFar) {
    Rigidbody2D* full = nullptr;
    Rigidbody2D* third = nullptr;
    Start([&](Scene& s) {
        full = &s.CreateObject("full").AddComponent<Rigidbody2D>();
        SceneObject& slow = s.CreateObject("third");
        slow.SetLocalPosition({50, 0, 0});
        third = &slow.AddComponent<Rigidbody2D>();
        third->gravityScale /= 3;
    });
    constexpr int kFrames = 30;
    runner.Step(kFrames);
    // Box2D's step: velocity first, then position, so after n steps the fall is
    // g dt^2 n (n + 1) / 2 and the speed g dt n.
    const float dt = Engine::kFrameTime;
    const float fall = PhysicsWorld::kGravity * dt * dt * kFrames * (kFrames + 1) / 2;
    EXPECT_NEAR(full->Object().Position().y, -fall, fall * 1e-3f);
    EXPECT_NEAR(third->Object().Position().y, -fall / 3, fall * 1e-3f);
    EXPECT_NEAR(full->velocity.y, -PhysicsWorld::kGravity * dt * kFrames, 0.5f);
    EXPECT_NEAR(third->velocity.y, -PhysicsWorld::kGravity * dt * kFrames / 3, 0.5f);
    EXPECT_FLOAT_EQ(third->Object().Position().x, 50);
}

// Box2D's profiling timer is the game's, which reads no clock: the library's own is read several
// times for every island a step solves, and every free fragment is an island of its own.
TEST(PhysicsBox2DTimer, ReadsNoClock) {
    b2Timer timer;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(timer.GetMilliseconds(), 0.0f);
}

// A fragment pushes itself along its own turned frame each frame and gravity acts on top; the
// pushes must not wipe out the speed gravity has built up.
TEST_F(PhysicsTest, AnObjectsOwnMovesAndGravityAddUp) {
    struct Throw {
        float turn;                 // degrees; the fragment moves "down" in its own frame
        float perFrame;             // units a frame
        float scale;                // gravity scale
        int lowFrames, highFrames;  // frames until it is below the view (y < -335)
    };
    // Thrown from the middle of the view: the feel the gravity value is tuned for.
    const Throw throws[] = {
        {180, 6, 1, 70, 80},           // straight up, fastest: 1.2 to 1.3 s
        {180, 3, 1, 55, 65},           // straight up, slowest
        {90, 6, 1, 45, 55},            // sideways
        {0, 3, 1, 35, 45},             // straight down, slowest: the quickest way out
        {180, 6, 1 / 3.0f, 165, 180},  // a crystal thrown straight up: just within its 3 s
        {0, 3, 1 / 3.0f, 55, 65},
    };
    for (const Throw& t : throws) {
        SCOPED_TRACE("turned " + std::to_string(t.turn) + ", " + std::to_string(t.perFrame) +
                     " a frame, gravity scale " + std::to_string(t.scale));
        HeadlessRunner runner;
        Journal journal;
        int gone = 0;
        float highest = 0;
        runner.GetEngine().RegisterScene("Physics", [&](Scene& s) {
            SceneObject& o = s.CreateObject("fragment");
            o.SetLocalRotation(t.turn);
            o.AddComponent<Rigidbody2D>().gravityScale = t.scale;
            o.AddComponent<Probe>(journal, "fragment").step = [&](Probe& p, int frame) {
                p.Object().Translate({0, -t.perFrame, 0});
                highest = std::max(highest, p.Object().Position().y);
                if (!gone && p.Object().Position().y < -335)
                    gone = frame;
            };
        });
        ASSERT_TRUE(runner.GetEngine().StartWith("Physics"));
        runner.Step(240);
        EXPECT_GE(gone, t.lowFrames);
        EXPECT_LE(gone, t.highFrames);
        if (t.turn == 180 && t.perFrame == 6 && t.scale == 1) {
            EXPECT_NEAR(highest, 65, 10);
        }
    }
}

TEST_F(PhysicsTest, SolidCollidersCarryDynamicBodiesAndTriggersLetThemThrough) {
    Rigidbody2D* onSolid = nullptr;
    Rigidbody2D* onTrigger = nullptr;
    Start([&](Scene& s) {
        SceneObject& floor = s.CreateObject("floor");
        floor.SetLocalPosition({-60, -100, 0});
        floor.AddComponent<BoxCollider2D>(Vec2{100, 20});
        SceneObject& mat = s.CreateObject("mat");
        mat.SetLocalPosition({60, -100, 0});
        mat.AddComponent<BoxCollider2D>(Vec2{100, 20}).isTrigger = true;
        auto drop = [&s](const char* name, float x) {
            SceneObject& box = s.CreateObject(name);
            box.SetLocalPosition({x, 0, 0});
            box.AddComponent<BoxCollider2D>(Vec2{20, 20});
            return &box.AddComponent<Rigidbody2D>();
        };
        onSolid = drop("a", -60);
        onTrigger = drop("b", 60);
    });
    runner.Step(120);
    // Resting on the floor's top (-90) with its half height of 10, within Box2D's skin.
    EXPECT_NEAR(onSolid->Object().Position().y, -80, 1.0f);
    EXPECT_NEAR(onSolid->velocity.y, 0, 1.0f);
    EXPECT_LT(onTrigger->Object().Position().y, -500);
}

TEST_F(PhysicsTest, CodeThatMovesABodyOrSetsItsSpeedIsHonoured) {
    Rigidbody2D* rb = nullptr;
    Start([&](Scene& s) {
        SceneObject& o = s.CreateObject("ball");
        rb = &o.AddComponent<Rigidbody2D>();
        rb->gravityScale = 0;
        rb->velocity = {60, 0};  // one unit a frame
        o.AddComponent<CircleCollider2D>(5.0f);
    });
    runner.Step(10);
    EXPECT_NEAR(rb->Object().Position().x, 10, 1e-3);
    rb->Object().SetPosition({-100, 30, 0});  // a jump, keeping the speed
    runner.Step(10);
    EXPECT_NEAR(rb->Object().Position().x, -90, 1e-3);
    EXPECT_NEAR(rb->Object().Position().y, 30, 1e-3);
    rb->velocity = {0, -120};
    runner.Step(5);
    EXPECT_NEAR(rb->Object().Position().x, -90, 1e-3);
    EXPECT_NEAR(rb->Object().Position().y, 20, 1e-3);
    // Taken off the simulation: it stays where code puts it.
    rb->Object().RemoveComponent(*rb);
    runner.Step(1);
    const Vec3 at = runner.CurrentScene().Find("ball")->Position();
    runner.Step(5);
    EXPECT_EQ(runner.CurrentScene().Find("ball")->Position(), at);
}

// A body whose colliders are all triggers (or that has none) has no fixture and no mass of its
// shapes; it must still move exactly as a body with a solid shape in every way the game or its
// code can drive one: gravity and its scale, mass, drag, speeds past Box2D's cap on a step's
// move and turn, moves by code, a change of kind, and falling asleep when nearly still and
// waking when pushed.
TEST(PhysicsFreeBodyTable, ABodyWithoutASolidShapeMovesExactlyAsASolidOne) {
    using Kind = Rigidbody2D::Kind;
    struct Case {
        const char* name;
        std::function<void(Rigidbody2D&)> setUp;
        std::function<void(Rigidbody2D&, int frame)> script;  // each frame, before the step
        int stillFrom = 0, stillTo = 0;  // frames in which it must stand still (asleep)
    };
    const Case cases[] = {
        {"falling", [](Rigidbody2D&) {}, nullptr},
        {"thrown, heavy, a third of the gravity, with drag",
         [](Rigidbody2D& rb) {
             rb.mass = 0.7f;
             rb.gravityScale = 1 / 3.0f;
             rb.drag = 0.5f;
             rb.angularDrag = 2;
             rb.velocity = {120, 300};
             rb.angularVelocity = 90;
         },
         nullptr},
        {"kinematic",
         [](Rigidbody2D& rb) {
             rb.kind = Kind::Kinematic;
             rb.velocity = {30, -45};
             rb.angularVelocity = 200;
         },
         nullptr},
        {"faster than a step may move or turn",
         [](Rigidbody2D& rb) {
             rb.velocity = {5000, 100};
             rb.angularVelocity = 6000;
         },
         nullptr},
        {"pushed along its own frame each frame, as a fragment",
         [](Rigidbody2D& rb) {
             rb.Object().SetLocalRotation(150);
             rb.gravityScale = 1 / 3.0f;
         },
         [](Rigidbody2D& rb, int) {
             rb.Object().Translate({0, -5, 0});
         }},
        {"nearly still: asleep after half a second, woken by a push",
         [](Rigidbody2D& rb) {
             rb.gravityScale = 0;
             rb.velocity = {0.2f, 0};
             rb.angularVelocity = 1;
         },
         [](Rigidbody2D& rb, int frame) {
             if (frame == 50)
                 rb.velocity = {0.1f, 0.1f};
             if (frame == 70)
                 rb.gravityScale = 0.001f;
         },
         35, 49},
        {"asleep, then moved by code, then its gravity back",
         [](Rigidbody2D& rb) { rb.gravityScale = 0; },
         [](Rigidbody2D& rb, int frame) {
             if (frame == 40)
                 rb.Object().SetPosition({10, 20, 0});
             if (frame == 45)
                 rb.gravityScale = 1;
         }},
        {"dynamic, kinematic, static and back, its speed set on the way",
         [](Rigidbody2D& rb) {
             rb.velocity = {40, 0};
         },
         [](Rigidbody2D& rb, int frame) {
             if (frame == 15)
                 rb.kind = Kind::Kinematic;
             if (frame == 30)
                 rb.kind = Kind::Static;
             if (frame == 40)
                 rb.velocity = {0, 60};
             if (frame == 50)
                 rb.kind = Kind::Dynamic;
             if (frame == 60)
                 rb.mass = 3;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRunner runner;
        Journal journal;
        Rigidbody2D* bodies[2] = {};
        runner.GetEngine().RegisterScene("Physics", [&](Scene& s) {
            // Both at the same place, so that every rounding is the same; a trigger and a
            // solid shape push nothing, so they pass through each other.
            for (int i = 0; i < 2; ++i) {
                SceneObject& o = s.CreateObject(i == 0 ? "solid" : "free");
                auto& rb = o.AddComponent<Rigidbody2D>();
                o.AddComponent<CircleCollider2D>(10.0f).isTrigger = i == 1;
                c.setUp(rb);
                auto& probe = o.AddComponent<Probe>(journal, o.Name());
                if (c.script)
                    probe.step = [&c, &rb](Probe&, int frame) { c.script(rb, frame); };
                bodies[i] = &rb;
            }
        });
        ASSERT_TRUE(runner.GetEngine().StartWith("Physics"));
        for (int frame = 1; frame <= 100; ++frame) {
            runner.Step(1);
            const Rigidbody2D& solid = *bodies[0];
            const Rigidbody2D& free = *bodies[1];
            SCOPED_TRACE("frame " + std::to_string(frame));
            const Vec3 p = solid.Object().Position(), q = free.Object().Position();
            ASSERT_EQ(p.x, q.x);
            ASSERT_EQ(p.y, q.y);
            ASSERT_EQ(solid.Object().Rotation(), free.Object().Rotation());
            ASSERT_EQ(solid.velocity.x, free.velocity.x);
            ASSERT_EQ(solid.velocity.y, free.velocity.y);
            ASSERT_EQ(solid.angularVelocity, free.angularVelocity);
            if (frame >= c.stillFrom && frame <= c.stillTo) {
                EXPECT_EQ(free.velocity.x, 0);
                EXPECT_EQ(free.velocity.y, 0);
                EXPECT_EQ(free.angularVelocity, 0);
            }
        }
        const Vec3 end = bodies[1]->Object().Position();
        EXPECT_TRUE(end.x != 0 || end.y != 0) << "the case moved nothing";
    }
}

// A body whose collider turns solid, back into a trigger, or is switched off goes on falling as
// if nothing had happened: its mass and speed do not change with its shapes.
TEST_F(PhysicsTest, AFallingBodyKeepsItsFallWhenItsShapeTurnsSolidAndBack) {
    Rigidbody2D* steady = nullptr;
    Rigidbody2D* changing = nullptr;
    Start([&](Scene& s) {
        auto drop = [&s](const char* name, float x) {
            SceneObject& o = s.CreateObject(name);
            o.SetLocalPosition({x, 100, 0});
            auto& rb = o.AddComponent<Rigidbody2D>();
            rb.gravityScale = 1 / 3.0f;
            rb.velocity = {0, 200};
            o.AddComponent<CircleCollider2D>(10.0f).isTrigger = true;
            return &rb;
        };
        steady = drop("steady", -100);
        changing = drop("changing", 100);
    });
    auto& collider = *changing->Object().GetComponent<CircleCollider2D>();
    for (int frame = 1; frame <= 60; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        if (frame == 10)
            collider.isTrigger = false;
        if (frame == 20)
            collider.isTrigger = true;
        if (frame == 30)
            collider.isTrigger = false;
        if (frame == 40)
            collider.enabled = false;
        runner.Step(1);
        ASSERT_EQ(changing->Object().Position().y, steady->Object().Position().y);
        ASSERT_EQ(changing->velocity.y, steady->velocity.y);
        ASSERT_EQ(changing->Object().Position().x, 100);
    }
    EXPECT_LT(steady->velocity.y, 0);  // over the top of its throw and falling
}

TEST_F(PhysicsTest, AShapeGrowingFromNothingIsTouchedOnceItReaches) {
    Start([&](Scene& s) {
        Probe& pop = Object(s, "pop", 0, 0);
        pop.Object().SetLocalScale({0, 0, 1});
        pop.Object().AddComponent<BoxCollider2D>(Vec2{20, 20}).isTrigger = true;
        pop.step = [](Probe& p, int frame) {
            const float k = static_cast<float>(frame - 1) * 0.25f;  // 0, 0.25, 0.5, ...
            p.Object().SetLocalScale({k, k, 1});
        };
        Object(s, "coin", 18, 0).Object().AddComponent<CircleCollider2D>(4.0f);
    });
    runner.Step(8);
    // The coin's near edge is at x = 14: the box's half width 10 k reaches it at k = 1.5.
    EXPECT_EQ(Contacts(), (Journal{"pop<coin@7", "coin<pop@7"}));
}

}  // namespace
}  // namespace engine
