// The draw list: what a picture of a scene contains and in which order, and the geometry of
// sprites, fills, sliders and texts, checked on real scenes without a window.

#include "platform/draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/particles.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"

namespace engine {
namespace {

// Sprites need no file to be listed: the list only uses their size and pivot.
Sprite MakeSprite(std::string path, float w, float h, Vec2 pivot = {0.5f, 0.5f}) {
    Sprite s;
    s.path = std::move(path);
    s.width = w;
    s.height = h;
    // The pivot is a fraction of the size, counted from the top-left corner with y downwards:
    // {0.5, 0.5} is the centre, {0, 1} the bottom-left corner.
    s.pivot = pivot;
    return s;
}

class DrawListTest : public ::testing::Test {
  protected:
    HeadlessRunner runner;
    DrawList list;
    Sprite box = MakeSprite("Box", 40, 20);

    // Tests that loop call this again with a new builder under the same name, and take the
    // returned scene anew on each pass. The builder has run by the time this returns, so pointers
    // it filled in can be used afterwards.
    Scene& Build(std::function<void(Scene&)> builder) {
        runner.GetEngine().RegisterScene("Test", std::move(builder));
        EXPECT_TRUE(runner.GetEngine().StartWith("Test"));
        // No frame is stepped here. Particle systems emit in a step, so their tests call
        // runner.Step and then build the list a second time.
        list.Build(runner.CurrentScene());
        return runner.CurrentScene();
    }

    // Names of the objects the items came from, in painting order ("-" for overlays).
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (const DrawItem& item : list.Items()) {
            names.push_back(item.source ? item.source->Name() : "-");
        }
        return names;
    }

    // The reference points into the list, so it must not be used after the next Build or Clear.
    // The count is checked with EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    const DrawItem& Only() const {
        EXPECT_EQ(list.Items().size(), 1u);
        return list.Items().front();
    }

    // Reads the item's slice of the vertex array that all items share. For a plain picture the
    // order is top-left, top-right, bottom-right, bottom-left of the picture itself, so c[0] and
    // c[2] are opposite corners and their mean is the centre.
    std::vector<Vec2> Corners(const DrawItem& item) const {
        std::vector<Vec2> out;
        for (uint32_t i = 0; i < item.vertexCount; ++i) {
            out.push_back(list.Vertices()[item.firstVertex + i].world);
        }
        return out;
    }

    // Area covered by the item's triangles, in world units.
    double Area(const DrawItem& item) const {
        double area = 0;
        // Indices count from the item's own first vertex, so both arrays are entered at the item's
        // offset and idx is used on v directly.
        const DrawVertex* v = list.Vertices().data() + item.firstVertex;
        const int* idx = list.Indices().data() + item.firstIndex;
        // Adding 2 on the left, not subtracting it on the right, keeps an item without indices
        // from wrapping below zero: 0 + 2 < 0 is false and the loop does not run.
        for (uint32_t t = 0; t + 2 < item.indexCount + 0u; t += 3) {
            const Vec2 a = v[idx[t]].world, b = v[idx[t + 1]].world, c = v[idx[t + 2]].world;
            // Half the absolute cross product, so triangles of either direction add up.
            // Overlapping triangles count twice, which lets the area checks notice a picture
            // painted over itself.
            area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        }
        return area;
    }

    // Objects are made in the order of the calls, which the order tests rely on. A null sprite is
    // allowed and gives a renderer with nothing to show.
    static SceneObject& Sprited(Scene& s, const std::string& name, const Sprite* sprite, int order,
                                SceneObject* parent = nullptr) {
        SceneObject& o = s.CreateObject(name, parent);
        o.AddComponent<SpriteRenderer>(sprite, order);
        return o;
    }
};

// A thousandth of a unit on each axis leaves room for float rounding after a turn; what tells the
// points apart when one fails.
void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

TEST_F(DrawListTest, WorldSpritesSortBySortingOrderThenSceneOrder) {
    Build([&](Scene& s) {
        SceneObject& a = Sprited(s, "a", &box, 2);
        Sprited(s, "b", &box, 0);
        Sprited(s, "a-child", &box, 0, &a);  // depth-first: right after its parent
        Sprited(s, "c", &box, 2);
        Sprited(s, "d", &box, -5);
        // Two renderers on one object keep the order they were added in.
        SceneObject& e = Sprited(s, "e", &box, 1);
        e.AddComponent<SpriteRenderer>(&box, 1);
    });
    // By sorting order this is -5, 0, 0, 1, 1, 2, 2. Within order 0, a-child comes before b
    // although it was made later, because its parent a stands before b in the scene and the tie
    // goes by place in the hierarchy, not by time of creation.
    EXPECT_EQ(Order(), (std::vector<std::string>{"d", "a-child", "b", "e", "e", "a", "c"}));
}

TEST_F(DrawListTest, WhatCannotBeSeenIsLeftOut) {
    Scene& scene = Build([&](Scene& s) {
        SceneObject& hidden = Sprited(s, "inactive", &box, 0);
        Sprited(s, "under-inactive", &box, 0, &hidden);
        // Only the parent is switched off. The child keeps its own active flag and has to be left
        // out because of what is above it.
        hidden.SetActive(false);
        Sprited(s, "disabled", &box, 0).GetComponent<SpriteRenderer>()->enabled = false;
        Sprited(s, "no-sprite", nullptr, 0);
        Sprited(s, "transparent", &box, 0).GetComponent<SpriteRenderer>()->color.a = 0;
        Sprited(s, "parked", &box, 0).SetPosition({500, 0, 0});  // off screen to the right
        // The box is 40 wide, so its left edge is at 175 while its centre is already out of view:
        // the extent decides, not the position.
        Sprited(s, "edge", &box, 0).SetPosition({195, 0, 0});    // half in view: drawn
        Sprited(s, "shown", &box, 0);
        Sprited(s, "doomed", &box, 0);
        Sprited(s, "component-removed", &box, 0);
    });
    // These two were in the list that Build has just made, and no step runs before the next one. A
    // destroyed object and a removed component must therefore be gone from the picture at once.
    SceneObject& doomed = *scene.Find("doomed");
    scene.Destroy(doomed);
    SceneObject& stripped = *scene.Find("component-removed");
    stripped.RemoveComponent(*stripped.GetComponent<SpriteRenderer>());
    list.Build(scene);
    EXPECT_EQ(Order(), (std::vector<std::string>{"edge", "shown"}));
}

