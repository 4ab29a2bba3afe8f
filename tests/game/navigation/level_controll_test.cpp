// The level screen through the real scene and a real save file: what a new game shows, buying,
// the shortage message and its two ways out, a whole game's upgrades with their prices, levels
// and minecarts, the upgrade step of the main tutorial, and the reset behind its confirmation.

#include "navigation/level_controll.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "game/game_test_kit.h"
#include "platform/number_text.h"
#include "tutorial/tutorial.h"

namespace game::test {
namespace {

using engine::SceneObject;

// The sound names are compared as whole lists. Reading Sounds() also empties the list, so each
// check covers only what played since the last read.
constexpr const char* kTap = "Sounds/Tap";
constexpr const char* kCancel = "Sounds/TapCancel";
constexpr const char* kLvUp = "Sounds/LvUp";
// Half a second is 30 frames at 60 a second, and one more puts the wait past the limit.
constexpr int kPanelButtonFrames = 31;  // the tutorial panel's button works after 0.5 s
constexpr int kPraiseFrames = 120;

// The defaults are a new game's values, so a test names only the fields in which its save differs.
struct Saved {
    double seeds = 0;
    int upgrade = 1;
    int level = 1;
    double accumulationSeed = 0;
    int tutorial = 0;
};

// Most tests act through taps at what is on screen and then read both the game's data and the
// screen's texts. The data changes at once, while some of what is shown follows over later frames.
class LevelControllTest : public GameTest {
  protected:
    // Starts a run of the game on a save holding `s`, straight into the level screen.
    void EnterLevel(const Saved& s) {
        // Seeds are fractional and can be huge, so both seed amounts are stored as text, while the
        // counters are stored as integers.
        store->SetString("seeds", engine::numtext::FormatGeneral(s.seeds));
        store->SetInt("upgrade", s.upgrade);
        store->SetInt("level", s.level);
        store->SetString("accumuSe", engine::numtext::FormatGeneral(s.accumulationSeed));
        store->SetInt("tutorial", s.tutorial);
        // The values have to be in the save before the scene starts, because the game takes its
        // state from there.
        store->Flush();
        StartScene("Level");
        // Drops whatever played while the scene opened, so that a test's first comparison holds
        // only its own taps.
        Sounds();
    }

    // Looks the screen up afresh on each call. EnterLevel and GoTo start another scene, and a
    // reference kept across them would point into the old one.
    LevelControll& L() {
        auto* l = FindBehaviour<LevelControll>("LevelControll");
        EXPECT_NE(l, nullptr);
        return *l;
    }

    // A player can only tap what is on screen: a parked panel's buttons are not.
    bool OnScreen(const std::string& handler) {
        // The visible area is 360 by 640 around the origin, edges included. A panel parked at x
        // 500 lies beyond the right edge at 180, and a handler that is not found counts as off
        // screen too.
        const auto at = FindHandler(handler);
        return at && at->x >= -180 && at->x <= 180 && at->y >= -320 && at->y <= 320;
    }
    // A failed ASSERT leaves only this helper. The tap is skipped and the calling test runs on
    // with the failure recorded.
    void Tap(const std::string& handler) {
        ASSERT_TRUE(OnScreen(handler)) << handler << " is not on screen";
        TapHandler(handler);
    }
    // The first tap opens the question and the second answers it. This buys only when the seeds
    // cover the price; otherwise the second tap turns the question into the shortage message and
    // the panel stays open.
    void Buy() {
        Tap("LevelControll.TapUpgrade");
        Tap("LevelControll.TapUpgradeYes");
    }

