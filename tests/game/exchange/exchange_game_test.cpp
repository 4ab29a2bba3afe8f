// The exchange run loop through the real scene: who may start a run, the first running frame,
// the speed changes and their bounds, the rhythm of obstacles and items, the last turn without
// generation, the tutorial's hold and the jump lock.

#include "exchange_test_kit.h"
#include "platform/animator.h"

namespace game::test {
namespace {

using ExchangeGameTest = ExchangeTest;

// Plays the wheel game frame by frame and checks what a player would see and hear. A test writes a
// save, opens the scene on it, queues the random draws it depends on, taps the wheel and steps the
// frames, then reads the game's counters, the scene objects and the sounds. The draws have to be
// queued before the tap, because the tapped frame is already the first running frame and
// generates. Tests that need a particular moment write the timers, the speed or the clock directly
// instead of playing up to it, and hold generation when later frames should draw nothing.
TEST_F(ExchangeGameTest, MinimumStockDecidesWhetherATapStartsARun) {
    struct Case {
        const char* what;
        ExchangeSave save;
        bool starts;
    };
    // Starts from the default save, with the tutorial at 22 and no gems, so the stock is the one
    // thing that differs between cases.
    auto with = [](auto set) {
        ExchangeSave s;
        set(s);
        return s;
    };
    // The minimum is 100 amethysts, 10 topazes or 2 of a single rare kind. Kinds do not add up:
    // one each of the four rare kinds makes four gems and still starts nothing.
    const Case cases[] = {
        {"1 emerald", with([](ExchangeSave& s) { s.emerald = 1; }), false},
        {"2 emeralds", with([](ExchangeSave& s) { s.emerald = 2; }), true},
        {"99 amethysts", with([](ExchangeSave& s) { s.amethyst = 99; }), false},
        {"100 amethysts", with([](ExchangeSave& s) { s.amethyst = 100; }), true},
        {"9 topazes", with([](ExchangeSave& s) { s.topaz = 9; }), false},
        {"10 topazes", with([](ExchangeSave& s) { s.topaz = 10; }), true},
        {"one of each rare kind",
         with([](ExchangeSave& s) { s.emerald = s.sapphire = s.ruby = s.diamond = 1; }), false},
        {"2 sapphires", with([](ExchangeSave& s) { s.sapphire = 2; }), true},
        {"2 rubies", with([](ExchangeSave& s) { s.ruby = 2; }), true},
        {"2 diamonds", with([](ExchangeSave& s) { s.diamond = 2; }), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enter(c.save);
        EXPECT_EQ(Scene().FindAny("GuideStart")->ActiveSelf(), c.starts)
            << "the start guide shows exactly when a run can start";
        // Drains what entering the scene played, so the lists read below hold just the tap's
        // sounds.
        Sounds();
        TapWheelOnce();
        EXPECT_EQ(Game().isRuning, c.starts);
        if (c.starts) {
            EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sounds/Tap"}));
            EXPECT_TRUE(MenuBar().isPaused);
            EXPECT_FALSE(Scene().FindAny("GuideStart")->ActiveSelf());
            EXPECT_TRUE(Scene().FindAny("TimeUI")->ActiveSelf());
        } else {
            // The panel shows by moving in from its parking place at {500, 200}, so its position
            // tells whether it is open.
            EXPECT_EQ(PositionOf("AttentionPanel"), (engine::Vec3{0, -30, 0}));
            EXPECT_TRUE(Sounds().empty()) << "the attention panel comes without a sound";
            EXPECT_FALSE(MenuBar().isPaused);
        }
    }
}

TEST_F(ExchangeGameTest, AttentionPanelClosesWithItsButton) {
    // One amethyst short of the minimum, so the tap is refused and opens the panel.
    Enter({.tutorial = 22, .amethyst = 99});
    TapWheelOnce();
    ASSERT_EQ(PositionOf("AttentionPanel"), (engine::Vec3{0, -30, 0}));
    Sounds();
    TapHandler("ExchangeGame.TapAttentionConfirm");
    EXPECT_EQ(PositionOf("AttentionPanel"), (engine::Vec3{500, 200, 0}));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sounds/Tap"}));
}

TEST_F(ExchangeGameTest, BeforeTheTutorialAllowsARunATapIsRefused) {
    // Step 9 without the tutorial's gem condition (it asks for 50 topazes) but with the
    // exchange's minimum stock: the tutorial's refusal comes first.
    Enter({.tutorial = 9, .topaz = 49});
    ASSERT_EQ(Data().tutorial, 9);
    Sounds();
    TapWheelOnce();
    EXPECT_FALSE(Game().isRuning);
    // This refusal has a sound and no panel, while a refusal for lack of stock has the panel and
    // no sound. The two checks together tell which rule answered the tap.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sounds/TapCancel"}));
    EXPECT_EQ(PositionOf("AttentionPanel"), (engine::Vec3{500, 200, 0}));
    // 49 topazes would be enough for the guide after the tutorial, so here it is the tutorial step
    // that keeps it hidden.
    EXPECT_FALSE(Scene().FindAny("GuideStart")->ActiveSelf());
}

TEST_F(ExchangeGameTest, EnteringAtStep9WithGemsPraisesBeforeAnythingElse) {
    Enter({.tutorial = 9, .amethyst = 100});
    // 100 amethysts meet the step's gem condition, so the counter has moved on within the first
    // frame after entering.
    EXPECT_EQ(Data().tutorial, 10);
    engine::SceneObject* box = Scene().FindAny("TutorialExcMessage");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->ActiveSelf()) << "the tutorial's own entry step must run first";
    EXPECT_NE(FindText("加工場に行く：達成！"), nullptr);
    EXPECT_FALSE(Scene().FindAny("GuideStart")->ActiveSelf());
    // The praise is one completion wait: 11 after two seconds, then the first panel at 12,
    // and the start guide comes up with it.
    Step(121);
    EXPECT_EQ(Data().tutorial, 12);
    EXPECT_TRUE(Scene().FindAny("GuideStart")->ActiveSelf());
}

TEST_F(ExchangeGameTest, FirstRunningFrameChangesTheSpeedAndMakesAnObstacle) {
    Enter({.amethyst = 100});
    // Up with r = 0 is one step of 0.33, so the speed goes from 3 to 3.33.
    QueueGeneration(/*up=*/1, /*r=*/0, /*extraFrames=*/10, /*itemWait=*/11);
    TapWheelOnce();
    ExchangeGame& g = Game();
    const float CentreY = Wheel().Position().y;
    EXPECT_EQ(random.Pending(), 0u);
    EXPECT_FLOAT_EQ(g.speed, 3.33f);
    // This pins the order within the frame: a speed change made before the turn would leave the
    // wheel at 3.33.
    EXPECT_FLOAT_EQ(Wheel().Rotation(), 3.0f) << "the wheel turned before the speed changed";
    EXPECT_EQ(g.timeCount, 1199);
    // 1199 frames at 60 a second are 19.98 seconds, and the label cuts the fraction off instead of
    // rounding to 20.
    EXPECT_EQ(TextOf(g.textTimeCount), "残り時間:19");
    EXPECT_EQ(TextOf(g.textSpeed), "Speed:3.33");
    EXPECT_FLOAT_EQ(g.timeMeter->fillAmount, 1199.0f / 1200.0f);
    // The drawn extra is added to a whole jump time, so the next obstacle leaves room for one
    // jump. The item's wait is used as drawn. Neither timer loses a frame in the frame that sets
    // it.
    EXPECT_FLOAT_EQ(g.genCoolTime, JumpFrames + 10);
    EXPECT_FLOAT_EQ(g.itemGenCoolTime, 11);

    const std::vector<ExchangeObstacle*> riders = Riders();
    ASSERT_EQ(riders.size(), 1u);
    EXPECT_FALSE(riders[0]->isItem);
    EXPECT_EQ(riders[0]->life, 360);
    const engine::Vec3 p = riders[0]->Object().Position();
    // The obstacle is made 45 degrees up to the right of the wheel's centre at a distance of 176,
    // and 176 / sqrt(2) = 124.45. The 3 degrees the wheel has already turned do not shift it.
    EXPECT_NEAR(p.x, 124.45079f, 1e-3);
    EXPECT_NEAR(p.y, CentreY + 124.45079f, 1e-3);
    EXPECT_NEAR(std::hypot(p.x, p.y - CentreY), 176, 1e-3);
}

TEST_F(ExchangeGameTest, SpeedStepsAndBounds) {
    struct Case {
        float from;
        int up, r, k;
        float to;
    };
    // A step is 0.33. With r = 4 the change is k steps, otherwise one, and the result is kept
    // within 2.67 and 5. So 3 up with k = 4 gives 3 + 1.32 = 4.32, 3 down with k = 3 would be 2.01
    // and stops at 2.67, and 4.5 up with k = 4 would be 5.82 and stops at 5. A k of -1 stands for
    // no third draw.
    const Case cases[] = {
        {3.0f, 1, 0, -1, 3.33f},  {3.0f, 0, 3, -1, 2.67f}, {3.0f, 1, 4, 2, 3.66f},
        {3.0f, 1, 4, 4, 4.32f},   {3.0f, 0, 4, 3, 2.67f},  {4.5f, 1, 4, 4, 5.0f},
        {2.67f, 0, 0, -1, 2.67f}, {5.0f, 1, 0, -1, 5.0f},  {4.0f, 0, 4, 2, 3.34f},
    };
    Enter({.amethyst = 100});
    QueueAnyGeneration();
    TapWheelOnce();
    ExchangeGame& g = Game();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from << " up " << c.up << " r " << c.r << " k " << c.k);
        // Setting the speed keeps the cases from building on each other, and an interval of zero
        // makes the next frame generate.
        g.speed = c.from;
        g.genCoolTime = 0;
        QueueGeneration(c.up, c.r, 10, 11, c.k);
        Step(1);
        EXPECT_EQ(random.Pending(), 0u) << "draws in the order up, r, k";
        EXPECT_FLOAT_EQ(g.speed, c.to);
    }
}

