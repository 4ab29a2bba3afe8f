// Finding a control by the name of the handler bound to it: only active objects count, the first
// in scene order wins, and a hit area is tapped where its shape is centred.

#include "platform/tap_target.h"

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace engine {
namespace {

Handler Named(const char* name) {
    return Handler::Function(name, [] {});
}

TEST(TapTarget, OnlyActiveControlsAreFoundFirstInSceneOrder) {
    HeadlessRunner runner;
    runner.GetEngine().RegisterScene("Test", [](Scene& s) {
        SceneObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        SceneObject& hidden = s.CreateObject("Hidden", &canvas);
        hidden.SetActive(false);
        SceneObject& under = s.CreateObject("UnderHidden", &hidden);
        under.AddComponent<UIButton>(Named("Menu.Open"), Vec2{10, 10});
        SceneObject& shown = s.CreateObject("Shown", &canvas);
        shown.SetLocalPosition({30, 40, 0});
        shown.AddComponent<UIButton>(Named("Menu.Open"), Vec2{10, 10});
        SceneObject& second = s.CreateObject("Second", &canvas);
        second.SetLocalPosition({-30, 0, 0});
        second.AddComponent<UIButton>(Named("Menu.Open"), Vec2{10, 10});

        // A hit area on a turned, scaled object, its shape moved off the object's origin.
        SceneObject& rock = s.CreateObject("Rock");
        rock.SetLocalPosition({100, -50, 0});
        rock.SetLocalRotation(90);
        rock.SetLocalScale({2, 2, 1});
        auto& gone = rock.AddComponent<CircleCollider2D>(5.0f);
        gone.tapHandler = Named("Mine.TapMine");
        rock.RemoveComponent(gone);
        auto& area = rock.AddComponent<BoxCollider2D>(Vec2{20, 20});
        area.offset = {10, 0};
        area.tapHandler = Named("Mine.TapMine");
    });
    ASSERT_TRUE(runner.GetEngine().StartWith("Test"));
    runner.Step(1);
    const Scene& scene = runner.CurrentScene();

    struct Case {
        const char* handler;
        std::optional<Vec2> at;
    };
    const Case cases[] = {
        {"Menu.Open", Vec2{30, 40}},
        {"Mine.TapMine", Vec2{100, -30}},  // (10, 0) turned a quarter and doubled
        {"Menu.Close", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        const auto at = FindTapTarget(scene, c.handler);
        ASSERT_EQ(at.has_value(), c.at.has_value());
        if (at) {
            EXPECT_NEAR(at->x, c.at->x, 1e-4f);
            EXPECT_NEAR(at->y, c.at->y, 1e-4f);
        }
    }
    const SceneObject* rock = scene.FindAny("Rock");
    ASSERT_NE(HitAreaOf(*rock), nullptr);
    EXPECT_NE(dynamic_cast<BoxCollider2D*>(HitAreaOf(*rock)), nullptr) << "the removed one skipped";
    EXPECT_EQ(HitAreaOf(*scene.FindAny("Shown")), nullptr);
}

}  // namespace
}  // namespace engine
