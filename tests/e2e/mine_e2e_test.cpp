// A new player's first minigame, played on the real program through the automation protocol as
// a tool would: from a fresh save the rock is tapped (the first tap finishes the tutorial's
// first step), the tutorial's crystal panel is closed with its button, the rock is tapped until
// a crystal fragment shows up in "objects" (bound to Debri.StartMinigame), the crystal is
// tapped, the minigame panel is closed, and the round is won by dropping the pickaxe each time
// a piece on the turning rock comes round to the top, timed from the positions in "objects".
// The save written on quit must hold the bonus and the tutorial's next step.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "child_process.h"
#include "platform/log.h"
#include "platform/number_text.h"
#include "platform/sqlite_store.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Stream = ChildProcess::Stream;

constexpr double Pi = 3.14159265358979323846;
// Where a piece should be when the pickaxe is dropped: a little before the top, since the rock
// turns clockwise during the three frames the pickaxe takes to come down.
constexpr double DropAngle = 96;

class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "hm-e2e-mine-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty())
            fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

// Degrees wrapped into [0, 360).
double Wrap360(double d) {
    d = std::fmod(d, 360.0);
    return d < 0 ? d + 360 : d;
}

class MineE2eTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(data.Path().empty());
        ChildProcess::Options options;
        options.args = {HM_GAME,      "--headless",         "--automation", "--seed", "11",
                        "--data-dir", data.Path().string(), "--scene",      "Mine"};
        options.pipeStdin = true;
        std::string error;
        game = ChildProcess::Start(options, error);
        ASSERT_NE(game, nullptr) << error;
    }

    Json Do(const std::string& command) {
        if (!game->WriteLine(command))
            return Json{{"ok", false}, {"error", "the game's input is closed"}};
        const std::optional<std::string> line = game->ReadLine(Stream::Out);
        if (!line) {
            ADD_FAILURE() << "no reply to " << command;
            return Json{{"ok", false}};
        }
        Json reply = Json::parse(*line, nullptr, false);
        EXPECT_EQ(reply.value("ok", false), true) << command << ": " << *line;
        return reply;
    }

    Json State() { return Do("state")["state"]; }

    Json Ui(const std::string& key, const std::string& value) {
        const Json reply = Do("ui");
        for (const Json& e : reply["ui"]) {
            if (e[key].is_string() && e[key] == value)
                return e;
        }
        return nullptr;
    }

    Json Objects() { return Do("objects")["objects"]; }

    // The first world object bound to `handler` (or named `name`), or null.
    static Json Find(const Json& objects, const std::string& key, const std::string& value) {
        for (const Json& o : objects) {
            if (o[key].is_string() && o[key] == value)
                return o;
        }
        return nullptr;
    }

    Json Tap(const Json& at) { return Do("tap " + at["x"].dump() + " " + at["y"].dump()); }

    // Waits for the panel button bound to `handler` to work, then taps it.
    bool ClosePanel(const std::string& handler) {
        for (int i = 0; i < 240; ++i) {
            const Json b = Ui("handler", handler);
            if (!b.is_null() && b["interactable"] == true) {
                Tap(b);
                return Ui("handler", handler).is_null();
            }
            Do("step 1");
        }
        return false;
    }

    std::vector<std::string> Clips() {
        std::vector<std::string> clips;
        const Json reply = Do("sounds");
        for (const Json& s : reply["sounds"])
            clips.push_back(s["clip"]);
        return clips;
    }

    ScratchDir data;
    std::unique_ptr<ChildProcess> game;
};

