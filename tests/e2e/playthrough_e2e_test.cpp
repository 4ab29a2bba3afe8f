// A new player's whole way through the game on the real program, driven through the automation
// protocol with a fixed seed as a tool would drive it: the start-up screen and the title, the
// main tutorial to its end (the first mining tap, a crystal fragment, a won minigame, enough gems
// for the plant, the first exchange run, the first upgrade) and the room tutorial to its end
// (a piece bought, put down, turned and confirmed), then quit. Every control is found by its
// handler or its text in the "ui" and "objects" listings; the only numbers the player knows are
// the rules of the games themselves (where the pickaxe strikes, where the hamster runs).
// The save file read back with SQLite must hold what the playthrough earned. The same run again
// with a monkey tapping around every tutorial panel on the way must end the same.

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "game_process.h"
#include "layout_rider.h"
#include "panel_monkey.h"

namespace e2e {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr uint64_t Seed = 20240611;

// The exchange turns whole thousands of amethyst into tens of seeds: 3000 pay the first
// upgrade (20 seeds) with enough left for the room tutorial's first piece.
constexpr double AmethystForThePlant = 3000;

double AngleAround(const Json& o, double cx, double cy) {
    double a = std::atan2(o["y"].get<double>() - cy, o["x"].get<double>() - cx) * 180 / Pi;
    return a < 0 ? a + 360 : a;
}

class PlaythroughTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(data.Path().empty());
        GameOptions options;
        options.dataDir = data.Path();
        options.seed = Seed;
        std::string error;
        game = GameProcess::Start(options, error);
        ASSERT_NE(game, nullptr) << error;
    }

    Json State() { return game->State(); }
    int Tutorial() { return State().value("tutorial", -1); }
    int TutorialRoom() { return State().value("tutorialRoom", -1); }

    // Steps until the tutorial counter (or the room's) reads `value`.
    bool StepUntilTutorial(int value, int limit = 400) {
        return game->StepUntil(limit, [&] { return Tutorial() == value; });
    }
    bool StepUntilRoomTutorial(int value, int limit = 400) {
        return game->StepUntil(limit, [&] { return TutorialRoom() == value; });
    }

    // Waits for a tutorial panel's button to take taps, and taps it.
    bool ClosePanel(const std::string& handler) {
        return game->WaitForButton(handler) && game->TapButton(handler);
    }

    bool ShowsText(const std::string& text) { return !game->FindUi("text", text).is_null(); }

    // One tap on the mining rock, away from any crystal fragment over it (a tap there would open
    // the minigame instead). False when the rock is not there to tap.
    bool MineOnce() {
        const Json objects = game->Objects();
        const Json rock = GameProcess::FindIn(objects, "handler", "Mine.TapMine");
        if (rock.is_null())
            return false;
        const double rx = rock["x"], ry = rock["y"];
        constexpr double Offsets[][2] = {{0, 0},   {45, 0},   {-45, 0},  {0, 45},   {0, -45},
                                         {35, 35}, {-35, 35}, {35, -35}, {-35, -35}};
        for (const auto& d : Offsets) {
            const double x = rx + d[0], y = ry + d[1];
            bool clear = true;
            for (const Json& o : objects) {
                if (o["handler"] == "Debri.StartMinigame" &&
                    std::hypot(o["x"].get<double>() - x, o["y"].get<double>() - y) < 45) {
                    clear = false;
                }
            }
            if (clear)
                return game->TapAt(x, y).value("ok", false);
        }
        game->Step(1);  // crystals all over the rock: let them fall
        return true;
    }

    // Mines until a crystal fragment shows and taps it; false if none came in `taps` taps.
    bool OpenMinigame(int taps = 400) {
        for (int i = 0; i < taps; ++i) {
            const Json crystal = game->FindObject("handler", "Debri.StartMinigame");
            if (!crystal.is_null()) {
                game->TapAt(crystal["x"], crystal["y"]);
                return !MinigameRock().is_null();
            }
            if (!MineOnce())
                return false;
        }
        return false;
    }

    // The minigame rock while a round is on screen, or null.
    Json MinigameRock() {
        const Json rock = game->FindObject("name", "Rock003_minigame");
        return !rock.is_null() && rock["x"] == 0 ? rock : Json();
    }

    // Plays a minigame round to its end. The pickaxe hangs straight above the rock and needs
    // about three frames to come down, while the rock turns clockwise by 2 to 2.4 degrees a
    // frame: dropping it when a piece is 2 to 12 degrees short of the top meets the piece there.
    // True when the round was won.
    bool PlayMinigame() {
        game->Sounds();
        int lastDrop = -100;
        for (int frame = 0; frame < 1200;) {
            const Json objects = game->Objects();
            const Json rock = GameProcess::FindIn(objects, "name", "Rock003_minigame");
            const Json panel = GameProcess::FindIn(objects, "handler", "MiniGameRock.DownPickel");
            if (rock.is_null() || rock["x"] != 0 || panel.is_null())
                break;
            bool due = false;
            for (const Json& o : objects) {
                if (o["tag"] == "Debri_m") {
                    const double a = AngleAround(o, rock["x"], rock["y"]);
                    due = due || (a >= 92 && a <= 102);
                }
            }
            // A drop and its way back up take 9 frames; taps meanwhile are ignored anyway.
            if (due && frame - lastDrop > 10) {
                game->TapAt(panel["x"], panel["y"]);
                lastDrop = frame;
                frame += 2;
            } else {
                game->Step(1);
                frame += 1;
            }
        }
        game->Step(40);  // the round is put away
        for (const Json& s : game->Sounds()) {
            if (s["clip"] == "Sounds/MgSuccess")
                return true;
        }
        return false;
    }

    // The exchange run from its first running frame to the result window: every obstacle on
    // the wheel's rim is jumped when it comes within 30 to 55 degrees of the hamster (the wheel
    // turns counter-clockwise, so it comes from the lower angles). Returns the hits taken, or
    // -1 if the result never showed.
    int RunTheWheel(double cx, double cy) {
        game->Sounds();
        int lastJump = -1000;
        for (int frame = 0; frame < 1600;) {
            const Json objects = game->Objects();
            const Json hamster = GameProcess::FindIn(objects, "name", "Wheel_ham");
            if (hamster.is_null())
                return -1;
            const double hamsterAngle = AngleAround(hamster, cx, cy);
            bool jump = false;
            for (const Json& o : objects) {
                const bool item = o["sprite"] == "Sprites/Exchange/Obstacle_F01";
                const double r = std::hypot(o["x"].get<double>() - cx, o["y"].get<double>() - cy);
                if (o["tag"] != "Obstruct" || item || r < 150)
                    continue;
                const double ahead = std::fmod(hamsterAngle - AngleAround(o, cx, cy) + 360, 360);
                jump = jump || (ahead >= 30 && ahead <= 55);
            }
            if (jump && frame - lastJump > 37) {  // a jump lasts 36 frames
                game->TapAt(cx, cy);
                lastJump = frame;
                frame += 2;
            } else {
                game->Step(1);
                frame += 1;
            }
            const Json window = game->FindUi("name", "ResultWindow");
            if (!window.is_null() && window["x"] == 0) {
                int hits = 0;
                for (const Json& s : game->Sounds())
                    hits += s["clip"] == "Sounds/ExHit" ? 1 : 0;
                return hits;
            }
        }
        return -1;
    }

    // An empty floor cell's centre: no piece's tap target stands there in the "objects" listing
    // (listed by name: a piece made this frame has no live hit area yet).
    std::optional<std::pair<double, double>> FreeCell() {
        const Json objects = game->Objects();
        for (int x = -2; x >= -6; --x) {
            for (int y = -2; y >= -6; --y) {
                const Json c = game->Do("cell " + std::to_string(x) + " " + std::to_string(y));
                if (!c.value("ok", false))
                    return std::nullopt;
                bool taken = false;
                for (const Json& o : objects) {
                    taken = taken || (o["name"] == "TapTarget" &&
                                      std::hypot(o["x"].get<double>() - c["x"].get<double>(),
                                                 o["y"].get<double>() - c["y"].get<double>()) < 4);
                }
                // The hamster walks the free cells; keep clear of where it stands too.
                const Json hamster = GameProcess::FindIn(objects, "name", "Hamster");
                if (!hamster.is_null() &&
                    std::hypot(hamster["x"].get<double>() - c["x"].get<double>(),
                               hamster["y"].get<double>() - c["y"].get<double>()) < 40) {
                    taken = true;
                }
                if (!taken)
                    return std::make_pair(c["x"].get<double>(), c["y"].get<double>());
            }
        }
        return std::nullopt;
    }

    void PlayBothTutorialsAndQuit();

    ScratchDir data{"hm-e2e-playthrough"};
    std::unique_ptr<GameProcess> game;
};