TEST_F(DrawListTest, UiComesAfterTheWorldInHierarchyOrder) {
    Build([&](Scene& s) {
        Sprited(s, "ground", &box, 0);
        SceneObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        SceneObject& panel = s.CreateObject("panel", &canvas);
        panel.AddComponent<UIPanel>(nullptr, Vec2{200, 100});
        panel.AddComponent<UIText>("on the panel", 20);  // same object: after its image
        SceneObject& button = s.CreateObject("button", &panel);
        button.AddComponent<UIButton>(Handler(), Vec2{80, 40});  // draws nothing itself
        s.CreateObject("label", &button).AddComponent<UIText>("OK", 18);
        s.CreateObject("icon", &canvas).AddComponent<UIImage>(nullptr, Vec2{20, 20});
        // A sprite with a high order, made after the canvas, is still world: under the UI.
        Sprited(s, "sky", &box, 100);
        // UI elements outside any canvas are not drawn.
        s.CreateObject("stray").AddComponent<UIText>("lost", 20);
        SceneObject& second = s.CreateObject("Canvas2");
        second.AddComponent<Canvas>();
        s.CreateObject("top", &second).AddComponent<UIImage>(nullptr, Vec2{10, 10});
    });
    // Each canvas is walked depth-first: the panel's image and text, then the label below the
    // button, and only then icon, the panel's sibling. Canvas2 was made later, so it lies over
    // everything in the first one.
    EXPECT_EQ(Order(), (std::vector<std::string>{"ground", "sky", "panel", "panel", "label", "icon",
                                                 "top"}));
    // Items 2 and 3 both come from panel, so the names cannot tell them apart; the kind shows that
    // the text is the one on top.
    EXPECT_EQ(list.Items()[3].kind, DrawItem::Kind::Text);
}

TEST_F(DrawListTest, ParticlesComeOverEverySpriteAndUnderTheUi) {
    // Still particles (no speed, no gravity, no turning) sit where they were emitted.
    auto still = [](ParticleSystem& p, int count, float size) {
        p.burstCount = count;
        p.seed = 5;
        p.startSpeed = {0, 0};
        p.gravity = {0, 0};
        p.startSize = {size, size};
        p.startRotation = {0, 0};
        p.angularSpeed = {0, 0};
        p.lifetime = {5, 5};
        p.endSizeFactor = 1;
    };
    Scene& scene = Build([&](Scene& s) {
        Sprited(s, "rock", &box, 50);
        SceneObject& burst = s.CreateObject("burst");
        burst.SetLocalPosition({30, 40, 0});
        still(burst.AddComponent<ParticleSystem>(), 3, 10);
        SceneObject& sparks = s.CreateObject("sparks");
        auto& withSprite = sparks.AddComponent<ParticleSystem>();
        still(withSprite, 2, 10);
        withSprite.sprite = &box;
        withSprite.sortingOrder = -3;  // orders the effects among themselves only
        SceneObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        s.CreateObject("hud", &canvas).AddComponent<UIImage>(nullptr, Vec2{10, 10});
    });
    runner.Step(1);  // the systems burst in their creation step
    list.Build(scene);
    // rock has order 50 and sparks -3, yet rock lies under both effects: sprites and effects are
    // not sorted against each other. Between the effects the lower order goes first, so sparks
    // come before burst although they were made after it.
    ASSERT_EQ(Order(), (std::vector<std::string>{"rock", "sparks", "sparks", "burst", "burst",
                                                 "burst", "hud"}));
    const DrawItem& spark = list.Items()[1];
    EXPECT_EQ(spark.kind, DrawItem::Kind::Mesh);
    EXPECT_EQ(spark.sprite, &box);
    // box is 40 x 20, so a size of 10 gives a width of 10 and a height of 10 * 20 / 40 = 5.
    const auto c = Corners(spark);
    EXPECT_NEAR(c[1].x - c[0].x, 10, 1e-3) << "a particle's size is its width";
    EXPECT_NEAR(c[0].y - c[3].y, 5, 1e-3) << "and the sprite keeps its proportions";
    const DrawItem& dot = list.Items()[3];
    EXPECT_EQ(dot.kind, DrawItem::Kind::Dot) << "no sprite: the renderer's soft dot";
    const auto d = Corners(dot);
    ExpectNear({(d[0].x + d[2].x) / 2, (d[0].y + d[2].y) / 2}, {30, 40}, "dot centre");
}