TEST_F(ExchangeGameTest, AnItemDueAt5_5ComesInTheSixthFrame) {
    Enter({.amethyst = 100});
    // The wait loses one a frame, starting after the frame that draws it: 5.5 is down to 0.5 after
    // five frames and drops below zero in the sixth.
    QueueGeneration(1, 0, 10, 5.5f);
    TapWheelOnce();
    EXPECT_EQ(CountRiders(/*items=*/true), 0);
    EXPECT_EQ(CountRiders(false), 1);
    Step(5);
    EXPECT_EQ(CountRiders(true), 0);
    EXPECT_FLOAT_EQ(Game().itemGenCoolTime, 0.5f);
    random.QueueInt(0);  // the item's gem kind, drawn in its creation step
    Step(1);
    ASSERT_EQ(CountRiders(true), 1);
    const float CentreY = Wheel().Position().y;
    // The timer is parked here until the next obstacle frame draws a new wait. Left just below
    // zero, it could make a second item in the same interval.
    EXPECT_EQ(Game().itemGenCoolTime, -100) << "one item per obstacle interval";
    ExchangeObstacle* item = nullptr;
    for (ExchangeObstacle* o : Riders())
        if (o->isItem)
            item = o;
    const engine::Vec3 p = item->Object().Position();
    // Items ride at 92 from the centre, well inside the obstacles' 176.
    EXPECT_NEAR(std::hypot(p.x, p.y - CentreY), 92, 1e-3);
    EXPECT_NEAR(p.x, p.y - CentreY, 1e-3) << "on the upper-right diagonal when made";
    // The item's creation step runs in the frame after the one that makes it, so the queued gem
    // kind is still unused here.
    EXPECT_EQ(random.Pending(), 1u);
    Step(1);
    EXPECT_EQ(random.Pending(), 0u);
    EXPECT_EQ(item->Object().GetComponent<engine::SpriteRenderer>()->sprite->path,
              "Sprites/Exchange/Obstacle_F01");
    // Nothing more until the obstacle interval runs out.
    Step(static_cast<int>(JumpFrames) + 10 - 8);
    // Seven frames had passed since the tap's frame and JumpFrames + 2 more have just run. That is
    // JumpFrames + 9 of an interval of JumpFrames + 10, so the very next frame is the one that
    // generates.
    EXPECT_EQ(CountRiders(false), 1);
    QueueAnyGeneration();
    Step(1);
    EXPECT_EQ(CountRiders(false), 2) << "the next obstacle after one jump time and the extra";
}