    // Panels slide sideways only: x is 0 when open and 500 when parked, so x alone tells the two
    // apart.
    bool Shown(const SceneObject* panel) { return panel->Position().x == 0; }
    std::string PanelMessage() {
        return L().confirmPannel->GetComponentInChildren<engine::UIText>(true)->text;
    }
    // A missing picture reads as "(none)", so a failed comparison shows it instead of following a
    // null pointer.
    std::string Minecart() {
        const engine::Sprite* s = L().minecart_image->sprite;
        return s ? s->path : "(none)";
    }
    // Everything the screen shows, in one line, so a table row reads like the screen.
    std::string Screen() {
        // The seed balance is not part of the line. It counts down over several frames after a
        // purchase, so a row holding it would depend on when it was read.
        LevelControll& l = L();
        return l.level_text->text + " | " + l.progress_text->text + " | " + l.cost_text->text +
               " | " + Minecart() + (l.upgradeSet->ActiveSelf() ? "" : " | no upgrade");
    }
};

TEST_F(LevelControllTest, ANewGameShowsLevelOneAndTheFirstPrice) {
    // Nothing is written to the save first, so the values below are the game's own starting
    // values.
    StartScene("Level");
    LevelControll& l = L();
    EXPECT_EQ(Scene().Root(0).Name(), "GameData");
    EXPECT_EQ(Screen(), "現在のLv:1 | 次のレベルまで 1/4 | -20 | Sprites/Mine/Minecart_Lv01");
    EXPECT_EQ(l.seed_text->text, "0");
    // The slider shows the upgrade number modulo 4. A new game is at upgrade 1, so it starts at 1
    // of 4 and not at 0.
    EXPECT_EQ(l.progressSlider->value, 1);
    EXPECT_EQ(l.progressSlider->minValue, 0);
    EXPECT_EQ(l.progressSlider->maxValue, 4);
    EXPECT_FALSE(l.noUpg);
    for (const SceneObject* panel : {l.confirmPannel, l.resetPannel}) {
        EXPECT_EQ(panel->Position().x, 500) << panel->Name() << " starts parked";
    }
    EXPECT_TRUE(OnScreen("LevelControll.TapUpgrade"));
    EXPECT_TRUE(OnScreen("LevelControll.TapResetRequest"));
    EXPECT_FALSE(OnScreen("LevelControll.TapUpgradeYes"));
    EXPECT_FALSE(OnScreen("LevelControll.TapResetButton"));

    // The picture is the level's on every frame, whatever else touched it.
    l.minecart_image->sprite = nullptr;
    Step();
    EXPECT_EQ(Minecart(), "Sprites/Mine/Minecart_Lv01");
}

TEST_F(LevelControllTest, SeedsReadWithTheUnitTableUpToKei) {
    StartScene("Level");
    // Amounts under 10000 lose their fraction, and larger ones keep three significant digits with
    // a unit. So 9.994e15 is 9994兆 and reads 9990兆, while 9.995e15 rounds up to 10000兆 and has to
    // carry into the next unit as 1京.
    const struct {
        double seeds;
        const char* text;
    } cases[] = {{0, "0"},          {9999.9, "9999"}, {12345, "1.23万"}, {9.994e15, "9990兆"},
                 {9.995e15, "1京"}, {1e16, "1京"}};
    for (const auto& c : cases) {
        // Seeds changed without a purchase show in full on the next frame, with no counting.
        Data().seeds = c.seeds;
        Step();
        EXPECT_EQ(L().seed_text->text, c.text) << c.seeds;
        EXPECT_EQ(L().ToReadableString(c.seeds), c.text);
    }
}

TEST_F(LevelControllTest, BuyingWithExactlyThePrice) {
    // The first price is 20, so this is the boundary: a balance equal to the price must be enough.
    EnterLevel({.seeds = 20});
    Tap("LevelControll.TapUpgrade");
    EXPECT_TRUE(Shown(L().confirmPannel));
    EXPECT_EQ(PanelMessage(), "20タネで\nアップグレードしますか？");
    EXPECT_EQ(Sounds(), std::vector<std::string>{kTap});

    // Taken while the panel is open, to compare with its height once it is parked again.
    const float parkedY = L().confirmPannel->Position().y;
    Tap("LevelControll.TapUpgradeYes");
    GameData& d = Data();
    // The data holds the new balance as soon as the purchase is made; only the text lags behind.
    EXPECT_EQ(d.seeds, 0);
    EXPECT_EQ(d.upgrade, 2);
    EXPECT_EQ(d.level, 1);
    // This total grows by the price paid and never shrinks when seeds are spent, so it is 20 while
    // the balance is 0.
    EXPECT_EQ(d.accumulationSeed, 20);
    EXPECT_EQ(L().confirmPannel->Position().x, 500);
    EXPECT_EQ(L().confirmPannel->Position().y, parkedY) << "the panel keeps its y";
    EXPECT_EQ(Sounds(), std::vector<std::string>{kLvUp});
    EXPECT_EQ(Screen(), "現在のLv:1 | 次のレベルまで 2/4 | -64 | Sprites/Mine/Minecart_Lv01");
    EXPECT_EQ(L().seed_text->text, "19") << "the balance counts down";
    // The count lasts SeedCountTime seconds at 60 frames each, and the extra frame carries it past
    // its end.
    Step(static_cast<int>(LevelControll::SeedCountTime * 60) + 1);
    EXPECT_EQ(L().seed_text->text, "0") << "to exactly the new balance";
}

TEST_F(LevelControllTest, ShortOfSeedsThePanelSaysHowManyAndASecondYesClosesIt) {
    // The message names the price less the balance: 20 - 5 gives 15, and 20 - 4.5 gives 15.5, with
    // the fraction kept.
    const struct {
        double seeds;
        int upgrade;
        const char* message;
    } cases[] = {{5, 1, "アップグレードには\n15タネ\n足りません！"},
                 {4.5, 1, "アップグレードには\n15.5タネ\n足りません！"},
                 // A damaged save past the last upgrade, with more seeds than its price of 340:
                 // nothing is short, and no amount is negative.
                 {1000, 17, "最大のレベルです！"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seeds);
        // Each case starts its own run, so neither the flag nor the panel text of the case before
        // can leak in.
        EnterLevel({.seeds = c.seeds, .upgrade = c.upgrade, .level = c.upgrade > 1 ? 4 : 1});
        Tap("LevelControll.TapUpgrade");
        Tap("LevelControll.TapUpgradeYes");
        EXPECT_EQ(PanelMessage(), c.message);
        EXPECT_TRUE(Shown(L().confirmPannel)) << "the shortage stays on screen";
        // The flag marks that the panel now shows a refusal. It is what makes the next Yes close
        // the panel instead of trying to buy again.
        EXPECT_TRUE(L().noUpg);
        EXPECT_EQ(Sounds(), (std::vector<std::string>{kTap, kCancel}));
        EXPECT_EQ(Data().seeds, c.seeds);
        EXPECT_EQ(Data().upgrade, c.upgrade);

        // The same button now only closes, with the plain tap sound and not the cancel sound, and
        // the data stays as it was.
        Tap("LevelControll.TapUpgradeYes");
        EXPECT_FALSE(Shown(L().confirmPannel));
        EXPECT_FALSE(L().noUpg);
        EXPECT_EQ(Sounds(), std::vector<std::string>{kTap});
        EXPECT_EQ(Data().seeds, c.seeds);
        EXPECT_EQ(Data().upgrade, c.upgrade);
        EXPECT_EQ(Data().accumulationSeed, 0);
    }
}

TEST_F(LevelControllTest, NoOnTheShortageThenReopeningWithEnoughBuys) {
    EnterLevel({.seeds = 5});
    Tap("LevelControll.TapUpgrade");
    Tap("LevelControll.TapUpgradeYes");
    ASSERT_TRUE(L().noUpg);
    // No has to clear the flag as well as close the panel. Were it left set, the first Yes after
    // reopening would merely close the panel, though there are seeds enough.
    Tap("LevelControll.TapUpgradeNo");
    EXPECT_FALSE(Shown(L().confirmPannel));
    EXPECT_FALSE(L().noUpg);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{kTap, kCancel, kTap}));