TEST_F(DrawListTest, AnUprightEffectDrawsItsParticlesUnturned) {
    // Two effects alike but for `upright`: the same seed, so the same draws and the same
    // particles; only the upright one's pictures lose their turn.
    struct Case {
        const char* name;
        bool upright;
        float drawnTurn;  // degrees
    };
    const Case cases[] = {{"turning", false, 30}, {"upright", true, 0}};
    Scene& scene = Build([&](Scene& s) {
        for (const Case& c : cases) {
            auto& p = s.CreateObject(c.name).AddComponent<ParticleSystem>();
            p.burstCount = 1;
            p.seed = 9;
            p.sprite = &box;
            p.startSize = {10, 10};
            p.startRotation = {30, 30};
            p.angularSpeed = {0, 0};
            p.endSizeFactor = 1;
            p.upright = c.upright;
        }
    });
    runner.Step(1);
    list.Build(scene);
    ASSERT_EQ(list.Items().size(), 2u);
    const Particle& turning =
        scene.Find(cases[0].name)->GetComponent<ParticleSystem>()->Particles().at(0);
    for (const DrawItem& item : list.Items()) {
        const std::string name = item.source->Name();
        // Items are matched to their case by the object's name, so the test does not depend on
        // which effect is drawn first.
        const Case& c = name == cases[0].name ? cases[0] : cases[1];
        const Particle& p = item.source->GetComponent<ParticleSystem>()->Particles().at(0);
        EXPECT_EQ(p.rotation, 30) << c.name << ": the turn is kept, only not drawn";
        ExpectNear(p.position, turning.position, c.name);
        const auto k = Corners(item);
        ASSERT_EQ(k.size(), 4u);
        // The step from k[0] to k[1] runs along the picture's top edge, so its direction is the
        // turn as drawn and its length the width.
        const float turn = RadToDeg(std::atan2(k[1].y - k[0].y, k[1].x - k[0].x));
        EXPECT_NEAR(turn, c.drawnTurn, 1e-3) << c.name;
        EXPECT_NEAR(std::hypot(k[1].x - k[0].x, k[1].y - k[0].y), 10, 1e-3) << c.name;
        // Compared exactly on purpose: a turn of less than a thousandth of a degree would pass the
        // check above and still leave the edges off the level.
        if (c.upright) {
            // Exactly level and plumb, which the renderer draws as an upright copy.
            EXPECT_EQ(k[0].y, k[1].y);
            EXPECT_EQ(k[1].x, k[2].x);
        }
    }
}