// On the way, every screen the player sees is checked for layout faults (layout_check.h),
// minigame rounds and tutorial panels included.
TEST_F(PlaythroughTest, ANewPlayerFinishesBothTutorialsAndTheSaveHoldsWhatTheyEarned) {
    LayoutRider layout(*game);
    layout.Ride();
    PlayBothTutorialsAndQuit();
    layout.ExpectNone();
    EXPECT_EQ(layout.ScenesSeen(), (std::set<std::string>{"StartUp", "Title", "Mine", "Exchange",
                                                          "Level", "MyRoom", "FurnitureShop"}));
    std::cout << "layout along the playthrough: " << layout.Looks() << " looks\n";
}

// The same way through with a monkey tapping around every tutorial panel between the script's
// taps: every stray tap is taken by the panel and changes nothing, and the script still gets
// through both tutorials to the same save.
TEST_F(PlaythroughTest, StrayTapsAroundEveryPanelChangeNothingOnTheWay) {
    PanelMonkey monkey(*game, SaveFile(data.Path()), Seed);
    LayoutRider layout(*game);
    monkey.Ride(layout.Watcher());
    PlayBothTutorialsAndQuit();
    monkey.Stop();
    layout.ExpectNone();
    const std::set<std::string> everyPanel = {"TutorialMinigame", "TutorialMinigame2",
                                              "TutorialExcgame", "TutorialExcgame2",
                                              "TutorialUpgrade"};
    EXPECT_EQ(monkey.PanelsSeen(), everyPanel);
    std::cout << "monkey along the playthrough: " << monkey.Taps() << " stray taps, "
              << monkey.Checks() << " checks\n";
}