    // The balance rises while the panel is closed. Reopening must write the question anew over the
    // old shortage text, and the purchase leaves 25 - 20 = 5.
    Data().seeds = 25;
    Tap("LevelControll.TapUpgrade");
    EXPECT_EQ(PanelMessage(), "20タネで\nアップグレードしますか？");
    Tap("LevelControll.TapUpgradeYes");
    EXPECT_EQ(Data().upgrade, 2);
    EXPECT_EQ(Data().seeds, 5);
    EXPECT_FALSE(Shown(L().confirmPannel));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{kTap, kLvUp}));

    // No on the question closes it too, and buys nothing.
    Tap("LevelControll.TapUpgrade");
    Tap("LevelControll.TapUpgradeNo");
    EXPECT_FALSE(Shown(L().confirmPannel));
    EXPECT_EQ(Data().upgrade, 2);
}

// A whole game's upgrades bought on the screen: after each one, what the screen shows.
TEST_F(LevelControllTest, EveryUpgradeOfAGameWithItsLevelPriceAndMinecart) {
    // More than the fifteen prices together, so no purchase in the loop can run short.
    EnterLevel({.seeds = 1e7});
    const char* screens[] = {
        "現在のLv:1 | 次のレベルまで 1/4 | -20 | Sprites/Mine/Minecart_Lv01",
        "現在のLv:1 | 次のレベルまで 2/4 | -64 | Sprites/Mine/Minecart_Lv01",
        "現在のLv:1 | 次のレベルまで 3/4 | -161 | Sprites/Mine/Minecart_Lv01",
        "現在のLv:2 | 次のレベルまで 0/4 | -374 | Sprites/Mine/Minecart_Lv02",
        "現在のLv:2 | 次のレベルまで 1/4 | -843 | Sprites/Mine/Minecart_Lv02",
        "現在のLv:2 | 次のレベルまで 2/4 | -1874 | Sprites/Mine/Minecart_Lv02",
        "現在のLv:2 | 次のレベルまで 3/4 | -4143 | Sprites/Mine/Minecart_Lv02",
        "現在のLv:3 | 次のレベルまで 0/4 | -9135 | Sprites/Mine/Minecart_Lv03",
        "現在のLv:3 | 次のレベルまで 1/4 | -2.01万 | Sprites/Mine/Minecart_Lv03",
        "現在のLv:3 | 次のレベルまで 2/4 | -4.43万 | Sprites/Mine/Minecart_Lv03",
        "現在のLv:3 | 次のレベルまで 3/4 | -9.74万 | Sprites/Mine/Minecart_Lv03",
        "現在のLv:4 | 次のレベルまで 0/4 | -21.4万 | Sprites/Mine/Minecart_Lv04",
        "現在のLv:4 | 次のレベルまで 1/4 | -47.2万 | Sprites/Mine/Minecart_Lv04",
        "現在のLv:4 | 次のレベルまで 2/4 | -104万 | Sprites/Mine/Minecart_Lv04",
        "現在のLv:4 | 次のレベルまで 3/4 | -228万 | Sprites/Mine/Minecart_Lv04",
    };
    for (int upgrade = 1; upgrade <= 15; ++upgrade) {
        // Checked before each purchase, so a Buy that did nothing, or counted twice, shows up at
        // the row where it happened.
        EXPECT_EQ(Data().upgrade, upgrade);
        EXPECT_EQ(Screen(), screens[upgrade - 1]);
        // The level rises when the upgrade number reaches a multiple of 4, and the slider then
        // starts again at 0. At upgrade 4 the level is 4 / 4 + 1 = 2 and the slider 4 % 4 = 0.
        EXPECT_EQ(L().progressSlider->value, static_cast<float>(upgrade % 4));
        Buy();
    }
    EXPECT_EQ(Data().upgrade, 16);
    EXPECT_EQ(Data().level, 5);
    // The rows show large prices rounded to three digits, so only this total pins their exact
    // values.
    EXPECT_EQ(Data().accumulationSeed, 4184753) << "the fifteen prices of a new game";
    EXPECT_EQ(Data().seeds, 1e7 - 4184753);
    // Only the start and the end are compared. The price left behind the hidden button has no
    // meaning at the top level, so its number is not fixed here.
    EXPECT_THAT(Screen(), ::testing::StartsWith("現在のLv:5 | 最大のレベルです！ | -"));
    EXPECT_THAT(Screen(), ::testing::EndsWith("Sprites/Mine/Minecart_Lv05 | no upgrade"));
    EXPECT_FALSE(OnScreen("LevelControll.TapUpgrade"));
    EXPECT_EQ(L().progressSlider->value, 0);
}

