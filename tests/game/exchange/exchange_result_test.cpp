// The end of a run and the gem-to-seed conversion through the real scene: the conversion
// table, the result window's texts, the upgrade button's opacity, the confirmation, the tap
// area that is off while the result shows, and leaving during the pause after a run.

#include "exchange_test_kit.h"

namespace game::test {
namespace {

// Brings runs to their end without playing them through, then follows the conversion and the
// result window. The fixture starts a run, takes the hamster out of play, writes the score and
// leaves one frame on the clock, so a single step finishes it; a further second of frames opens
// the window. The score becomes a percentage bonus on the seeds, and the gems taken leave the
// stock. The conversion table calls the conversion directly on the live save data, while the other
// tests reach it through a finished run.
class ExchangeResultTest : public ExchangeTest {
  protected:
    // A run on `save` with `score` items caught, played to its last frame.
    void EndRun(const ExchangeSave& save, int score) {
        // Writing the save and reopening the scene gives each call a fresh run, which lets the
        // tests below call this in a loop.
        Enter(save);
        QueueAnyGeneration();
        TapWheelOnce();
        HamsterBody().enabled = false;  // nothing touches the hamster
        // The start has used up the queued draws, so the last frame must not generate.
        HoldGeneration();
        Game().score = score;
        // The next frame takes one off the clock before it looks at it, so this is the run's last
        // frame.
        Game().timeCount = 1;
        Step(1);
        // A failed ASSERT returns from this helper alone, and the calling test carries on.
        ASSERT_FALSE(Game().isRuning);
    }
    // ... and through the one-second pause to the result window.
    void ShowResult(const ExchangeSave& save, int score) {
        EndRun(save, score);
        // One second is 60 frames, and the extra one is the frame in which the window moves in.
        Step(61);
        ASSERT_EQ(PositionOf("ResultWindow"), (engine::Vec3{0, -30, 0}));
    }
};

// Amounts in the order amethyst, topaz, emerald, sapphire, ruby, diamond. Kinds left out are zero,
// so {1999} is amethysts alone. Comparing doubles exactly works here because the amounts are whole
// numbers small enough for a double to hold without loss.
struct Stock {
    double am = 0, tp = 0, em = 0, sp = 0, rb = 0, di = 0;
    bool operator==(const Stock&) const = default;
};
// Lets a failed comparison print the six amounts instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Stock& s) {
    return os << "{" << s.am << ", " << s.tp << ", " << s.em << ", " << s.sp << ", " << s.rb << ", "
              << s.di << "}";
}

TEST_F(ExchangeResultTest, ConversionTable) {
    struct Case {
        const char* what;
        Stock stock;
        int score;
        Stock taken;
        double paid;
    };
    // A seed costs 100 amethysts or 10 topazes, while an emerald pays 1, a sapphire 50, a ruby
    // 5000 and a diamond 1000000. In the worked example 1000 amethysts, 5 topazes and 3 sapphires
    // make 10 + 0.5 + 150 = 160.5, and a score of 10 adds 10%: 176.55, paid as 177. Halves go to
    // the even number, so 2.5 pays 2 and 1.5 pays 2. What does not fill a unit stays: 1999
    // amethysts give up 1000 and keep 999.
    const Case cases[] = {
        {"the worked example", {1234, 7, 0, 3}, 10, {1000, 5, 0, 3}, 177},
        {"score 0 pays exactly", {1999}, 0, {1000}, 10},
        {"99 amethysts are too few", {99}, 0, {}, 0},
        {"100 amethysts", {100}, 0, {100}, 1},
        {"7 topazes pay half a seed, rounded to even", {0, 7}, 0, {0, 5}, 0},
        {"7 topazes with one item", {0, 7}, 1, {0, 5}, 1},
        {"25 topazes", {0, 25}, 0, {0, 25}, 2},
        {"15 topazes", {0, 15}, 0, {0, 15}, 2},
        {"100 amethysts at score 50", {100}, 50, {100}, 2},
        {"a huge stock goes in units of 1e10", {3.5e11}, 0, {3.5e11}, 3.5e9},
        {"at most nine units of the largest size", {0, 0, 12345}, 0, {0, 0, 10000}, 10000},
        {"the rare kinds",
         {0, 0, 30, 0, 2, 1},
         0,
         {0, 0, 30, 0, 2, 1},
         30 + 2 * 5000 + 1 * 1000000},
    };
    // One scene serves the whole table, because the conversion needs no run in progress.
    Enter({.amethyst = 100});
    ExchangeGame& g = Game();
    GameData& d = Data();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole stock and the seeds are overwritten for each case, so nothing left from the
        // previous one counts.
        d.amethyst = c.stock.am, d.topaz = c.stock.tp, d.emerald = c.stock.em;
        d.sapphire = c.stock.sp, d.ruby = c.stock.rb, d.diamond = c.stock.di;
        d.seeds = 1000;
        // Read just before the call, because this total must stay put while the spendable seeds
        // rise.
        const double accumulated = d.accumulationSeed;
        g.Exchange(c.score);
        const Stock taken{g.excAmountAm, g.excAmountTp, g.excAmountEm,
                          g.excAmountSp, g.excAmountRb, g.excAmountDi};
        EXPECT_EQ(taken, c.taken);
        const Stock left{d.amethyst, d.topaz, d.emerald, d.sapphire, d.ruby, d.diamond};
        const Stock expectedLeft{c.stock.am - c.taken.am, c.stock.tp - c.taken.tp,
                                 c.stock.em - c.taken.em, c.stock.sp - c.taken.sp,
                                 c.stock.rb - c.taken.rb, c.stock.di - c.taken.di};
        // Taken and left are checked separately, so an amount that is reported but not deducted
        // would show up.
        EXPECT_EQ(left, expectedLeft);
        EXPECT_EQ(g.excAmountSe, c.paid);
        EXPECT_EQ(d.seeds, 1000 + c.paid);
        EXPECT_FLOAT_EQ(g.effect, static_cast<float>(c.score) * 0.01f);
        EXPECT_EQ(d.accumulationSeed, accumulated) << "the conversion does not count as earned";
    }
}