TEST_F(ExchangeGameTest, NothingIsMadeInTheLastTurnOfARun) {
    struct Case {
        float speed;
        int countBefore;  // the frame takes one off before the test
        bool generates;
    };
    // Generation needs at least one full turn, 360 / speed frames, left on the clock after the
    // frame's own decrement. At speed 3 a turn is 120 frames: 121 becomes 120 and still generates,
    // 120 becomes 119 and does not. At 5 the limit is 72. At 2.67 it is about 134.8, so 135 left
    // is enough and 134 is not.
    const Case cases[] = {{3.0f, 121, true}, {3.0f, 120, false}, {5.0f, 73, true},
                          {5.0f, 72, false}, {2.67f, 136, true}, {2.67f, 135, false}};
    Enter({.amethyst = 100});
    QueueAnyGeneration();
    TapWheelOnce();
    ExchangeGame& g = Game();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", " << c.countBefore << " left");
        g.speed = c.speed;
        g.timeCount = c.countBefore;
        g.genCoolTime = 0;
        g.itemGenCoolTime = 0.5f;  // an item is due this frame, too
        // Riders from earlier cases are still on the wheel, so the checks compare with the counts
        // from before the frame.
        const int obstacles = CountRiders(false), items = CountRiders(true);
        if (c.generates) {
            // An obstacle interval whose item wait is drawn as due at once.
            random.QueueInt(1).QueueInt(0).QueueFloat(10).QueueFloat(0);
        }
        Step(1);
        EXPECT_EQ(random.Pending(), 0u);
        EXPECT_EQ(CountRiders(false), obstacles + (c.generates ? 1 : 0));
        EXPECT_EQ(CountRiders(true), items + (c.generates ? 1 : 0));
        if (!c.generates) {
            EXPECT_FLOAT_EQ(g.speed, c.speed) << "no speed change either";
        }
        // Let a new item draw its gem kind before the next case queues its draws.
        HoldGeneration();
        Step(1);
    }
}

