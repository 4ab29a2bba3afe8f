// A new player's first exchange run, played on the real program through the automation
// protocol as a tool would: the save is prepared at tutorial step 11 with some gems, the two
// explanation panels are closed with their buttons, the run is started with a tap on the
// wheel, every obstacle seen in "objects" is jumped over, and the result window is read and
// confirmed. The save written on quit must hold the conversion and the tutorial's next step.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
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

class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "hm-e2e-exchange-XXXXXX").string();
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

class ExchangeE2eTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(data.Path().empty());
        // A player who has come to the plant for the first time, as the mine left the save.
        engine::Log log;
        auto store = engine::SqliteStore::Open(data.Path(), log);
        store->SetInt("tutorial", 11);
        store->SetInt("level", 1);
        store->SetInt("upgrade", 1);
        store->SetString("amethyst", "1234");
        store->SetString("topaz", "37");
        store->SetString("seeds", "0");
        ASSERT_TRUE(store->Flush());
        store.reset();

        ChildProcess::Options options;
        options.args = {HM_GAME,      "--headless",         "--automation", "--seed",  "7",
                        "--data-dir", data.Path().string(), "--scene",      "Exchange"};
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

    // The UI element named `name` (or bound to `handler`) in view, or null.
    Json Ui(const std::string& key, const std::string& value) {
        const Json reply = Do("ui");
        for (const Json& e : reply["ui"]) {
            if (e[key].is_string() && e[key] == value)
                return e;
        }
        return nullptr;
    }

    bool TapUi(const std::string& handler) {
        const Json c = Ui("handler", handler);
        if (c.is_null())
            return false;
        Do("tap " + c["x"].dump() + " " + c["y"].dump());
        return true;
    }

    // Steps a frame at a time (at most `limit`) until `done` holds.
    template <class Pred>
    bool StepUntil(int limit, Pred done) {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            Do("step 1");
        }
        return done();
    }

    int CountSounds(const Json& sounds, const std::string& clip) {
        int n = 0;
        for (const Json& s : sounds)
            n += s["clip"] == clip ? 1 : 0;
        return n;
    }

    ScratchDir data;
    std::unique_ptr<ChildProcess> game;
};

