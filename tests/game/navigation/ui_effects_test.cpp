// The screens' small look behaviours: a counter bumps when its text changes and settles back, a
// window pops in each time it comes into view, and a modal veil dims only while its window shows.

#include "scenes/ui_effects.h"
#include "game/game_test_kit.h"
#include "platform/ui.h"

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

}  // namespace
}  // namespace game::test
