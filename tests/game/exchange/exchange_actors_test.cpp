// What rides the wheel and what the hamster touches, through the real scene and its physics:
// hits and pickups, several in one frame, the end of a run by a hit, the lifetimes of copies in
// each speed band, the gem tints, the clean-up at the end of a run, the effects, and the layout
// promise that a standing hamster meets the obstacles while only a jump reaches the items.

#include <algorithm>
#include <cmath>

#include "exchange/exchange_get_effect.h"
#include "exchange_test_kit.h"

namespace game::test {
namespace {

class ExchangeActorsTest : public ExchangeTest {
  protected:
    // A run under way with the obstacle clock stopped, so a test places what it needs.
    void StartQuietRun(const ExchangeSave& save = {.amethyst = 1000}) {
        Enter(save);
        QueueAnyGeneration();
        TapWheelOnce();
        for (ExchangeObstacle* o : Riders())
            Scene().Destroy(o->Object());
        HoldGeneration();
        Step(1);
        Sounds();
    }
};

TEST_F(ExchangeActorsTest, AHitWith100FramesLeftEndsTheRunInTheNextFrame) {
    struct Case {
        int leftAtHit;
        const char* timeText;  // in the frame the run ends
    };
    // The clock stops at 0 however far below it the hit takes the count.
    const Case cases[] = {{100, "残り時間:0"}, {40, "残り時間:0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leftAtHit);
        StartQuietRun();
        ExchangeGame& g = Game();
        g.timeCount = c.leftAtHit + 1;  // the frame of the hit takes one off first
        engine::SceneObject& rock = PlaceOnHamster(/*item=*/false);
        const engine::Vec3 onWheel = rock.LocalPosition();
        Step(1);
        // Where the wheel had carried it by the contact.
        const engine::Vec3 at = Wheel().TransformPoint(onWheel);
        EXPECT_EQ(g.timeCount, c.leftAtHit - 120);
        EXPECT_TRUE(g.isRuning) << "the per-frame check comes before the contact";
        EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sounds/ExHit"}));
        EXPECT_EQ(CountRiders(false), 0) << "the obstacle goes on contact";
        ASSERT_EQ(CountNamed("Crash"), 1);
        EXPECT_NEAR(PositionOf("Crash").x, at.x, 1e-3);
        EXPECT_NEAR(PositionOf("Crash").y, at.y, 1e-3);
        Step(1);
        EXPECT_FALSE(g.isRuning);
        EXPECT_EQ(TextOf(g.textTimeCount), c.timeText);
        EXPECT_EQ(PositionOf("ResultText").x, 0);
    }
}

TEST_F(ExchangeActorsTest, AnItemAndAnObstacleInOneFrameBothCount) {
    StartQuietRun();
    ExchangeGame& g = Game();
    const int count = g.timeCount;
    PlaceOnHamster(/*item=*/true);
    PlaceOnHamster(/*item=*/false);
    Step(1);
    EXPECT_EQ(g.score, 1);
    EXPECT_EQ(g.timeCount, count - 1 - 120);
    std::vector<std::string> sounds = Sounds();
    std::sort(sounds.begin(), sounds.end());
    EXPECT_EQ(sounds, (std::vector<std::string>{"Sounds/ExGet", "Sounds/ExHit"}));
    EXPECT_TRUE(Riders().empty());
    EXPECT_EQ(CountNamed("Crash"), 1);
    EXPECT_EQ(CountNamed("GetEffect"), 1);
    Step(1);
    EXPECT_EQ(TextOf(g.textScore), "1");
}

TEST_F(ExchangeActorsTest, AStandingHamsterMeetsObstaclesAndOnlyAJumpReachesItems) {
    // What the wheel brings round from where the controller makes it, at the start speed:
    // the copy reaches the bottom after turning 225 degrees, 75 frames at 3 a frame.
    struct Case {
        bool item;
        int jumpAtFrame;  // -1: no jump
        int score;
        int hits;
    };
    const Case cases[] = {
        {false, -1, 0, 1},  // a rock runs into a standing hamster
        {false, 57, 0, 0},  // a jump that peaks as it passes clears it
        {true, -1, 0, 0},   // an item floats over a standing hamster
        {true, 57, 1, 0},   // and is caught at the top of the jump
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.item ? "item" : "rock") << " jump " << c.jumpAtFrame);
        StartQuietRun();
        ExchangeGame& g = Game();
        g.speed = 3;
        if (c.item) {
            g.ItemGenerate();
            random.QueueInt(0);
        } else {
            g.ObstacleGenerate();
        }
        const int count = g.timeCount;
        constexpr int FramesRun = 130;  // past the copy's life at this speed
        for (int frame = 0; frame < FramesRun; ++frame) {
            if (frame == c.jumpAtFrame) {
                TapWheelOnce();  // the tap and this frame's steps
            } else {
                Step(1);
            }
        }
        EXPECT_EQ(g.score, c.score);
        EXPECT_EQ(count - g.timeCount, FramesRun + 120 * c.hits);
        EXPECT_TRUE(Riders().empty()) << "touched, or gone after its turn";
    }
}

TEST_F(ExchangeActorsTest, CopiesLiveOneTurnOrMoreInEachSpeedBand) {
    struct Case {
        float speed;
        bool crash;
        int frames;
    };
    const Case cases[] = {
        {2.67f, false, 180}, {2.99f, false, 180}, {3.0f, false, 120}, {3.99f, false, 120},
        {4.0f, false, 90},   {4.99f, false, 90},  {5.0f, false, 72},  {2.67f, true, 7},
        {3.5f, true, 5},     {4.5f, true, 4},     {5.0f, true, 3},
    };
    StartQuietRun();
    ExchangeGame& g = Game();
    HamsterBody().enabled = false;  // let the copies ride past
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << (c.crash ? " crash mark" : ""));
        g.speed = c.speed;
        g.timeCount = 1200;
        engine::ObjectId id;
        if (c.crash) {
            engine::SceneObject& mark = Scene().Instantiate(
                *FindBehaviour<ExchangeHamster>("Wheel_ham")->effect, {0, 0, 0});
            mark.GetComponent<ExchangeObstacle>()->life = 14;
            id = mark.Id();
        } else {
            g.ObstacleGenerate();
            id = Riders().back()->Object().Id();
        }
        Step(c.frames - 1);
        EXPECT_TRUE(id) << "still there one frame before its life runs out";
        Step(1);
        EXPECT_FALSE(id);
    }
}