TEST_F(DrawListTest, EffectsUnderACanvasDrawInUiOrderAndAShakeMovesOnlyTheWorld) {
    Scene& scene = Build([&](Scene& s) {
        Sprited(s, "rock", &box, 0).SetLocalPosition({10, 0, 0});
        SceneObject& dust = s.CreateObject("dust");
        auto& world = dust.AddComponent<ParticleSystem>();
        world.burstCount = 1;
        world.startSpeed = {0, 0};
        world.gravity = {0, 0};
        // With no speed, no gravity and no radius the particle sits on its object's origin, so
        // whatever its drawn centre shows is the draw offset alone.
        world.emitRadius = 0;
        SceneObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        s.CreateObject("panel", &canvas).AddComponent<UIImage>(nullptr, Vec2{10, 10});
        SceneObject& sparkle = s.CreateObject("sparkle", &canvas);
        auto& ui = sparkle.AddComponent<ParticleSystem>();
        ui.burstCount = 1;
        ui.startSpeed = {0, 0};
        ui.gravity = {0, 0};
        ui.sortingOrder = -50;  // no say among the UI: hierarchy order rules there
        s.CreateObject("label", &canvas).AddComponent<UIImage>(nullptr, Vec2{10, 10});
    });
    runner.Step(1);
    // The offset is taken up by the next Build and moves what is drawn: rock at (10, 0) appears at
    // (10 + 3, 0 - 2) = (13, -2).
    scene.SetWorldDrawOffset({3, -2});
    list.Build(scene);
    ASSERT_EQ(Order(), (std::vector<std::string>{"rock", "dust", "panel", "sparkle", "label"}));
    // Reads the list at the moment of the call. The mean of two opposite corners is the centre,
    // whatever the size of the particle.
    auto centre = [&](size_t i) {
        const auto c = Corners(list.Items()[i]);
        return Vec2{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    };
    ExpectNear(centre(0), {13, -2}, "the rock moves with the shake");
    ExpectNear(centre(1), {3, -2}, "so does a world effect");
    ExpectNear(centre(2), {0, 0}, "the UI stays still");
    ExpectNear(centre(3), {0, 0}, "and so do the effects under it");
}

TEST_F(DrawListTest, AnEvenlyScaledTextPulsesButNeverFlattens) {
    struct Case {
        Vec3 scale;
        float drawn;  // expected scale on both axes
    };
    // The expected value is the mean of the x and y scale times evenScale: (1.6 + 0.4) / 2 = 1
    // gives 1.5, and (1.8 + 1.4) / 2 = 1.6 gives 2.4. In the third case the mean is 0.075, so
    // UIText::MinEvenScale takes its place and the text stays readable while its object is
    // squeezed almost flat.
    for (const Case c :
         {Case{{1, 1, 1}, 1.5f}, Case{{1.6f, 0.4f, 1}, 1.5f},
          Case{{0.1f, 0.05f, 1}, 1.5f * UIText::MinEvenScale}, Case{{1.8f, 1.4f, 1}, 2.4f}}) {
        Scene& scene = Build([&](Scene& s) {
            SceneObject& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            SceneObject& o = s.CreateObject("pop", &canvas);
            o.SetLocalPosition({10, -40, 0});
            o.SetLocalScale(c.scale);
            o.AddComponent<UIText>("+4", 20).evenScale = 1.5f;
        });
        list.Build(scene);
        // ApplyVector leaves the position out and shows the scale of each axis; Apply(0, 0) gives
        // the position, which evenScale must not move.
        const DrawText& run = list.TextOf(Only());
        ExpectNear(run.transform.ApplyVector(1, 0), {c.drawn, 0}, "across");
        ExpectNear(run.transform.ApplyVector(0, 1), {0, c.drawn}, "up");
        ExpectNear(run.transform.Apply(0, 0), {10, -40}, "in its place");
    }
}

TEST_F(DrawListTest, AScaleAnchorKeepsItsPointOfThePictureInPlace) {
    // A 40 x 20 box at (10, 5) with its foot (the bottom edge's middle) as the anchor, worn to
    // half size: the foot stays on y = -5, the top comes down from 15 to 5.
    Scene& scene = Build([&](Scene& s) {
        SceneObject& o = Sprited(s, "rock", &box, 0);
        o.SetLocalPosition({10, 5, 0});
        o.SetLocalScale({0.5f, 0.5f, 1});
        // The anchor is given from the pivot in the sprite's unscaled units, with y up. At full
        // size that point lies at (10, 5 - 10) = (10, -5). At half size the picture is 20 x 10 and
        // stands on that same point, so it runs from (0, 5) to (20, -5).
        o.GetComponent<SpriteRenderer>()->scaleAnchor = {0, -10};
    });
    const auto c = Corners(Only());
    ExpectNear(c[0], {0, 5}, "top-left");
    ExpectNear(c[2], {20, -5}, "bottom-right: the foot stays on the floor");
    // At scale 1 the anchor changes nothing, and the corner is back at (10 - 20, 5 + 10).
    scene.Find("rock")->SetLocalScale({1, 1, 1});
    list.Build(scene);
    ExpectNear(Corners(Only())[0], {-10, 15}, "whole, it is drawn as ever");
}

TEST_F(DrawListTest, SpriteQuadFollowsPivotTransformAndFlips) {
    // A 40 x 20 sprite pivoted at its bottom-left corner, turned a quarter anticlockwise,
    // doubled, at (10, 5): its local right (+x) points up the screen.
    Sprite pivoted = MakeSprite("Pivoted", 40, 20, {0, 1});
    Scene& scene = Build([&](Scene& s) {
        SceneObject& o = Sprited(s, "o", &pivoted, 0);
        o.SetLocalPosition({10, 5, 0});
        o.SetLocalRotation(90);
        o.SetLocalScale({2, 2, 1});
        o.GetComponent<SpriteRenderer>()->color = {1, 0.5f, 0.25f, 0.75f};
    });
    {
        // This block ends before the list is built again, so the reference to the old item cannot
        // be used by mistake.
        const DrawItem& item = Only();
        EXPECT_EQ(item.sprite, &pivoted);
        EXPECT_EQ(item.color, (Color{1, 0.5f, 0.25f, 0.75f}));
        // Traced for the top-left corner: from the pivot it is at (0, 20), doubled (0, 40), turned
        // a quarter anticlockwise (-40, 0), and moved by (10, 5) it lands on (-30, 5).
        const auto c = Corners(item);
        ASSERT_EQ(c.size(), 4u);
        // Corners: top-left, top-right, bottom-right, bottom-left of the picture.
        ExpectNear(c[0], {10 - 40, 5}, "top-left");
        ExpectNear(c[1], {10 - 40, 5 + 80}, "top-right");
        ExpectNear(c[2], {10, 5 + 80}, "bottom-right");
        ExpectNear(c[3], {10, 5}, "bottom-left (the pivot)");
    }
    // flipX mirrors about the pivot, which stays put.
    SceneObject& o = *scene.Find("o");
    o.SetLocalRotation(0);
    o.SetLocalScale({1, 1, 1});
    o.GetComponent<SpriteRenderer>()->flipX = true;
    list.Build(scene);
    const auto c = Corners(Only());
    // Corners keep their place in the picture when it is mirrored: c[0] is still the picture's
    // top-left, now straight above the pivot, and c[1] is 40 to the left of it.
    ExpectNear(c[0], {10, 25}, "flipped top-left");
    ExpectNear(c[1], {10 - 40, 25}, "flipped top-right");
    ExpectNear(c[3], {10, 5}, "pivot");
    EXPECT_NEAR(list.Vertices()[0].uv.x, 0, 1e-6) << "the picture's left edge stays at the pivot";
}

TEST_F(DrawListTest, RoundAndUprightSpritesShowTheirPictureWithoutATurnedBox) {
    // A round 100 x 100 picture doubled at (20, 10): whatever its turn or mirroring, a polygon
    // on its circle (radius 100) cut into bands across the screen, each corner showing the
    // picture's point that lies there.
    Sprite round = MakeSprite("Round", 100, 100);
    round.round = true;
    for (const auto& [turn, mirrored] : std::vector<std::pair<float, bool>>{
             {0.0f, false}, {30.0f, false}, {45.0f, true}, {117.0f, false}, {-200.0f, true}}) {
        SCOPED_TRACE(testing::Message() << "turn " << turn << (mirrored ? " mirrored" : ""));
        Scene& scene = Build([&](Scene& s) {
            SceneObject& o = Sprited(s, "o", &round, 0);
            o.SetLocalPosition({20, 10, 0});
            o.SetLocalRotation(turn);
            o.SetLocalScale({2, 2, 1});
            o.GetComponent<SpriteRenderer>()->flipX = mirrored;
        });
        const DrawItem& item = Only();
        EXPECT_EQ(item.vertexCount, static_cast<uint32_t>(DrawList::kRoundSides));
        // A polygon inside a circle is a little smaller than the circle, hence the slack of one
        // percent.
        EXPECT_NEAR(Area(item), 3.14159 * 100 * 100, 0.01 * 3.14159 * 100 * 100);
        // Takes a point of the unmirrored picture to the world. The mirror stands on the right, so
        // it is applied first, in the picture's own axes, and the object's turn and scale come
        // after it.
        const Affine2D toWorld =
            scene.Find("o")->WorldMatrix() * Affine2D{mirrored ? -1.0f : 1.0f, 0, 0, 1, 0, 0};
        std::vector<float> heights;
        for (uint32_t i = 0; i < item.vertexCount; ++i) {
            const DrawVertex& v = list.Vertices()[item.firstVertex + i];
            EXPECT_NEAR(std::hypot(v.world.x - 20, v.world.y - 10), 100, 1e-2);
            // Turns the texture coordinates back into a point of the picture. It is 100 x 100
            // about its centre and v grows downwards, so uv (0, 0) is (-50, 50) and (1, 1) is (50,
            // -50).
            const Vec2 local{-50 + v.uv.x * 100, 50 - v.uv.y * 100};
            ExpectNear(toWorld.Apply(local.x, local.y), v.world, "the picture under the corner");
            // Kept as rounded hundredths of a unit, so that two corners at one height compare
            // equal in spite of float rounding.
            heights.push_back(std::round(v.world.y * 100));
        }
        // Every corner but the top and the bottom has a partner at its height: the bands lie
        // across the screen.
        for (float h : heights) {
            // The circle's centre is at y = 10 and its radius is 100, so 110 and -90 are the two
            // heights at which a corner may stand alone.
            const auto n = std::count(heights.begin(), heights.end(), h);
            EXPECT_TRUE(n == 2 || h == std::round(110 * 100) || h == std::round(-90 * 100)) << h;
        }
    }

    // An upright sprite on a turned, doubled parent keeps the position and the scale only.
    Build([&](Scene& s) {
        SceneObject& parent = s.CreateObject("parent");
        parent.SetLocalRotation(33);
        parent.SetLocalScale({2, 2, 1});
        SceneObject& o = Sprited(s, "o", &box, 0, &parent);
        o.SetLocalPosition({10, 0, 0});
        o.GetComponent<SpriteRenderer>()->upright = true;
    });
    const auto c = Corners(Only());
    // The parent doubles the child's offset of 10 and turns it by 33 degrees, so the position
    // still follows the parent in full. The box takes over the doubling but not the turn: it is 80
    // x 40 and level, with corners 40 and 20 away from this point.
    const Vec2 at{20 * std::cos(DegToRad(33)), 20 * std::sin(DegToRad(33))};
    ExpectNear(c[0], {at.x - 40, at.y + 20}, "top-left");
    ExpectNear(c[2], {at.x + 40, at.y - 20}, "bottom-right");
}

TEST_F(DrawListTest, PiecesDrawOnlyTheirPartOfThePictureInBandsAcrossTheScreen) {
    // A 100 x 100 picture at (20, 10), doubled, showing a triangle (clockwise) and a square
    // (anticlockwise) of it: whatever its turn or mirroring, the pieces' area and no more, each
    // corner showing the picture's point that lies there, each triangle within one band.
    Sprite picture = MakeSprite("Picture", 100, 100);
    const std::vector<SpritePiece> pieces = {{{{-40, -40}, {-40, 30}, {10, -40}}},
                                             {{{10, 10}, {45, 10}, {45, 45}, {10, 45}}}};
    // Doubling both sides makes the area four times as large. The triangle's legs are 50 and 70
    // and the square's side is 35, so 4 * (1750 + 1225) = 11900.
    const double area = 4 * (0.5 * 50 * 70 + 35 * 35);
    for (const auto& [turn, mirrored] : std::vector<std::pair<float, bool>>{
             {0.0f, false}, {30.0f, false}, {45.0f, true}, {117.0f, false}, {-200.0f, true}}) {
        SCOPED_TRACE(testing::Message() << "turn " << turn << (mirrored ? " mirrored" : ""));
        Scene& scene = Build([&](Scene& s) {
            SceneObject& o = Sprited(s, "o", &picture, 0);
            o.SetLocalPosition({20, 10, 0});
            o.SetLocalRotation(turn);
            o.SetLocalScale({2, 2, 1});
            o.GetComponent<SpriteRenderer>()->flipX = mirrored;
            o.GetComponent<SpriteRenderer>()->pieces = pieces;
        });
        // (An upright rectangle is left whole, an item of its own, to be copied as one.)
        ASSERT_FALSE(list.Items().empty());
        double drawn = 0;
        const Affine2D toWorld =
            scene.Find("o")->WorldMatrix() * Affine2D{mirrored ? -1.0f : 1.0f, 0, 0, 1, 0, 0};
        // How many items the pieces become depends on the turn, so the area is summed over all of
        // them and not read from one.
        for (const DrawItem& item : list.Items()) {
            EXPECT_EQ(item.sprite, &picture);
            drawn += Area(item);
            const DrawVertex* v = list.Vertices().data() + item.firstVertex;
            for (uint32_t i = 0; i < item.vertexCount; ++i) {
                const Vec2 local{-50 + v[i].uv.x * 100, 50 - v[i].uv.y * 100};
                ExpectNear(toWorld.Apply(local.x, local.y), v[i].world,
                           "the picture under the corner");
            }
            // Four corners are taken as the sign of a rectangle left whole, which may span several
            // bands and skips the check below. Of the turns in the list only 0 is a multiple of
            // 90.
            if (item.vertexCount == 4) {
                EXPECT_EQ(std::fmod(turn, 90.0f), 0.0f) << "only an upright square is left whole";
                continue;
            }
            const int* idx = list.Indices().data() + item.firstIndex;
            for (uint32_t t = 0; t < item.indexCount; t += 3) {
                float lo = 1e9f, hi = -1e9f;
                for (uint32_t k = 0; k < 3; ++k) {
                    lo = std::min(lo, v[idx[t + k]].world.y);
                    hi = std::max(hi, v[idx[t + k]].world.y);
                }
                // Bands are 16 units high and start at multiples of 16. The middle of the
                // triangle's height picks its band: from 17 to 30 the middle is 23.5, so the band
                // runs from 16 to 32, and both ends must lie in it.
                const float band = std::floor((lo + hi) / 2 / 16) * 16;
                EXPECT_GE(lo, band - 1e-3f) << "a triangle across bands";
                EXPECT_LE(hi, band + 16 + 1e-3f) << "a triangle across bands";
            }
        }
        // A larger sum would mean pieces painted over each other or past their outline, a smaller
        // one a gap between bands.
        EXPECT_NEAR(drawn, area, 1e-3 * area);
    }

    // Pieces with fewer than three corners and pieces wholly out of view draw nothing, nor
    // do the pieces of a disabled renderer or of a clear colour.
    struct Case {
        const char* what;
        std::vector<SpritePiece> pieces;
        bool enabled;
        float alpha;
    };
    // Each row goes against a single condition and is sound otherwise, so a failing row points to
    // the check that let it through.
    for (const Case& c :
         std::vector<Case>{{"a line", {{{{0, 0}, {10, 0}}}}, true, 1},
                           {"out of view", {{{{900, 0}, {910, 0}, {910, 10}}}}, true, 1},
                           {"disabled", {{{{0, 0}, {10, 0}, {10, 10}}}}, false, 1},
                           {"clear", {{{{0, 0}, {10, 0}, {10, 10}}}}, true, 0}}) {
        SCOPED_TRACE(c.what);
        Build([&](Scene& s) {
            auto& r = *Sprited(s, "o", &picture, 0).GetComponent<SpriteRenderer>();
            r.enabled = c.enabled;
            r.color.a = c.alpha;
            r.pieces = c.pieces;
        });
        EXPECT_TRUE(list.Items().empty());
    }
}

TEST_F(DrawListTest, FillsShowTheRightPart) {
    Scene& scene = Build([&](Scene& s) {
        SceneObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        s.CreateObject("image", &canvas).AddComponent<UIImage>(&box, Vec2{100, 40});
    });
    // This one image is changed in place from here on, and every change shows only after the next
    // list.Build.
    auto* image = scene.Find("image")->GetComponent<UIImage>();

    image->fillMethod = FillMethod::Horizontal;
    image->fillAmount = 0.25f;
    list.Build(scene);
    {
        // The image is 100 x 40 about the origin. A quarter of the width is 25, so the fill runs
        // from -50 to -25.
        const auto c = Corners(Only());
        ExpectNear(c[0], {-50, 20}, "horizontal left edge");
        ExpectNear(c[1], {-25, 20}, "horizontal right edge at a quarter");
        EXPECT_NEAR(list.Vertices()[1].uv.x, 0.25f, 1e-6) << "the picture is cut, not squeezed";
    }

    image->fillMethod = FillMethod::Vertical;
    image->fillAmount = 0.5f;
    list.Build(scene);
    {
        // Half of 40 is 20, counted up from the bottom edge at -20, so the fill's top is at 0. Its
        // top corners show the middle of the picture, v = 0.5, as the upper half is cut away.
        const auto c = Corners(Only());
        ExpectNear(c[0], {-50, 0}, "vertical fill top at half");
        ExpectNear(c[3], {-50, -20}, "vertical fill from the bottom");
        EXPECT_NEAR(list.Vertices()[0].uv.y, 0.5f, 1e-6);
    }

    // Radial: clockwise from the top; at the quarters the covered area is exact, and it grows
    // with the amount in between.
    image->fillMethod = FillMethod::Radial;
    const double full = 100.0 * 40.0;
    for (const float amount : {0.25f, 0.5f, 0.75f}) {
        image->fillAmount = amount;
        list.Build(scene);
        EXPECT_NEAR(Area(Only()) / full, amount, 1e-4) << "radial " << amount;
    }
    double previous = 0;
    // Steps of 0.05 pass all four corners of the rectangle, where the swept outline gains a point.
    // The area must grow at each step, so a corner left out or taken in too early would show.
    for (int step = 1; step < 20; ++step) {
        image->fillAmount = static_cast<float>(step) / 20;
        list.Build(scene);
        const double area = Area(Only());
        EXPECT_GT(area, previous) << "radial fill shrank at " << step;
        previous = area;
    }
    image->fillAmount = 0.25f;  // the first quarter is the top-right one
    list.Build(scene);
    // The image is centred on the origin, so the top-right quarter has no point with a negative x
    // or y, apart from rounding.
    for (const Vec2 p : Corners(Only())) {
        EXPECT_GE(p.x, -1e-3);
        EXPECT_GE(p.y, -1e-3);
    }

    for (const FillMethod method :
         {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial}) {
        image->fillMethod = method;
        image->fillAmount = 0;
        list.Build(scene);
        EXPECT_TRUE(list.Items().empty()) << "an empty fill still drew";
        // NaN compares false with every number, so a check for amounts of zero or less does not
        // catch it by itself.
        image->fillAmount = std::nanf("");
        list.Build(scene);
        EXPECT_TRUE(list.Items().empty()) << "a NaN fill drew";
        // Above 1 the amount counts as 1: neither does the picture grow past its frame nor does
        // the radial sweep start a second round.
        image->fillAmount = 1.5f;
        list.Build(scene);
        EXPECT_NEAR(Area(Only()), full, 1e-2) << "an over-full fill is the whole image";
    }
}

TEST_F(DrawListTest, SliderDrawsBackFillAndHandleAtTheValue) {
    Sprite knob = MakeSprite("Knob", 30, 30);
    Scene& scene = Build([&](Scene& s) {
        SceneObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        SceneObject& o = s.CreateObject("slider", &canvas);
        o.SetLocalPosition({0, -100, 0});
        auto& slider = o.AddComponent<UISlider>();
        slider.size = {200, 20};
        slider.minValue = 10;
        slider.maxValue = 20;
        slider.value = 15;
        slider.handleSprite = &knob;
    });
    // In painting order these are the back, the fill and the handle. The value 15 is half way from
    // 10 to 20, and the bar runs from x = -100 to 100, so the fill ends at 0.
    ASSERT_EQ(list.Items().size(), 3u);
    const auto back = Corners(list.Items()[0]);
    const auto fill = Corners(list.Items()[1]);
    const auto handle = Corners(list.Items()[2]);
    ExpectNear(back[1], {100, -90}, "back covers the bar");
    ExpectNear(fill[1], {0, -90}, "fill ends half way");
    EXPECT_EQ(list.Items()[1].color, scene.Find("slider")->GetComponent<UISlider>()->fillColor);
    // The knob's picture is 30 x 30, but it is drawn 20 x 20 to match the bar's height, so it
    // reaches 10 to each side of the fill's end.
    ExpectNear(handle[0], {-10, -90}, "square handle centred on the fill's end");
    ExpectNear(handle[2], {10, -110}, "handle as high as the bar");

    auto* slider = scene.Find("slider")->GetComponent<UISlider>();
    // The share is held at 0 when the value is under minValue. The fill then gives no item, which
    // makes the handle item 1, and centred on x = -100 its left edge is at -110.
    slider->value = 5;  // below the range: no fill, handle at the start
    list.Build(scene);
    ASSERT_EQ(list.Items().size(), 2u);
    ExpectNear(Corners(list.Items()[1])[0], {-110, -90}, "handle at the left end");
}

TEST_F(DrawListTest, TextRunsCarryTheirLayoutAndParkedTextsAreSkipped) {
    Scene& scene = Build([&](Scene& s) {
        SceneObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        SceneObject& o = s.CreateObject("text", &canvas);
        o.SetLocalPosition({20, 30, 0});
        o.SetLocalScale({2, 2, 1});
        auto& t = o.AddComponent<UIText>("一行目\nline two", 24, Color{0, 0, 1, 1});
        t.size = {160, 60};
        t.align = TextAlign::Left;
        t.outline = true;
        SceneObject& parked = s.CreateObject("parked", &canvas);
        parked.AddComponent<UIText>("ずっと先", 24);
        parked.SetLocalPosition({500, 0, 0});
    });
    // Only() also checks that the parked text has left no item.
    const DrawItem& item = Only();
    ASSERT_EQ(item.kind, DrawItem::Kind::Text);
    EXPECT_EQ(item.color, (Color{0, 0, 1, 1}));
    const DrawText& run = list.TextOf(item);
    EXPECT_EQ(run.text, "一行目\nline two");
    EXPECT_EQ(run.fontSize, 24);
    EXPECT_EQ(run.align, TextAlign::Left);
    EXPECT_TRUE(run.outline);
    // The element's own scale stays in the transform and is not worked into fontSize or size,
    // which keep the values that were set.
    ExpectNear(run.transform.Apply(0, 0), {20, 30}, "text centred on its element");
    ExpectNear(run.transform.ApplyVector(1, 0), {2, 0}, "text scales with its element");
    EXPECT_EQ(run.size.x, 160);

    // A text parked off screen is never rasterised: its widest possible extent (four glyphs of
    // 24 around x = 500) stays out of view.
    scene.Find("text")->SetActive(false);
    list.Build(scene);
    EXPECT_TRUE(list.Items().empty());
    // Four glyphs of 24 are at most 96 wide, so around x = 220 the text may reach from 172 to 268.
    scene.Find("parked")->SetPosition({220, 0, 0});  // its left half is in view
    list.Build(scene);
    EXPECT_EQ(list.Items().size(), 1u);
}

TEST_F(DrawListTest, BannerIsDrawnOverEverythingAcrossTheTop) {
    Sprite banner = MakeSprite("UI/Banner_House", 360, 50);
    Build([&](Scene& s) {
        SceneObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        s.CreateObject("cover", &canvas).AddComponent<UIImage>(nullptr, Vec2{360, 640});
    });
    // Build does not add the banner, so this call has to come after it for the strip to lie on
    // top. Neither of its two items belongs to a scene object, hence the two dashes in the order.
    list.AddBanner(&banner, "家具も増えたよ！");
    ASSERT_EQ(Order(), (std::vector<std::string>{"cover", "-", "-"}));
    const DrawItem& strip = list.Items()[1];
    EXPECT_EQ(strip.sprite, &banner);
    // The strip is 360 x 50 and hangs from the top edge: from y = 320 down to 270, with its
    // middle, where the text sits, at 295.
    const auto c = Corners(strip);
    ExpectNear(c[0], {-180, 320}, "banner top-left");
    ExpectNear(c[2], {180, 270}, "banner bottom-right");
    const DrawText& line = list.TextOf(list.Items()[2]);
    EXPECT_EQ(line.text, "家具も増えたよ！");
    ExpectNear(line.transform.Apply(0, 0),
               {(BannerLayout::kTextLeft + BannerLayout::kTextRight) / 2, 295},
               "the line sits in the banner's free part, clear of its art on the left");

    // Clear removes the cover as well, so the strip is now item 0.
    list.Clear();
    list.AddBanner(nullptr, "");
    ASSERT_EQ(list.Items().size(), 1u) << "a missing picture still reserves the banner strip";
    EXPECT_EQ(list.Items()[0].sprite, nullptr);
}

// A held button and everything on it are drawn smaller about the button's centre and darker;
// sliding off it, or letting go, draws it as before. Other elements never change.
TEST_F(DrawListTest, AHeldButtonIsDrawnPressedUntilThePointerLeavesOrLetsGo) {
    Scene& scene = Build([&](Scene& s) {
        SceneObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        SceneObject& button = s.CreateObject("button", &canvas);
        button.SetLocalPosition({100, 50, 0});
        button.AddComponent<UIImage>(nullptr, Vec2{80, 40}, Color{1, 0.5f, 0, 1});
        button.AddComponent<UIButton>(Handler(), Vec2{80, 40});
        SceneObject& label = s.CreateObject("label", &button);
        label.SetLocalPosition({20, 0, 0});
        label.AddComponent<UIImage>(nullptr, Vec2{10, 10});
        s.CreateObject("other", &canvas).AddComponent<UIImage>(nullptr, Vec2{10, 10});
    });
    // Returns copies, so a state can still be compared after later builds. The face's corners are
    // copied as points, but the label is a DrawItem that only refers to vertices in the list: its
    // corners have to be read before the next build.
    auto snapshot = [&] {
        list.Build(scene);
        return std::make_pair(Corners(list.Items()[0]), list.Items()[1]);
    };
    const auto [restCorners, restLabel] = snapshot();
    const std::vector<Vec2> otherAtRest = Corners(list.Items()[2]);

    // The point lies on the button, which covers x from 60 to 140 and y from 30 to 70, but away
    // from its centre at (100, 50). So the shrinking is seen to go about the centre and not about
    // the pointer. The press counts from the step that follows.
    runner.Press(110, 55);
    runner.Step();
    const auto [heldCorners, heldLabel] = snapshot();
    const float k = DrawList::kPressedScale;
    ExpectNear(heldCorners[0], {100 - 40 * k, 50 + 20 * k}, "the face shrinks about its centre");
    EXPECT_FLOAT_EQ(list.Items()[0].color.r, DrawList::kPressedShade);
    EXPECT_FLOAT_EQ(list.Items()[0].color.g, 0.5f * DrawList::kPressedShade);
    EXPECT_FLOAT_EQ(list.Items()[0].color.a, 1) << "darker, not fainter";
    // The label's centre is 20 right of the button's and its half width is 5. Both shrink by k, so
    // its left edge is at 100 + 20k - 5k = 100 + 15k.
    ExpectNear(Corners(heldLabel)[0], {100 + (15 * k), 50 + 5 * k}, "its label goes with it");
    ExpectNear(Corners(list.Items()[2])[0], otherAtRest[0], "other elements stay");

    struct Step {
        const char* what;
        std::function<void()> act;
    } steps[] = {{"slid off the button", [&] { runner.Move(0, -200); }},
                 {"let go", [&] { runner.Release(0, -200); }}};
    // The two steps belong to one press and run in this order: first the pointer is off the button
    // but still down, then it is let go out there. The face must be at rest after each of them.
    for (const Step& step : steps) {
        step.act();
        runner.Step();
        const auto [corners, label] = snapshot();
        ExpectNear(corners[0], restCorners[0], step.what);
        ExpectNear(corners[2], restCorners[2], step.what);
        EXPECT_FLOAT_EQ(list.Items()[0].color.r, 1) << step.what;
    }
}

// A new scene starts under a veil that clears over the fade's frames; a modal backdrop marked
// overBanner veils the banner strip as well, drawn after it.
TEST_F(DrawListTest, ScenesFadeInAndAModalBackdropVeilsTheBanner) {
    Color veil{0.2f, 0.1f, 0, 0.5f};
    // Filled in by the builder, so it points to the running scene's image and can be changed
    // below.
    UIImage* backdrop = nullptr;
    Scene& scene = Build([&](Scene& s) {
        SceneObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        backdrop =
            &s.CreateObject("veil", &canvas).AddComponent<UIImage>(nullptr, Vec2{360, 640}, veil);
        backdrop->overBanner = true;
    });
    list.SetSceneFade(4);
    // Higher than an alpha can be, so the first frame passes the comparison and only later ones
    // are held against the frame before.
    float last = 2;
    for (int frame = 0; frame < 6; ++frame) {
        list.Build(scene);
        // A fade of 4 covers frames 0 to 3. Frames 4 and 5 show that the veil's item is gone
        // altogether and not just clear.
        const bool fading = frame < 4;
        ASSERT_EQ(list.Items().size(), fading ? 2u : 1u) << "frame " << frame;
        if (fading) {
            // Item 0 is the backdrop; the fade's veil is painted after it, over the whole scene.
            const float a = list.Items()[1].color.a;
            EXPECT_GT(a, 0);
            EXPECT_LT(a, last) << "the veil clears frame by frame";
            last = a;
        }
        runner.Step();
    }

    list.Build(scene);
    list.AddBanner(nullptr, "");
    // The backdrop appears twice: once in its place in the canvas, under the strip, and once more
    // after the strip as an item without a source. The second one must have the same colour, or
    // the banner would be darkened differently from the rest.
    ASSERT_EQ(Order(), (std::vector<std::string>{"veil", "-", "-"}));
    EXPECT_EQ(list.Items()[2].color, veil);
    ExpectNear(Corners(list.Items()[2])[0], {-180, 320}, "over the banner strip");
    // With alpha 0 neither of the two is listed, so the strip is all that is left.
    backdrop->color.a = 0;
    list.Build(scene);
    list.AddBanner(nullptr, "");
    EXPECT_EQ(list.Items().size(), 1u) << "a clear backdrop leaves the banner bright";
}

// A kept copy owns its strings: the scene may rewrite a text in place (same length, same
// buffer) and the copy still tells the new list from the one it kept; any change of an item,
// a point or a string tells, and an equal list is equal.
TEST_F(DrawListTest, AKeptCopyTellsEveryChangeEvenOfATextRewrittenInPlace) {
    // Both pointers are set by the builder and used after it, to change the running scene from
    // outside.
    UIText* count = nullptr;
    SceneObject* boxObject = nullptr;
    Scene& scene = Build([&](Scene& s) {
        boxObject = &s.CreateObject("box");
        boxObject->AddComponent<SpriteRenderer>(&box);
        SceneObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        count = &s.CreateObject("count", &canvas).AddComponent<UIText>("12", 24);
    });
    DrawListCopy kept;
    EXPECT_FALSE(kept.Equals(list)) << "nothing kept yet";
    kept.Keep(list);
    // The scene has not changed, but the list was filled anew, so equality has to come from the
    // contents.
    list.Build(scene);
    EXPECT_TRUE(kept.Equals(list));

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The changes are not undone and pile up from row to row, so the hidden text has to come last:
    // after it, a change of its digits would no longer be drawn.
    const std::vector<Change> changes = {
        {"a digit rewritten in place", [&] { count->text[1] = '3'; }},
        {"moved",
         [&] {
             // A hundredth of a unit already counts: points are compared without a tolerance.
             boxObject->SetLocalPosition({0.01f, 0, 0});
         }},
        {"tinted", [&] { boxObject->GetComponent<SpriteRenderer>()->color.a = 0.5f; }},
        {"the text hidden", [&] { count->Object().SetActive(false); }},
    };
    for (const Change& change : changes) {
        // The copy is taken before the change, so each row is compared with the state just ahead
        // of it and a failure belongs to that row alone.
        kept.Keep(list);
        change.make();
        list.Build(scene);
        EXPECT_FALSE(kept.Equals(list)) << change.what;
    }
    kept.Forget();
    EXPECT_FALSE(kept.Equals(list)) << "forgotten";
}

}  // namespace
}  // namespace engine
