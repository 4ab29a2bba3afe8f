// A new player's first exchange run, played on the real program through the automation
// protocol as a tool would: the save is prepared at tutorial step 11 with some gems, the two
// explanation panels are closed with their buttons, the run is started with a tap on the
// wheel, every obstacle seen in "objects" is jumped over, and the result window is read and
// confirmed. The save written on quit must hold the conversion and the tutorial's next step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game_process.h"
#include "platform/number_text.h"

namespace e2e {
namespace {

constexpr double Pi = 3.14159265358979323846;

int CountSounds(const Json& sounds, const std::string& clip) {
    int n = 0;
    for (const Json& s : sounds)
        n += s["clip"] == clip ? 1 : 0;
    return n;
}

class ExchangeE2eTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(data.Path().empty());
        // A player who has come to the plant for the first time, as the mine left the save.
        std::string error;
        ASSERT_TRUE(WriteSave(data.Path(),
                              {{"tutorial", int64_t{11}},
                               {"level", int64_t{1}},
                               {"upgrade", int64_t{1}},
                               {"amethyst", std::string("1234")},
                               {"topaz", std::string("37")},
                               {"seeds", std::string("0")}},
                              error))
            << error;
        GameOptions options;
        options.dataDir = data.Path();
        options.seed = 7;
        options.scene = "Exchange";
        game = GameProcess::Start(options, error);
        ASSERT_NE(game, nullptr) << error;
        ExpectEveryReplyOk(*game);
    }

    ScratchDir data{"hm-e2e-exchange"};
    std::unique_ptr<GameProcess> game;
};

TEST_F(ExchangeE2eTest, FirstRunFromTheTutorialToTheConfirmedResult) {
    game->Step(1);
    EXPECT_EQ(game->State()["tutorial"], 12) << "the first panel comes up as the scene opens";
    // Its button works after half a second.
    ASSERT_TRUE(game->WaitForButton("Tutorial.TapExcTutorialWindow", 60));
    ASSERT_TRUE(game->TapButton("Tutorial.TapExcTutorialWindow"));
    EXPECT_TRUE(game->FindUi("handler", "Tutorial.TapExcTutorialWindow").is_null());

    // The wheel is the play area.
    const Json wheel = game->FindObject("handler", "ExchangeGame.HamsterJump");
    ASSERT_FALSE(wheel.is_null()) << "no tap area bound to ExchangeGame.HamsterJump";
    const double cx = wheel["x"], cy = wheel["y"];
    EXPECT_NE(game->FindUi("name", "GuideText"), nullptr);
    game->Sounds();
    game->Do("tap " + std::to_string(cx) + " " + std::to_string(cy));
    EXPECT_EQ(game->State()["tutorial"], 13) << "starting the run is the achievement";
    EXPECT_EQ(CountSounds(game->Sounds(), "Sounds/Tap"), 1);

    // Held while the tutorial explains the run; then the second panel.
    ASSERT_TRUE(game->WaitForButton("Tutorial.TapExcTutorialWindow2", 300));
    EXPECT_EQ(game->State()["tutorial"], 15);
    EXPECT_EQ(game->FindUi("name", "TextSpeed")["text"], "GameOver");
    ASSERT_TRUE(game->TapButton("Tutorial.TapExcTutorialWindow2"));
    EXPECT_EQ(game->State()["tutorial"], 16);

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
        const Json objects = game->Objects();
        struct Burr {
            double from, to;  // frames from now during which it meets a standing hamster
        };
        std::vector<Burr> burrs;
        for (const Json& o : objects) {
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
            game->Do("tap " + std::to_string(cx) + " " + std::to_string(cy - 155));
            lastTap = frame;
            clearedUntil = frame + ClearTo;
            frame += 2;
        } else {
            game->Step(1);
            frame += 1;
        }
        const Json window = game->FindUi("name", "ResultWindow");
        resultShown = !window.is_null() && window["x"] == 0;
    }
    ASSERT_TRUE(resultShown) << "the run ended and showed its result";
    const Json sounds = game->Sounds();
    EXPECT_EQ(CountSounds(sounds, "Sounds/ExHit"), 0) << "every obstacle was jumped";
    EXPECT_GE(CountSounds(sounds, "Sounds/ExJump"), 10);
    EXPECT_EQ(CountSounds(sounds, "Sounds/ExResult"), 1);

    // 1234 amethysts give 1000 and 37 topazes 35, paid at the bonus of the items caught.
    const Json state = game->State();
    EXPECT_EQ(state["amethyst"], 234);
    EXPECT_EQ(state["topaz"], 2);
    game->Step(40);  // the converted seeds count up to their line
    const std::string seedLine = game->FindUi("name", "TextResultSeed")["text"];
    const int score = std::stoi(game->FindUi("name", "TextScore")["text"].get<std::string>());
    RecordProperty("itemsCaught", score);
    const double factor = static_cast<double>(1.0f + static_cast<float>(score) * 0.01f);
    const double paid =
        engine::numtext::RoundHalfEven(10 * factor) + engine::numtext::RoundHalfEven(3.5 * factor);
    EXPECT_EQ(state["seeds"], paid);
    EXPECT_EQ(seedLine, std::to_string(score) + "%増量 " + engine::numtext::FormatGeneral(paid));
    EXPECT_EQ(game->FindUi("name", "TextResultGem1")["text"], "    -1000\n    -35\n    -0");
    EXPECT_EQ(state["tutorial"], 17) << "the finished run's step is done with its praise";

    ASSERT_TRUE(game->TapButton("ExchangeGame.TapResultVerified"));
    EXPECT_TRUE(game->FindUi("name", "ResultWindow").is_null()) << "parked off screen";
    game->Step(130);
    EXPECT_EQ(game->State()["tutorial"], 17) << "and the praise's end does not move it again";
    ASSERT_EQ(game->Quit(), 0);

    std::string error;
    const auto saved = ReadSave(SaveFile(data.Path()), error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(IntEntry(*saved, "tutorial"), 17);
    EXPECT_EQ(TextEntry(*saved, "amethyst"), "234");
    EXPECT_EQ(TextEntry(*saved, "seeds"), engine::numtext::FormatGeneral(paid));
}

}  // namespace
}  // namespace e2e