TEST_F(ExchangeGameTest, RunIsHeldWhileTheTutorialExplainsIt) {
    Enter({.amethyst = 100});
    QueueAnyGeneration();
    TapWheelOnce();
    ExchangeGame& g = Game();
    HoldGeneration();
    // A point of the wheel clear of the tutorial's panels, which cover the middle.
    const engine::Vec2 lowOnWheel{0, Wheel().Position().y - 155};
    for (int step : {13, 14, 15}) {
        SCOPED_TRACE(step);
        // The step is set in the middle of a run, so the hold has to stop a wheel that is already
        // turning, not just prevent a start.
        Data().tutorial = step;
        const float rotation = Wheel().Rotation();
        const int count = g.timeCount;
        Step(3);
        EXPECT_FLOAT_EQ(Wheel().Rotation(), rotation);
        EXPECT_EQ(g.timeCount, count);
        EXPECT_EQ(TextOf(g.textSpeed), "GameOver");
        EXPECT_EQ(g.textSpeed->color.a, 0) << "shown as nothing, pill and all";
        EXPECT_EQ(Scene().FindAny("SpeedLabel")->GetComponent<engine::UIImage>()->color.a, 0);
        EXPECT_TRUE(MenuBar().isPaused);
        Sounds();
        TapWheelOnce(lowOnWheel);
        EXPECT_FALSE(g.isJumping);
        EXPECT_TRUE(Sounds().empty());
    }
    // Step 16 ends the hold. The run goes on from where it stood: one frame turns the wheel by one
    // speed and takes one off the clock, and the held frames are not made up for.
    Data().tutorial = 16;
    const float rotation = Wheel().Rotation();
    const int count = g.timeCount;
    Step(1);
    EXPECT_FLOAT_EQ(Wheel().Rotation(), rotation + g.speed);
    EXPECT_EQ(g.timeCount, count - 1);
}

TEST_F(ExchangeGameTest, TwoTapsWithinAJumpTimeMakeOneJump) {
    Enter({.amethyst = 100});
    QueueAnyGeneration();
    TapWheelOnce();
    // Keeps the coming frames free of generation, so the jump can be followed without queueing
    // more draws.
    HoldGeneration();
    Sounds();
    const float ground = Hamster().Position().y;
    TapWheelOnce();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sounds/ExJump"}));
    EXPECT_TRUE(Game().isJumping);
    // The tap raises the jump flag at once, but the animator needs another frame to enter the
    // state.
    Step(1);
    EXPECT_TRUE(HamsterAnimator().IsInState("jump"));
    Step(15);
    TapWheelOnce();  // 17 frames in: still locked
    EXPECT_TRUE(Sounds().empty());
    EXPECT_GT(Hamster().Position().y, ground + 95) << "near the top of a 100-unit jump";
    // The refused tap used a frame as well, so this ends 35 frames into the jump, counting the
    // first tap's frame. The three frames that follow carry it past the end.
    Step(17);
    EXPECT_TRUE(Game().isJumping) << "locked for the whole jump time";
    Step(3);
    EXPECT_FALSE(Game().isJumping);
    EXPECT_FLOAT_EQ(Hamster().Position().y, ground) << "lands where it took off";
    // A second jump sound shows that the lock itself has been released, so the refused tap did not
    // lengthen it.
    TapWheelOnce();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sounds/ExJump"}));
}

TEST_F(ExchangeGameTest, AStartedRunSetsTheHamsterRunning) {
    Enter({.amethyst = 100});
    engine::Animator& animator = HamsterAnimator();
    EXPECT_TRUE(animator.IsInState("stand"));
    QueueAnyGeneration();
    TapWheelOnce();
    EXPECT_TRUE(animator.GetBool("isExchange"));
    EXPECT_FLOAT_EQ(animator.speed, 2);
    Step(1);
    EXPECT_TRUE(animator.IsInState("run"));
    // The start text flashes at the result text's height for half a second.
    EXPECT_EQ(PositionOf("StartText").x, 0);
    EXPECT_EQ(PositionOf("StartText").y, PositionOf("ResultText").y);
    // Together with the frame above this is 31 frames after the tap, just past the half second.
    // The text is then back at its parking place with its scale restored.
    Step(30);
    EXPECT_EQ(PositionOf("StartText").x, 500);
    EXPECT_EQ(Scene().FindAny("StartText")->LocalScale(), (engine::Vec3{1, 1, 1}));
}

}  // namespace
}  // namespace game::test