TEST_F(LevelControllTest, ASaveAtTheTopLevelOpensWithoutTheUpgradeButton) {
    // Here no purchase leads to the top level, so the screen must hide the button from the saved
    // level alone as it opens.
    EnterLevel({.seeds = 1e9, .upgrade = 16, .level = 5, .accumulationSeed = 4184753});
    EXPECT_EQ(L().level_text->text, "現在のLv:5");
    EXPECT_EQ(L().progress_text->text, "最大のレベルです！");
    EXPECT_FALSE(L().upgradeSet->ActiveSelf());
    EXPECT_EQ(Minecart(), "Sprites/Mine/Minecart_Lv05");
}

// Step 17 waits for the seeds to reach the price; a purchase at 18 or 19 moves it to 20, which
// the tutorial praises at once.
TEST_F(LevelControllTest, TheUpgradeStepOfTheMainTutorial) {
    EnterLevel({.seeds = 19, .tutorial = 17});
    // One seed short of the price of 20. Several frames pass to show that the step really waits.
    Step(5);
    EXPECT_EQ(Data().tutorial, 17) << "19 seeds do not buy the first upgrade";
    // The tutorial sits on the same object as the game data, not on the level screen.
    Tutorial& t = *Data().Object().GetComponent<Tutorial>();
    EXPECT_FALSE(t.tutorialUpgrade->ActiveSelf());

    Data().seeds = 20;
    Step();
    EXPECT_EQ(Data().tutorial, 18);
    EXPECT_TRUE(t.tutorialUpgrade->ActiveSelf());
    EXPECT_TRUE(t.tutorialTapUpg->ActiveSelf());
    // The seeds still cover the price on these frames, and the step must not advance again because
    // of that.
    Step(5);
    EXPECT_EQ(Data().tutorial, 18) << "called once";

    // The panel's button ignores taps at first, so the wait has to come before the tap.
    Step(kPanelButtonFrames);
    TapHandler("Tutorial.TapUpgTutorialWindow");
    EXPECT_EQ(Data().tutorial, 19);
    Buy();
    EXPECT_EQ(Data().upgrade, 2);
    EXPECT_EQ(Data().tutorial, 21) << "20 on the purchase, 21 in the tutorial's same frame";
    EXPECT_FALSE(t.tutorialTapUpg->ActiveSelf());
    EXPECT_EQ(t.tutorialUpgMessage->GetComponentInChildren<engine::UIText>()->text,
              "アップグレードする：達成！");
    Step(kPraiseFrames);
    EXPECT_EQ(Data().tutorial, 22);
}