TEST_F(ExchangeActorsTest, RidersStayUprightAndCrashMarksStayPut) {
    StartQuietRun();
    HamsterBody().enabled = false;
    Game().ObstacleGenerate();
    engine::SceneObject& rock = Riders().back()->Object();
    engine::SceneObject& mark =
        Scene().Instantiate(*FindBehaviour<ExchangeHamster>("Wheel_ham")->effect, {20, -150, 0});
    mark.GetComponent<ExchangeObstacle>()->life = 14;
    const engine::Vec3 start = rock.Position();
    Step(3);
    EXPECT_NEAR(rock.Rotation(), 0, 1e-4);
    EXPECT_GT(std::abs(rock.Position().x - start.x) + std::abs(rock.Position().y - start.y), 5)
        << "it rides the turning wheel";
    EXPECT_EQ(mark.Position(), (engine::Vec3{20, -150, 0}));
}

TEST_F(ExchangeActorsTest, ItemsAreTintedByAGemKindThePlayerHasReached) {
    struct Case {
        int level;
        int kind;
        engine::Color tint;
    };
    const Case cases[] = {
        {1, 0, ExchangeObstacle::ColAm}, {1, 1, ExchangeObstacle::ColTp},
        {3, 3, ExchangeObstacle::ColSp}, {5, 4, ExchangeObstacle::ColRb},
        {5, 5, ExchangeObstacle::ColDi}, {4, 2, ExchangeObstacle::ColEm},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " kind " << c.kind);
        StartQuietRun({.level = c.level, .amethyst = 1000});
        Game().ItemGenerate();
        // The scripted source refuses a value outside the asked range, so this also checks
        // that the kind is drawn from the first level + 1 kinds.
        random.QueueInt(c.kind);
        Step(1);
        EXPECT_EQ(random.Pending(), 0u);
        ExchangeObstacle& item = *Riders().back();
        EXPECT_EQ(item.Object().GetComponent<engine::SpriteRenderer>()->color, c.tint);
        ASSERT_NE(item.spEffect, nullptr);
        EXPECT_TRUE(item.spEffect->ActiveSelf());
    }
    // An obstacle keeps the rock's own look and no sparkle.
    Game().ObstacleGenerate();
    Step(1);
    ExchangeObstacle& rock = *Riders().back();
    EXPECT_EQ(rock.Object().GetComponent<engine::SpriteRenderer>()->color, engine::Color::White());
    EXPECT_EQ(rock.Object().GetComponent<engine::SpriteRenderer>()->sprite->path,
              "Sprites/Exchange/Obstacle_Rock");
    EXPECT_FALSE(rock.spEffect->ActiveSelf());
}