void PlaythroughTest::PlayBothTutorialsAndQuit() {
    // The start-up screen and the title.
    ASSERT_EQ(game->Step(1)["scene"], "StartUp");
    ASSERT_TRUE(game->TapButton("StartUp.TapStartButton"));
    ASSERT_EQ(game->Scene(), "Title");
    game->Step(1);
    ASSERT_TRUE(game->TapButton("Titlte.TapStartButton"));
    ASSERT_EQ(game->Scene(), "Mine");
    game->Step(1);

    // 0 → 1: the first tap on the rock; 2 → 3: the panel about crystal fragments.
    EXPECT_TRUE(ShowsText("タップして鉱石を手に入れよう！"));
    ASSERT_TRUE(MineOnce());
    EXPECT_EQ(Tutorial(), 1);
    EXPECT_TRUE(ShowsText("鉱石を手に入れる：達成！"));
    ASSERT_TRUE(ClosePanel("Tutorial.TapTutorialWindow"));
    EXPECT_EQ(Tutorial(), 3);
    EXPECT_TRUE(ShowsText("結晶の付いた破片をタップしよう！"));

    // 3 → 4: a crystal fragment opens the minigame, held still while its panel explains it;
    // 6 → 7: the panel closed; 7 → 8: a round won (another crystal for another round if lost).
    ASSERT_TRUE(OpenMinigame()) << "no crystal fragment in 400 taps";
    EXPECT_EQ(Tutorial(), 4);
    ASSERT_TRUE(ClosePanel("Tutorial.TapTutorialWindow2"));
    EXPECT_EQ(Tutorial(), 7);
    int rounds = 1;
    while (!PlayMinigame()) {
        ASSERT_LT(rounds, 5) << "five minigame rounds lost";
        ASSERT_TRUE(OpenMinigame());
        ++rounds;
    }
    EXPECT_EQ(Tutorial(), 8);
    EXPECT_TRUE(ShowsText("ミニゲームを成功させる：達成！"));
    ASSERT_TRUE(StepUntilTutorial(9));

    // 9: enough gems, then the plant. Crystals now come and go; the taps keep off them, and a
    // round opened by chance all the same is played out.
    for (int taps = 0; State()["amethyst"].get<double>() < AmethystForThePlant; ++taps) {
        ASSERT_LT(taps, 4000);
        if (!MineOnce() && !MinigameRock().is_null())
            PlayMinigame();
    }
    EXPECT_EQ(Tutorial(), 9);
    EXPECT_TRUE(ShowsText("換金をしに加工場に行こう！"));
    const Json beforeExchange = State();
    game->TakeLog();
    ASSERT_TRUE(game->TapButton("Menu.TapShop"));
    ASSERT_EQ(game->Scene(), "Exchange");
    EXPECT_EQ(CountLines(game->TakeLog(), "Saved!"), 1) << "a scene change saves once";
    game->Step(1);
    EXPECT_EQ(Tutorial(), 10);

    // 11 → 12: the first panel; 12 → 13: the run started with a tap on the wheel, held while
    // the second panel explains it; 15 → 16: the run goes.
    ASSERT_TRUE(ClosePanel("Tutorial.TapExcTutorialWindow"));
    EXPECT_EQ(Tutorial(), 12);
    const Json wheel = game->FindObject("handler", "ExchangeGame.HamsterJump");
    ASSERT_FALSE(wheel.is_null());
    const double cx = wheel["x"], cy = wheel["y"];
    game->TapAt(cx, cy);
    EXPECT_EQ(Tutorial(), 13);
    ASSERT_TRUE(ClosePanel("Tutorial.TapExcTutorialWindow2"));
    EXPECT_EQ(Tutorial(), 16);
    const int hits = RunTheWheel(cx, cy);
    ASSERT_GE(hits, 0) << "the run never showed its result";
    EXPECT_LE(hits, 2) << "the obstacles were jumped";

    // Whole thousands of amethyst went for whole tens of seeds, with the items' bonus.
    const Json afterRun = State();
    const double amethystBefore = beforeExchange["amethyst"];
    const double taken = std::floor(amethystBefore / 1000) * 1000;
    EXPECT_EQ(afterRun["amethyst"].get<double>(), amethystBefore - taken);
    const double seedsEarned = afterRun["seeds"];
    EXPECT_GE(seedsEarned, taken / 100);
    EXPECT_LE(seedsEarned, taken / 100 * 2 + 5);
    ASSERT_TRUE(game->TapButton("ExchangeGame.TapResultVerified"));
    ASSERT_TRUE(StepUntilTutorial(17));

    // 17 → 18 on the level screen with the seeds for the first upgrade; 18 → 19: the panel;
    // 19 → 20: the upgrade bought; 21 → 22 after the praise.
    ASSERT_GE(seedsEarned, afterRun["requiredSeed"].get<double>());
    ASSERT_TRUE(game->TapButton("Menu.TapLevel"));
    ASSERT_EQ(game->Scene(), "Level");
    game->Step(1);
    EXPECT_EQ(Tutorial(), 18);
    ASSERT_TRUE(ClosePanel("Tutorial.TapUpgTutorialWindow"));
    EXPECT_EQ(Tutorial(), 19);
    ASSERT_TRUE(game->TapButton("LevelControll.TapUpgrade"));
    EXPECT_FALSE(game->FindUi("text", "20タネで\nアップグレードしますか？").is_null());
    ASSERT_TRUE(game->TapButton("LevelControll.TapUpgradeYes"));
    const Json upgraded = State();
    EXPECT_EQ(upgraded["upgrade"], 2);
    EXPECT_EQ(upgraded["seeds"].get<double>(), seedsEarned - 20);
    EXPECT_EQ(upgraded["accumulationSeed"], 20);
    ASSERT_TRUE(StepUntilTutorial(21, 5));
    EXPECT_TRUE(ShowsText("アップグレードする：達成！"));
    ASSERT_TRUE(StepUntilTutorial(22));

    // The room tutorial: 0 → 1 in the room with five seeds or more; 1 → 2 in the shop.
    ASSERT_TRUE(game->TapButton("Menu.TapMyRoom"));
    ASSERT_EQ(game->Scene(), "MyRoom");
    ASSERT_TRUE(StepUntilRoomTutorial(1, 5));
    EXPECT_TRUE(ShowsText("家具を購入しよう！"));
    ASSERT_TRUE(game->TapButton("Menu.TapFuniture"));
    ASSERT_EQ(game->Scene(), "FurnitureShop");
    ASSERT_TRUE(StepUntilRoomTutorial(2, 5));
    EXPECT_TRUE(ShowsText("家具を選ぼう！"));

    // 2 → 3 → 4: the cheapest piece bought. Its tile is found by its price label ("5タネ"),
    // which the tiles put up in their first frame.
    ASSERT_TRUE(game->StepUntil(5, [&] { return ShowsText("無料"); }));
    const double seedsToSpend = State()["seeds"];
    Json cheapest;
    double price = 0;
    for (const Json& e : game->Ui()) {
        if (e["handler"] != "FurnitureNode.TapThisNode" || !e["text"].is_string())
            continue;
        const std::string label = e["text"];
        const size_t unit = label.find("タネ");
        if (unit == std::string::npos || label.find_first_not_of("0123456789") != unit)
            continue;  // the free eraser, or a price in ten-thousands
        const double p = std::stod(label.substr(0, unit));
        if (cheapest.is_null() || p < price) {
            cheapest = e;
            price = p;
        }
    }
    ASSERT_FALSE(cheapest.is_null()) << "no priced tile in the shop";
    ASSERT_LE(price, seedsToSpend);
    game->TapAt(cheapest["x"], cheapest["y"]);
    ASSERT_TRUE(game->TapButton("FurnitureShop.TapYesButton"));
    ASSERT_EQ(game->Scene(), "MyRoom");
    const Json bought = State();
    const int item = bought["currentFurniture"];
    ASSERT_GT(item, 0);
    EXPECT_EQ(bought["furnitureNum"][item], 1);
    EXPECT_EQ(bought["seeds"].get<double>(), seedsToSpend - price);

    // 4 → 6: in the room with the piece in hand; 6 → 7 → 8: put on a free cell; 8 → 9 → 10:
    // turned; 10 → 11 → 12 → 13: confirmed, and two seconds later the tutorial is over.
    ASSERT_TRUE(StepUntilRoomTutorial(6, 5));
    EXPECT_TRUE(ShowsText("家具を置く床をタップしよう！"));
    const auto cell = FreeCell();
    ASSERT_TRUE(cell) << "no free floor cell";
    game->TakeLog();
    game->TapAt(cell->first, cell->second);
    ASSERT_TRUE(StepUntilRoomTutorial(8, 5));
    EXPECT_TRUE(ShowsText("家具を回転させよう！"));
    EXPECT_TRUE(Contains(game->TakeLog(), "currentPos:"));
    ASSERT_TRUE(game->TapButton("MyRoom.TapTurnButton"));
    ASSERT_TRUE(StepUntilRoomTutorial(10, 5));
    EXPECT_TRUE(ShowsText("家具の設置を決定しよう！"));
    ASSERT_TRUE(game->TapButton("MyRoom.TapDoneSetFurnitureButton"));
    EXPECT_EQ(CountLines(game->TakeLog(), "RoomData Saved!"), 1);
    ASSERT_TRUE(StepUntilRoomTutorial(13, 200));

    const Json last = State();
    EXPECT_EQ(last["tutorial"], 22);
    EXPECT_EQ(last["currentFurniture"], 0);
    EXPECT_EQ(last["furnitureNum"][item], 0) << "the piece stands in the room now";
    std::cout << "playthrough: " << game->Frame() << " frames; minigame won in round " << rounds
              << "; " << beforeExchange["amethyst"] << " amethyst to the plant; the run took "
              << hits << " hits and paid " << seedsEarned << " seeds; piece " << item
              << " bought for " << price << "\n";
    ASSERT_EQ(game->Quit(), 0) << game->ErrText();

    // What the save file says, read with SQLite.
    std::string error;
    const auto saved = ReadSave(SaveFile(data.Path()), error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(IntEntry(*saved, "tutorial"), 22);
    EXPECT_EQ(IntEntry(*saved, "tutorialR"), 13);
    EXPECT_EQ(IntEntry(*saved, "upgrade"), 2);
    EXPECT_EQ(IntEntry(*saved, "level"), 1);
    EXPECT_EQ(TextEntry(*saved, "accumuSe"), "20");
    EXPECT_EQ(AmountEntry(*saved, "seeds"), last["seeds"].get<double>());
    EXPECT_EQ(AmountEntry(*saved, "seeds"), seedsEarned - 20 - price);
    EXPECT_EQ(AmountEntry(*saved, "amethyst"), last["amethyst"].get<double>());
    EXPECT_GE(AmountEntry(*saved, "topaz").value_or(0), 1) << "the minigame's topaz";
    EXPECT_EQ(IntEntry(*saved, "furnitureNum" + std::to_string(item)), 0);
    // The eleven pieces a new room starts with, and the one bought: turned once, from its
    // south-west facing (digit 0) to north-west (1).
    int64_t onFloor = 0, owned = 0;
    for (int64_t n : FloorPiecesByItem(*saved))
        onFloor += n;
    for (int64_t n : OwnedByItem(*saved))
        owned += n;
    EXPECT_EQ(onFloor, 12);
    EXPECT_EQ(owned, 0);
    int turnedPieces = 0;
    for (const auto& [key, value] : *saved) {
        if (key.rfind("furture", 0) == 0 && std::holds_alternative<int64_t>(value))
            turnedPieces += std::get<int64_t>(value) == item * 10 + 1 ? 1 : 0;
    }
    EXPECT_EQ(turnedPieces, 1);
}

}  // namespace
}  // namespace e2e