TEST_F(ExchangeResultTest, ResultWindowTexts) {
    struct Case {
        const char* what;
        ExchangeSave save;
        int score;
        const char* gem1;
        const char* gem2;
        const char* seed;
    };
    // The first text lists amethyst, topaz and emerald, the second sapphire, ruby and diamond, and
    // the percentage is the score. 億 is 1e8, so 3.5e11 amethysts read 3500億. They pay 3.5e9 seeds,
    // and the two rubies' 10000 more disappear in the shortened 35億. Ten topazes with seven items
    // make 1.07 seeds, paid as 1.
    const Case cases[] = {
        {"the worked example",
         {.amethyst = 1234, .topaz = 7, .sapphire = 3},
         10,
         "    -1000\n    -5\n    -0",
         "    -3\n    -0\n    -0",
         "10%増量 177"},
        {"readable amounts",
         {.amethyst = 3.5e11, .ruby = 2},
         0,
         "    -3500億\n    -0\n    -0",
         "    -0\n    -2\n    -0",
         "0%増量 35億"},
        {"seven items",
         {.topaz = 10},
         7,
         "    -0\n    -10\n    -0",
         "    -0\n    -0\n    -0",
         "7%増量 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EndRun(c.save, c.score);
        // Clears the sounds of the run, so the result's sound is the single one expected after the
        // pause.
        Sounds();
        Step(30);
        // Halfway through the pause the window is still parked, and the run's closing text is in
        // view instead.
        EXPECT_EQ(PositionOf("ResultWindow"), (engine::Vec3{1000, 200, 0})) << "after the pause";
        EXPECT_EQ(PositionOf("ResultText").x, 0);
        // These 31 frames and the 30 before them make the 61 that bring the window in.
        Step(31);
        ExchangeGame& g = Game();
        EXPECT_EQ(PositionOf("ResultWindow"), (engine::Vec3{0, -30, 0}));
        EXPECT_EQ(TextOf(g.textResultGem1), c.gem1);
        EXPECT_EQ(TextOf(g.textResultGem2), c.gem2);
        EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sounds/ExResult"}));
        EXPECT_EQ(PositionOf("ResultText").x, 500);
        EXPECT_EQ(TextOf(g.textSeed), g.ToReadableString(Data().seeds))
            << "the seed count has counted up to the new total";
        // The converted seeds start counting when the window opens, so their final text can be
        // read only after the full count time.
        Step(static_cast<int>(ExchangeGame::ResultCountTime * 60) + 1);
        EXPECT_EQ(TextOf(g.textResultSeed), c.seed) << "the converted seeds, counted up";
    }
}

TEST_F(ExchangeResultTest, AfterTheRunTheWheelAndTheHamsterAreBackAtRest) {
    EndRun({.amethyst = 1234}, 0);
    // This collider is the wheel's tap area. It goes off with the run's last frame, before the
    // window is there.
    EXPECT_FALSE(Scene().FindAny("Wheel")->GetComponent<engine::CircleCollider2D>()->enabled);
    Step(1);
    EXPECT_FALSE(MenuBar().isPaused) << "the player may leave from the pause on";
    Step(60);
    ExchangeGame& g = Game();
    EXPECT_FLOAT_EQ(g.speed, ExchangeGame::DefSpeed);
    EXPECT_EQ(TextOf(g.textSpeed), "Speed:3") << "the label shows the speed the wheel is at";
    EXPECT_FLOAT_EQ(Wheel().Rotation(), 0);
    EXPECT_FALSE(HamsterAnimator().GetBool("isExchange"));
    EXPECT_FLOAT_EQ(HamsterAnimator().speed, 2) << "the playback speed is not restored";
    // The flag is already cleared, and the animator takes one more frame to reach the standing
    // state.
    Step(1);
    EXPECT_TRUE(HamsterAnimator().IsInState("stand"));
    EXPECT_TRUE(Scene().FindAny("TimeUI")->ActiveSelf()) << "until the result is confirmed";
}

TEST_F(ExchangeResultTest, WhileTheResultShowsTheWheelStartsNothing) {
    struct Case {
        const char* what;
        ExchangeSave save;
        bool guideAfter;
    };
    // 1234 amethysts lose 1000 and leave 234, enough for another run. 100 are used up entirely, so
    // the guide stays hidden and a tap starts nothing.
    const Case cases[] = {{"stock left for another run", {.amethyst = 1234}, true},
                          {"stock used up", {.amethyst = 100}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowResult(c.save, 0);
        Sounds();
        // Low on the wheel, outside the result window.
        TapWheelOnce({0, -200});
        EXPECT_FALSE(Game().isRuning);
        EXPECT_TRUE(Sounds().empty());
        EXPECT_EQ(PositionOf("AttentionPanel"), (engine::Vec3{500, 200, 0}));

        TapHandler("ExchangeGame.TapResultVerified");
        EXPECT_EQ(PositionOf("ResultWindow"), (engine::Vec3{1000, 200, 0}));
        EXPECT_FALSE(Scene().FindAny("TimeUI")->ActiveSelf());
        EXPECT_EQ(Scene().FindAny("GuideStart")->ActiveSelf(), c.guideAfter);
        EXPECT_TRUE(Wheel().GetComponent<engine::CircleCollider2D>()->enabled);
        EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sounds/Tap"}));

        QueueAnyGeneration();
        // The same point as before the confirmation, so the different outcome comes from the tap
        // area being back on.
        TapWheelOnce({0, -200});
        EXPECT_EQ(Game().isRuning, c.guideAfter);
        // Without stock no run starts and the queued draws stay unused. They must not leak into
        // another run.
        random.Clear();
    }
}

TEST_F(ExchangeResultTest, UpgradeButtonShowsWhetherAnUpgradeIsAffordable) {
    struct Case {
        const char* what;
        ExchangeSave save;
        float alpha;
    };
    // At upgrade 16 an upgrade costs 320 seeds in a new game; 100 amethysts pay 1.
    const Case cases[] = {
        {"enough seeds", {.upgrade = 16, .seeds = 319, .amethyst = 100}, 1.0f},
        {"one seed short", {.upgrade = 16, .seeds = 318, .amethyst = 100}, 0.5f},
        {"every upgrade bought", {.upgrade = 17, .seeds = 1e15, .amethyst = 100}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowResult(c.save, 0);
        // Guards the prices the cases are built on, 20 seeds per upgrade level: 320 at 16 and 340
        // at 17.
        ASSERT_EQ(Data().requiredSeed, c.save.upgrade * 20.0);
        const auto* image = Scene().FindAny("ButtonUpgrade")->GetComponent<engine::UIImage>();
        EXPECT_EQ(image->color, engine::Color::White(c.alpha));
    }
    // The button goes to the level screen the way the menu does.
    TapHandler("Menu.TapLevel");
    EXPECT_EQ(Scene().Name(), "Level");
}

TEST_F(ExchangeResultTest, LeavingDuringThePauseKeepsTheConversion) {
    EndRun({.seeds = 5, .amethyst = 1234, .topaz = 7, .sapphire = 3}, 10);
    Step(5);
    Sounds();
    TapHandler("Menu.TapMine");
    ASSERT_EQ(Scene().Name(), "Mine");
    // Longer than what was left of the pause, so a result still waiting to be shown would have
    // come up by now.
    Step(70);
    const GameData& d = Data();
    // The worked example again: 1234 - 1000, 7 - 5 and 3 - 3 gems remain, and 177 seeds join the 5
    // in the save.
    EXPECT_EQ(d.amethyst, 234);
    EXPECT_EQ(d.topaz, 2);
    EXPECT_EQ(d.sapphire, 0);
    EXPECT_EQ(d.seeds, 5 + 177);
    for (const std::string& s : Sounds())
        EXPECT_NE(s, "Sounds/ExResult") << "the result is never shown";
}

// Once the praise shows the step is done: leaving the plant during it keeps the step, and
// staying does not move the counter a second time.
TEST_F(ExchangeResultTest, TheFirstFinishedRunMovesTheTutorialOn) {
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "leaving during the praise" : "staying");
        // At step 16 the tutorial no longer holds the wheel, so the run can be played to its end.
        EndRun({.tutorial = 16, .amethyst = 1234}, 0);
        Step(61);
        EXPECT_NE(FindText("換金する：達成！"), nullptr);
        // The counter has moved while the praise is still on screen, which is why leaving now
        // loses nothing.
        EXPECT_EQ(Data().tutorial, 17);
        if (leave) {
            TapHandler("Menu.TapMine");
            ASSERT_EQ(Scene().Name(), "Mine");
        }
        // Two seconds and a frame, long enough for the praise to end. A second advance at its end
        // would show as 18.
        Step(121);
        EXPECT_EQ(Data().tutorial, 17);
        EXPECT_EQ(FindText("換金する：達成！"), nullptr);
    }
}

}  // namespace
}  // namespace game::test