TEST_F(ExchangeActorsTest, TheEndOfARunClearsTheWheel) {
    StartQuietRun();
    HamsterBody().enabled = false;
    ExchangeGame& g = Game();
    g.ObstacleGenerate();
    g.ItemGenerate();
    random.QueueInt(0);
    Scene()
        .Instantiate(*FindBehaviour<ExchangeHamster>("Wheel_ham")->effect, {0, 0, 0})
        .GetComponent<ExchangeObstacle>()
        ->life = 14;
    Step(1);
    ASSERT_EQ(Riders().size(), 2u);
    g.timeCount = 1;
    Step(1);
    EXPECT_FALSE(g.isRuning);
    Step(1);
    EXPECT_TRUE(Riders().empty());
    EXPECT_EQ(CountNamed("Crash"), 0);
}

TEST_F(ExchangeActorsTest, TheTurningWheelShowsItsRoundPictureAndItsOutlineUntilItRests) {
    Enter({.amethyst = 1000});
    auto& wheel = *Wheel().GetComponent<engine::SpriteRenderer>();
    auto& edge = *Scene().FindAny("WheelEdge")->GetComponent<engine::SpriteRenderer>();
    auto shows = [&] { return wheel.sprite->path + (edge.enabled ? " + edge" : ""); };
    Step(1);
    EXPECT_EQ(shows(), "Sprites/Exchange/Wheel");
    QueueAnyGeneration();
    TapWheelOnce();
    Step(1);
    ASSERT_TRUE(Game().isRuning);
    EXPECT_EQ(shows(), "Sprites/Exchange/WheelTurning + edge");
    EXPECT_TRUE(wheel.sprite->round);
    EXPECT_TRUE(edge.upright) << "the outline stays put while the wheel turns";
    Game().timeCount = 1;
    Step(2);
    ASSERT_FALSE(Game().isRuning);
    EXPECT_EQ(shows(), "Sprites/Exchange/WheelTurning + edge") << "stopped where the run ended";
    Step(120);  // the result shows and the wheel is turned back
    ASSERT_EQ(Wheel().Rotation(), Game().wheelDefRot);
    EXPECT_EQ(shows(), "Sprites/Exchange/Wheel") << "back at rest, the wheel's own picture";
}

TEST_F(ExchangeActorsTest, ThePickupSparkleFollowsTheHamsterAndThenGoes) {
    StartQuietRun();
    PlaceOnHamster(/*item=*/true);
    random.QueueInt(0);
    Step(1);
    ASSERT_EQ(CountNamed("GetEffect"), 1);
    TapWheelOnce();  // a jump: the sparkle goes up with the hamster
    for (int i = 0; i < 10; ++i) {
        // It follows in its per-frame step, before the frame's tweens move the hamster on.
        const engine::Vec3 h = Hamster().Position();
        Step(1);
        EXPECT_EQ(PositionOf("GetEffect"), (engine::Vec3{h.x, h.y + 32, 0}));
    }
    Step(120);
    EXPECT_EQ(CountNamed("GetEffect"), 0) << "the effect removes itself once played";
}

}  // namespace
}  // namespace game::test