TEST_F(MineE2eTest, FromANewGameToAWonMinigame) {
    Do("step 1");
    EXPECT_EQ(State()["tutorial"], 0);
    EXPECT_FALSE(Ui("text", "タップして鉱石を手に入れよう！").is_null());
    const Json rock = Find(Objects(), "handler", "Mine.TapMine");
    ASSERT_FALSE(rock.is_null()) << "no rock to tap";
    EXPECT_EQ(rock["x"], 0);
    EXPECT_EQ(rock["y"], -100);

    // The first tap pays and finishes the first step; two seconds later the crystal panel.
    Tap(rock);
    EXPECT_EQ(State()["tutorial"], 1);
    EXPECT_EQ(State()["amethyst"], 2);
    EXPECT_EQ(Clips(), std::vector<std::string>{"Sounds/Mining"});
    Do("step 125");
    EXPECT_EQ(State()["tutorial"], 3);
    ASSERT_TRUE(ClosePanel("Tutorial.TapTutorialWindow"));
    EXPECT_FALSE(Ui("text", "結晶の付いた破片をタップしよう！").is_null());

    // Tap until a crystal fragment is flying, then tap it.
    Json crystal = nullptr;
    int taps = 0;
    for (; taps < 300 && crystal.is_null(); ++taps) {
        Tap(rock);
        crystal = Find(Objects(), "handler", "Debri.StartMinigame");
    }
    ASSERT_FALSE(crystal.is_null()) << "no crystal in " << taps << " taps";
    EXPECT_EQ(crystal["sprite"].get<std::string>().rfind("Sprites/Mine/Rock002T_F0", 0), 0u)
        << crystal.dump();
    Clips();
    const double beforeBonus = State()["amethyst"];
    Tap(crystal);
    EXPECT_EQ(Clips(), std::vector<std::string>{"Sounds/Tap"});
    EXPECT_EQ(State()["tutorial"], 4) << "opening at step 3 finishes the step";
    Json objects = Objects();
    EXPECT_TRUE(Find(objects, "handler", "Mine.TapMine").is_null()) << "the rock is hidden";
    EXPECT_TRUE(Find(objects, "handler", "Debri.StartMinigame").is_null());
    const Json panel = Find(objects, "handler", "MiniGameRock.DownPickel");
    ASSERT_FALSE(panel.is_null());
    EXPECT_EQ(panel["x"], 0);

    // Held still while the tutorial explains; closing the second panel starts the round.
    Do("step 125");
    EXPECT_EQ(State()["tutorial"], 6);
    ASSERT_TRUE(ClosePanel("Tutorial.TapTutorialWindow2"));
    EXPECT_EQ(State()["tutorial"], 7);

    // The rock's turn per frame, from two looks one frame apart.
    const double turn0 = Find(Objects(), "name", "Rock003_minigame")["rotation"];
    Do("step 1");
    const double turn1 = Find(Objects(), "name", "Rock003_minigame")["rotation"];
    const double speed = Wrap360(turn0 - turn1);
    ASSERT_GE(speed, 2.0 - 1e-3);
    ASSERT_LE(speed, 2.4 + 1e-3) << "level 1 turns at 2 to 2.4 degrees a frame";

    // Each pass: find the piece that reaches the drop angle first, step until it is there,
    // drop, and let the pickaxe come back up.
    int drops = 0;
    Clips();
    for (; drops < 12; ++drops) {
        objects = Objects();
        const Json centre = Find(objects, "name", "Rock003_minigame");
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
            Do("step " + std::to_string(frames));
        Tap(panel);
        Do("step 10");
    }
    Do("step 2");
    EXPECT_FALSE(Ui("text", "成功!").is_null()) << "the round was not won in " << drops << " drops";
    const std::vector<std::string> clips = Clips();
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "Sounds/MgRemove"), 4);
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "Sounds/MgMiss"), 0) << "every drop hit";
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "Sounds/MgSuccess"), 1);
    const Json state = State();
    EXPECT_EQ(state["tutorial"], 8) << "a won round at step 7 finishes the step";
    // The bonus at level 1: 2 amethyst times 30 to 49 (rock types 0 to 2), and one topaz.
    const double bonus = state["amethyst"].get<double>() - beforeBonus;
    EXPECT_GE(bonus, 60);
    EXPECT_LE(bonus, 98);
    EXPECT_EQ(state["topaz"], 1);

    Do("quit");
    ASSERT_EQ(game->Wait(), 0);
    engine::Log log;
    auto store = engine::SqliteStore::Open(data.Path(), log);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("tutorial", -1), 8);
    EXPECT_EQ(engine::numtext::ParseDecimal(store->GetString("amethyst", "")),
              state["amethyst"].get<double>());
}

}  // namespace
}  // namespace e2e