TEST_F(ExchangeE2eTest, FirstRunFromTheTutorialToTheConfirmedResult) {
    Do("step 1");
    EXPECT_EQ(State()["tutorial"], 12) << "the first panel comes up as the scene opens";
    // Its button works after half a second.
    ASSERT_TRUE(StepUntil(60, [&] {
        const Json b = Ui("handler", "Tutorial.TapExcTutorialWindow");
        return !b.is_null() && b["interactable"] == true;
    }));
    ASSERT_TRUE(TapUi("Tutorial.TapExcTutorialWindow"));
    EXPECT_TRUE(Ui("handler", "Tutorial.TapExcTutorialWindow").is_null());

    // The wheel is the play area.
    Json wheel;
    const Json listing = Do("objects");  // kept: a range-for over a temporary's member dangles
    for (const Json& o : listing["objects"]) {
        if (o["handler"] == "ExchangeGame.HamsterJump")
            wheel = o;
    }
    ASSERT_FALSE(wheel.is_null()) << "no tap area bound to ExchangeGame.HamsterJump";
    const double cx = wheel["x"], cy = wheel["y"];
    EXPECT_NE(Ui("name", "GuideText"), nullptr);
    Do("sounds");
    Do("tap " + std::to_string(cx) + " " + std::to_string(cy));
    EXPECT_EQ(State()["tutorial"], 13) << "starting the run is the achievement";
    EXPECT_EQ(CountSounds(Do("sounds")["sounds"], "Sounds/Tap"), 1);

    // Held while the tutorial explains the run; then the second panel.
    ASSERT_TRUE(StepUntil(300, [&] {
        const Json b = Ui("handler", "Tutorial.TapExcTutorialWindow2");
        return !b.is_null() && b["interactable"] == true;
    }));
    EXPECT_EQ(State()["tutorial"], 15);
    EXPECT_EQ(Ui("name", "TextSpeed")["text"], "GameOver");
    ASSERT_TRUE(TapUi("Tutorial.TapExcTutorialWindow2"));
    EXPECT_EQ(State()["tutorial"], 16);

    // The run, played as a careful player would: from "objects", when each burr on the rim
    // reaches the bottom of the wheel, where the hamster stands, at the speed the wheel turned
    // in the last frame. A jump tapped now keeps the hamster over a burr from 3 to 33 frames
    // later (the top at 18), and the next jump can start 37 frames on. Two burrs close
    // together are taken in one jump; a pair too far apart for that but close for two jumps
    // gets an early first jump.
    constexpr double ClearFrom = 3, ClearTo = 33, JumpTop = 18, Lock = 37;
    constexpr double ContactDegrees = 14;  // burr and hamster overlap within this of the bottom
    int frame = 0;
    double lastTap = -1000;
    double clearedUntil = -1;  // the frame the last jump's cover ends
    double lastRotation = 0;
    double speed = 3;
    bool resultShown = false;
    while (frame < 1400 && !resultShown) {
        const Json objects = Do("objects");
        struct Burr {
            double from, to;  // frames from now during which it meets a standing hamster
        };
        std::vector<Burr> burrs;
        for (const Json& o : objects["objects"]) {
            if (o["handler"] == "ExchangeGame.HamsterJump") {
                const double rotation = o["rotation"];
                const double turned = std::fmod(rotation - lastRotation + 540.0, 360.0) - 180.0;
                if (turned != 0)
                    speed = std::abs(turned) / (frame - lastTap <= 2 ? 2 : 1);
                lastRotation = rotation;
            }
            if (o["tag"] != "Obstruct" || o["sprite"] != "Sprites/Exchange/Obstacle_Rock")
                continue;
            const double x = o["x"].get<double>() - cx, y = o["y"].get<double>() - cy;
            if (std::hypot(x, y) < 150)
                continue;  // not on the rim
            double angle = std::atan2(y, x) * 180 / Pi;
            if (angle < 90)
                angle += 360;  // past the bottom, or just made at the upper right
            const double atBottom = (270 - angle) / speed;
            const double half = ContactDegrees / speed + 1;
            if (atBottom + half < 0 || frame + atBottom + half <= clearedUntil)
                continue;  // gone by, or covered by the jump under way
            burrs.push_back({atBottom - half, atBottom + half});
        }
        std::sort(burrs.begin(), burrs.end(),
                  [](const Burr& a, const Burr& b) { return a.from < b.from; });
        bool tap = false;
        if (!burrs.empty() && frame - lastTap >= Lock) {
            const Burr& first = burrs[0];
            const Burr* next = burrs.size() > 1 ? &burrs[1] : nullptr;
            if (next && next->to - first.from <= ClearTo - ClearFrom) {
                tap = (first.from + next->to) / 2 <= JumpTop;  // one jump over both
            } else if (next && next->from < first.to + Lock - ClearTo + ClearFrom + JumpTop) {
                tap = first.to <= ClearTo;  // as early as this one allows
            } else {
                tap = (first.from + first.to) / 2 <= JumpTop;
            }
            tap = tap || first.from <= ClearFrom;
        }
        if (tap) {
            Do("tap " + std::to_string(cx) + " " + std::to_string(cy - 155));
            lastTap = frame;
            clearedUntil = frame + ClearTo;
            frame += 2;
        } else {
            Do("step 1");
            frame += 1;
        }
        const Json window = Ui("name", "ResultWindow");
        resultShown = !window.is_null() && window["x"] == 0;
    }
    ASSERT_TRUE(resultShown) << "the run ended and showed its result";
    const Json sounds = Do("sounds")["sounds"];
    EXPECT_EQ(CountSounds(sounds, "Sounds/ExHit"), 0) << "every obstacle was jumped";
    EXPECT_GE(CountSounds(sounds, "Sounds/ExJump"), 10);
    EXPECT_EQ(CountSounds(sounds, "Sounds/ExResult"), 1);

    // 1234 amethysts give 1000 and 37 topazes 35, paid at the bonus of the items caught.
    const Json state = State();
    EXPECT_EQ(state["amethyst"], 234);
    EXPECT_EQ(state["topaz"], 2);
    const std::string seedLine = Ui("name", "TextResultSeed")["text"];
    const int score = std::stoi(Ui("name", "TextScore")["text"].get<std::string>());
    RecordProperty("itemsCaught", score);
    const double factor = static_cast<double>(1.0f + static_cast<float>(score) * 0.01f);
    const double paid =
        engine::numtext::RoundHalfEven(10 * factor) + engine::numtext::RoundHalfEven(3.5 * factor);
    EXPECT_EQ(state["seeds"], paid);
    EXPECT_EQ(seedLine, std::to_string(score) + "%増量 " + engine::numtext::FormatGeneral(paid));
    EXPECT_EQ(Ui("name", "TextResultGem1")["text"], "    -1000\n    -35\n    -0");
    EXPECT_EQ(state["tutorial"], 16);

    ASSERT_TRUE(TapUi("ExchangeGame.TapResultVerified"));
    EXPECT_TRUE(Ui("name", "ResultWindow").is_null()) << "parked off screen";
    Do("step 130");
    EXPECT_EQ(State()["tutorial"], 17) << "the praise for the finished run has passed";
    Do("quit");
    ASSERT_EQ(game->Wait(), 0);

    engine::Log log;
    auto saved = engine::SqliteStore::Open(data.Path(), log);
    EXPECT_EQ(saved->GetInt("tutorial", -1), 17);
    EXPECT_EQ(saved->GetString("amethyst", ""), "234");
    EXPECT_EQ(saved->GetString("seeds", ""), engine::numtext::FormatGeneral(paid));
}

}  // namespace
}  // namespace e2e
