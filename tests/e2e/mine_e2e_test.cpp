// A new player's first minigame, played on the real program through the automation protocol as
// a tool would: from a fresh save the rock is tapped (the first tap finishes the tutorial's
// first step), the tutorial's crystal panel is closed with its button, the rock is tapped until
// a crystal fragment shows up in "objects" (bound to Debri.StartMinigame), the crystal is
// tapped, the minigame panel is closed, and the round is won by dropping the pickaxe each time
// a piece on the turning rock comes round to the top, timed from the positions in "objects".
// The save written on quit must hold the bonus and the tutorial's next step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game_process.h"
#include "platform/number_text.h"

namespace e2e {
namespace {

constexpr double Pi = 3.14159265358979323846;
// Where a piece should be when the pickaxe is dropped: a little before the top, since the rock
// turns clockwise during the three frames the pickaxe takes to come down.
constexpr double DropAngle = 96;

// Degrees wrapped into [0, 360).
double Wrap360(double d) {
    d = std::fmod(d, 360.0);
    return d < 0 ? d + 360 : d;
}

class MineE2eTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(data.Path().empty());
        std::string error;
        GameOptions options;
        options.dataDir = data.Path();
        options.seed = 11;
        options.scene = "Mine";
        game = GameProcess::Start(options, error);
        ASSERT_NE(game, nullptr) << error;
        ExpectEveryReplyOk(*game);
    }

    // Waits for the panel button bound to `handler` to work, taps it, and tells whether the
    // panel went away.
    bool ClosePanel(const std::string& handler) {
        const Json button = game->ReadyButton(handler, 240);
        if (button.is_null())
            return false;
        game->TapCentre(button);
        return game->FindUi("handler", handler).is_null();
    }

    std::vector<std::string> Clips() {
        std::vector<std::string> clips;
        for (const Json& s : game->Sounds())
            clips.push_back(s["clip"]);
        return clips;
    }

    ScratchDir data{"hm-e2e-mine"};
    std::unique_ptr<GameProcess> game;
};

TEST_F(MineE2eTest, FromANewGameToAWonMinigame) {
    game->Step(1);
    EXPECT_EQ(game->State()["tutorial"], 0);
    EXPECT_FALSE(game->FindUi("text", "タップして鉱石を手に入れよう！").is_null());
    const Json rock = game->FindObject("handler", "Mine.TapMine");
    ASSERT_FALSE(rock.is_null()) << "no rock to tap";
    EXPECT_EQ(rock["x"], 0);
    EXPECT_EQ(rock["y"], -100);

    // The first tap pays and finishes the first step; two seconds later the crystal panel.
    game->TapCentre(rock);
    EXPECT_EQ(game->State()["tutorial"], 1);
    EXPECT_EQ(game->State()["amethyst"], 2);
    EXPECT_EQ(Clips(), std::vector<std::string>{"Sounds/Mining"});
    game->Step(125);
    EXPECT_EQ(game->State()["tutorial"], 3);
    ASSERT_TRUE(ClosePanel("Tutorial.TapTutorialWindow"));
    EXPECT_FALSE(game->FindUi("text", "結晶の付いた破片をタップしよう！").is_null());

    // Tap until a crystal fragment is flying, then tap it.
    Json crystal = nullptr;
    int taps = 0;
    for (; taps < 300 && crystal.is_null(); ++taps) {
        game->TapCentre(rock);
        crystal = game->FindObject("handler", "Debri.StartMinigame");
    }
    ASSERT_FALSE(crystal.is_null()) << "no crystal in " << taps << " taps";
    EXPECT_EQ(crystal["sprite"].get<std::string>().rfind("Sprites/Mine/Rock002T_F0", 0), 0u)
        << crystal.dump();
    Clips();
    const double beforeBonus = game->State()["amethyst"];
    game->TapCentre(crystal);
    EXPECT_EQ(Clips(), std::vector<std::string>{"Sounds/Tap"});
    EXPECT_EQ(game->State()["tutorial"], 4) << "opening at step 3 finishes the step";
    Json objects = game->Objects();
    EXPECT_TRUE(GameProcess::FindIn(objects, "handler", "Mine.TapMine").is_null())
        << "the rock is hidden";
    EXPECT_TRUE(GameProcess::FindIn(objects, "handler", "Debri.StartMinigame").is_null());
    const Json panel = GameProcess::FindIn(objects, "handler", "MiniGameRock.DownPickel");
    ASSERT_FALSE(panel.is_null());
    EXPECT_EQ(panel["x"], 0);

    // Held still while the tutorial explains; closing the second panel starts the round.
    game->Step(125);
    EXPECT_EQ(game->State()["tutorial"], 6);
    ASSERT_TRUE(ClosePanel("Tutorial.TapTutorialWindow2"));
    EXPECT_EQ(game->State()["tutorial"], 7);

    // The rock's turn per frame, from two looks one frame apart.
    const double turn0 = game->FindObject("name", "Rock003_minigame")["rotation"];
    game->Step(1);
    const double turn1 = game->FindObject("name", "Rock003_minigame")["rotation"];
    const double speed = Wrap360(turn0 - turn1);
    ASSERT_GE(speed, 2.0 - 1e-3);
    ASSERT_LE(speed, 2.4 + 1e-3) << "level 1 turns at 2 to 2.4 degrees a frame";

    // Each pass: find the piece that reaches the drop angle first, step until it is there,
    // drop, and let the pickaxe come back up.
    int drops = 0;
    Clips();
    for (; drops < 12; ++drops) {
        objects = game->Objects();
        const Json centre = GameProcess::FindIn(objects, "name", "Rock003_minigame");
        std::vector<double> angles;
        for (const Json& o : objects) {
            if (o["tag"] == "Debri_m") {
                angles.push_back(std::atan2(o["y"].get<double>() - centre["y"].get<double>(),
                                            o["x"].get<double>() - centre["x"].get<double>()) *
                                 180 / Pi);
            }
        }
        if (angles.empty())
            break;
        double wait = 1e9;
        for (double a : angles)
            wait = std::min(wait, Wrap360(a - DropAngle) / speed);
        const int frames = static_cast<int>(std::floor(wait));
        if (frames > 0)
            game->Step(frames);
        game->TapCentre(panel);
        game->Step(10);
    }
    game->Step(2);
    EXPECT_FALSE(game->FindUi("text", "成功!").is_null())
        << "the round was not won in " << drops << " drops";
    const std::vector<std::string> clips = Clips();
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "Sounds/MgRemove"), 4);
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "Sounds/MgMiss"), 0) << "every drop hit";
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "Sounds/MgSuccess"), 1);
    const Json state = game->State();
    EXPECT_EQ(state["tutorial"], 8) << "a won round at step 7 finishes the step";
    // The bonus at level 1: 2 amethyst times 30 to 49 (rock types 0 to 2), and one topaz.
    const double bonus = state["amethyst"].get<double>() - beforeBonus;
    EXPECT_GE(bonus, 60);
    EXPECT_LE(bonus, 98);
    EXPECT_EQ(state["topaz"], 1);

    ASSERT_EQ(game->Quit(), 0);
    std::string error;
    const auto saved = ReadSave(SaveFile(data.Path()), error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(IntEntry(*saved, "tutorial"), 8);
    EXPECT_EQ(engine::numtext::ParseDecimal(TextEntry(*saved, "amethyst").value_or("")),
              state["amethyst"].get<double>());
}

}  // namespace
}  // namespace e2e