TEST_F(LevelControllTest, APurchaseWhileTheUpgradePanelIsUpSetsTwenty) {
    EnterLevel({.seeds = 100, .tutorial = 18});  // entering at 18 goes back to 17, then 18
    // The 100 seeds already cover the price, so the step is back at 18 by the time the screen is
    // open.
    ASSERT_EQ(Data().tutorial, 18);
    // The tutorial's panel covers the screen at 18, so call the handlers the buttons carry.
    L().TapUpgrade();
    // Both handlers run with no frame between them or after them, so the counter can be read at 20
    // before the tutorial moves it on. In the test above, the tap's own frame already takes it to
    // 21.
    L().TapUpgradeYes();
    EXPECT_EQ(Data().tutorial, 20);
    EXPECT_EQ(Data().upgrade, 2);
    Step();
    EXPECT_EQ(Data().tutorial, 21);

    // Outside those two steps a purchase leaves the counter alone.
    for (int step : {0, 16, 21, 22}) {
        Data().tutorial = step;
        // Refilled on each round. The purchases here cost 64, 161, 374 and 843, so none of them is
        // refused for want of seeds.
        Data().seeds = 1e6;
        Step();
        L().TapUpgrade();
        L().TapUpgradeYes();
        EXPECT_EQ(Data().tutorial, step);
    }
}

// The reset erases the save only after a second, deliberate tap.
TEST_F(LevelControllTest, TheResetButtonOnlyAsks) {
    // A key that EnterLevel does not write, set beforehand so that its flush stores it too. It
    // shows whether the save as a whole is left alone.
    store->SetString("furture2,3", "7");
    EnterLevel({.seeds = 500, .upgrade = 5, .level = 2, .accumulationSeed = 1462, .tutorial = 22});
    Tap("LevelControll.TapResetRequest");
    EXPECT_TRUE(Shown(L().resetPannel));
    EXPECT_EQ(L().resetPannel->GetComponentInChildren<engine::UIText>(true)->text,
              "データをすべて消して\n最初からはじめますか？");
    EXPECT_EQ(Sounds(), std::vector<std::string>{kTap});
    EXPECT_TRUE(store->HasKey("upgrade"));
    EXPECT_TRUE(store->HasKey("furture2,3"));
    EXPECT_EQ(Data().upgrade, 5);

    // While it asks, nothing else on the screen takes a tap.
    TapAt(0, -150);  // where the upgrade button is
    EXPECT_FALSE(Shown(L().confirmPannel));

    Tap("LevelControll.TapResetCancel");
    EXPECT_FALSE(Shown(L().resetPannel));
    EXPECT_EQ(Sounds(), std::vector<std::string>{kTap});
    // Ten further frames show that cancelling leaves no erasure pending.
    Step(10);
    EXPECT_TRUE(store->HasKey("upgrade"));
    EXPECT_TRUE(store->HasKey("furture2,3"));
    EXPECT_EQ(Data().upgrade, 5);
    EXPECT_EQ(Data().seeds, 500);
    EXPECT_EQ(Data().tutorial, 22);
}

