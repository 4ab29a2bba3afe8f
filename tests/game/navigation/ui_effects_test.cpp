// The screens' small look behaviours: a counter bumps when its text changes and settles back, a
// window pops in each time it comes into view, a modal veil dims only while its window shows, and
// bobbing art floats or bounces above where it was placed without drifting.

#include "navigation/ui_effects.h"
#include "game/game_test_kit.h"
#include "platform/ui.h"

#include <cmath>

namespace game::test {
namespace {

class UiEffectsTest : public GameTest {
  protected:
    UiEffectsTest() {
        Engine().RegisterScene("A", [this](engine::Scene& s) {
            engine::SceneObject& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<engine::Canvas>();
            engine::SceneObject& counter = s.CreateObject("Counter", &canvas);
            text = &counter.AddComponent<engine::UIText>("1", 20);
            counter.AddComponent<BumpOnChange>(*text);
            veil = &AddModalVeil(s, canvas);
            window = &s.CreateObject("Window", &canvas);
            window->SetLocalPosition({1000, 0, 0});  // parked
            window->AddComponent<engine::UIPanel>(nullptr, engine::Vec2{300, 200});
            ShowModal(*veil, *window);
        });
    }
    float ScaleOf(const char* name) { return Scene().FindAny(name)->LocalScale().x; }
    float VeilAlpha() { return veil->Object().GetComponent<engine::UIImage>()->color.a; }

    engine::UIText* text = nullptr;
    ModalVeil* veil = nullptr;
    engine::SceneObject* window = nullptr;
};

TEST_F(UiEffectsTest, CountersBumpAndWindowsPopInOverAVeilOnlyWhileShown) {
    StartScene("A");
    Step(5);
    EXPECT_EQ(ScaleOf("Counter"), 1) << "no bump for the first value";
    EXPECT_EQ(VeilAlpha(), 0) << "a parked window leaves the screen bright";

    text->SetText("2");
    Step();
    EXPECT_GT(ScaleOf("Counter"), 1.1f);
    Step(20);
    EXPECT_EQ(ScaleOf("Counter"), 1) << "settled back";

    for (int showing = 0; showing < 2; ++showing) {  // every time it comes up
        window->SetLocalPosition({0, 0, 0});
        Step();
        EXPECT_LT(ScaleOf("Window"), 1) << "pops in from smaller";
        EXPECT_EQ(VeilAlpha(), ModalVeil::VeilColor.a);
        Step(20);
        EXPECT_EQ(ScaleOf("Window"), 1);
        window->SetLocalPosition({1000, 0, 0});
        Step();
        EXPECT_EQ(VeilAlpha(), 0);
    }
}

TEST_F(GameTest, BobbingFloatsOrBouncesAboveItsRestWithoutDrifting) {
    struct Case {
        Bobbing::Shape shape;
        int frames;  // at 60 frames a second, a period of 1.2 s is 72 frames
        float rise;  // of the height
    };
    const float r2 = std::sqrt(0.5f);
    const Case cases[] = {
        {Bobbing::Shape::Float, 18, 0.5f}, {Bobbing::Shape::Float, 36, 1},
        {Bobbing::Shape::Float, 54, 0.5f}, {Bobbing::Shape::Float, 72 * 200, 0},
        {Bobbing::Shape::Bounce, 18, r2},  {Bobbing::Shape::Bounce, 36, 1},
        {Bobbing::Shape::Bounce, 54, r2},  {Bobbing::Shape::Bounce, 72 * 200 + 36, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.shape)) + " after " +
                     std::to_string(c.frames));
        const std::string name = "Bob" + std::to_string(n++);
        Engine().RegisterScene(name, [&](engine::Scene& s) {
            engine::SceneObject& art = s.CreateObject("Art");
            art.SetLocalPosition({5, -40, 0});
            Bobbing& bob = art.AddComponent<Bobbing>();
            bob.shape = c.shape;
            bob.height = 10;
            bob.period = 1.2f;
        });
        StartScene(name, 0);
        Step(c.frames);
        const engine::Vec3 p = Scene().FindAny("Art")->LocalPosition();
        EXPECT_NEAR(p.y, -40 + 10 * c.rise, 0.05f);
        EXPECT_EQ(p.x, 5);
    }
}

}  // namespace
}  // namespace game::test