TEST_F(LevelControllTest, YesOnTheResetEmptiesTheSaveAndStartsANewGame) {
    store->SetString("furture2,3", "7");
    store->SetInt("furnitureNum1", 2);
    EnterLevel({.seeds = 500, .upgrade = 5, .level = 2, .accumulationSeed = 1462, .tutorial = 22});
    // Changed in memory after loading, so the reset has to clear the running game's fields as well
    // as the stored keys.
    Data().amethyst = 1234;
    Data().currentFurniture = 3;
    Tap("LevelControll.TapResetRequest");
    // Drops the sound of opening the question, so that the silence checked below is that of the
    // reset alone.
    Sounds();
    Tap("LevelControll.TapResetButton");

    EXPECT_FALSE(Shown(L().resetPannel));
    EXPECT_TRUE(Sounds().empty()) << "the reset is silent";
    EXPECT_EQ(Scene().Name(), "Level") << "the screen stays";
    GameData& d = Data();
    EXPECT_EQ(d.level, 1);
    EXPECT_EQ(d.upgrade, 1);
    EXPECT_EQ(d.seeds, 0);
    EXPECT_EQ(d.amethyst, 0);
    EXPECT_EQ(d.accumulationSeed, 0);
    EXPECT_EQ(d.tutorial, 0);
    EXPECT_EQ(d.currentFurniture, 0);
    EXPECT_EQ(Screen(), "現在のLv:1 | 次のレベルまで 1/4 | -20 | Sprites/Mine/Minecart_Lv01");

    // Empty on disk, not only in memory: a restart finds nothing.
    OpenStore();
    for (const char* key :
         {"seeds", "upgrade", "level", "accumuSe", "tutorial", "furture2,3", "furnitureNum1"}) {
        EXPECT_FALSE(store->HasKey(key)) << key;
    }

    // The next save writes a new game.
    GoTo("Mine");
    // The fallbacks of -1 and the empty string differ from the expected values, so a key that was
    // never written fails here.
    EXPECT_EQ(store->GetInt("level", -1), 1);
    EXPECT_EQ(store->GetInt("upgrade", -1), 1);
    EXPECT_EQ(store->GetInt("tutorial", -1), 0);
    EXPECT_EQ(store->GetString("seeds", ""), "0");
    EXPECT_EQ(store->GetString("accumuSe", ""), "0");
    EXPECT_EQ(store->GetString("amethyst", ""), "0");
    // A key cleared by the reset must not come back from memory with the next save.
    EXPECT_FALSE(store->HasKey("furture2,3"));
}

TEST_F(LevelControllTest, AfterAResetAtTheTopLevelTheUpgradeButtonWaitsForTheNextVisit) {
    EnterLevel({.seeds = 100, .upgrade = 16, .level = 5, .accumulationSeed = 4184753});
    // The reset leaves this button hidden although the level is 1 again, and the ten frames show
    // it is no brief delay. Opening the screen anew brings it back.
    ASSERT_FALSE(L().upgradeSet->ActiveSelf());
    Tap("LevelControll.TapResetRequest");
    Tap("LevelControll.TapResetButton");
    Step(10);
    EXPECT_EQ(Screen(),
              "現在のLv:1 | 次のレベルまで 1/4 | -20 | Sprites/Mine/Minecart_Lv01 | no upgrade");

    GoTo("Mine");
    GoTo("Level");
    EXPECT_EQ(Screen(), "現在のLv:1 | 次のレベルまで 1/4 | -20 | Sprites/Mine/Minecart_Lv01");
    EXPECT_TRUE(OnScreen("LevelControll.TapUpgrade"));
}

}  // namespace
}  // namespace game::test
