// The desktop game in a real window on a private X display, played with real X input events:
// a fresh player clicks through the start-up screen and the title and mines the rock, the
// window is hidden and shown again (the game pauses and resumes, saving each time), a screenshot
// is taken at exit and SIGTERM ends the game. The save must then hold the gems mined.
//
// Where to click is learnt first from a headless run's "ui" and "objects" listings (the buttons
// by their handlers), then mapped from world units to window pixels the way the window shows the
// view: the 360 x 640 world letterboxed into the window, centred, at the largest scale that fits.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "game_process.h"
#include "virtual_display.h"

namespace e2e {
namespace {

constexpr int MiningClicks = 10;
constexpr double AmethystPerTap = 2;  // a new player's yield

struct WorldPoint {
    double x = 0, y = 0;
};

struct Pixel {
    int x = 0, y = 0;
};

// World (x, y), y up and 0 in the middle, to the pixel of a window `width` x `height`.
Pixel ToPixel(WorldPoint p, int width, int height) {
    const double scale = std::min(width / 360.0, height / 640.0);
    const double left = (width - 360 * scale) / 2, top = (height - 640 * scale) / 2;
    return {static_cast<int>(std::lround(left + (p.x + 180) * scale)),
            static_cast<int>(std::lround(top + (320 - p.y) * scale))};
}

// The start-up button, the title button and the rock, as a headless run lists them.
struct Targets {
    WorldPoint startUp, title, rock;
};

bool FindTargets(Targets& out, std::string& error) {
    ScratchDir scratch("hm-e2e-window-learn");
    GameOptions options;
    options.dataDir = scratch.Path();
    auto game = GameProcess::Start(options, error);
    if (!game)
        return false;
    auto centre = [](const Json& e) {
        return WorldPoint{e["x"].get<double>(), e["y"].get<double>()};
    };
    Json privacy;
    game->Step(1);
    const Json start = game->FindUi("handler", "StartUp.TapStartButton");
    if (start.is_null()) {
        error = "no start-up button";
        return false;
    }
    out.startUp = centre(start);
    // A click meant for the title that comes early lands on the start-up screen: it must not
    // find the privacy button there (that would open a browser).
    privacy = game->FindUi("handler", "StartUp.TapDetailButton");
    game->TapAt(out.startUp.x, out.startUp.y);
    game->Step(1);
    const Json title = game->FindUi("handler", "Titlte.TapStartButton");
    if (title.is_null()) {
        error = "no title button";
        return false;
    }
    out.title = centre(title);
    if (!privacy.is_null() &&
        std::abs(out.title.x - privacy["x"].get<double>()) <= privacy["w"].get<double>() / 2 &&
        std::abs(out.title.y - privacy["y"].get<double>()) <= privacy["h"].get<double>() / 2) {
        error = "the title's button lies over the start-up screen's privacy button";
        return false;
    }
    game->TapAt(out.title.x, out.title.y);
    game->Step(1);
    const Json rock = game->FindObject("handler", "Mine.TapMine");
    if (rock.is_null()) {
        error = "no rock";
        return false;
    }
    out.rock = centre(rock);
    return game->Quit() == 0;
}

TEST(RealWindowTest, ClicksThroughToTheMineAndTheSaveHoldsTheGemsMined) {
    Targets targets;
    std::string error;
    ASSERT_TRUE(FindTargets(targets, error)) << error;

    auto display = VirtualDisplay::Start(error);
    ASSERT_TRUE(display) << error;
    ScratchDir data("hm-e2e-window");
    const fs::path shot = data.Path() / "shot.png";
    // Wider than the view's 9:16, so the view is letterboxed with bars left and right.
    auto game =
        display->StartProgram({HM_GAME, "--window", "540x720", "--mute", "--seed", "3",
                               "--data-dir", data.Path().string(), "--screenshot", shot.string()},
                              error);
    ASSERT_TRUE(game) << error;
    // The sanitized build on a busy machine may take a while to map its window.
    const auto window = display->WaitForWindow(game->Pid(), 90s);
    ASSERT_TRUE(window) << "no window\n" << ErrText(*game);

    std::string geometry;
    ASSERT_EQ(display->Xdotool({"getwindowgeometry", "--shell", *window}, &geometry), 0);
    int width = 0, height = 0;
    std::istringstream lines(geometry);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("WIDTH=", 0) == 0)
            width = std::stoi(line.substr(6));
        if (line.rfind("HEIGHT=", 0) == 0)
            height = std::stoi(line.substr(7));
    }
    ASSERT_EQ(width, 540);
    ASSERT_EQ(height, 720);
    auto click = [&](WorldPoint p) {
        const Pixel px = ToPixel(p, width, height);
        return display->Click(*window, px.x, px.y);
    };

    // Through the start-up screen and the title. The window cannot say which screen it shows,
    // but hiding it tells: the game pauses, and in the mine the pause saves ("Saved!"), while
    // the two screens before it hold no state to save. Clicks that come before their screen
    // hit nothing there, so the pair is simply tried again.
    bool inTheMine = false;
    for (int attempt = 0; attempt < 5 && !inTheMine; ++attempt) {
        ASSERT_TRUE(click(targets.startUp));
        ASSERT_TRUE(click(targets.title));
        ASSERT_EQ(display->Xdotool({"windowunmap", "--sync", *window}), 0);
        inTheMine = game->WaitForLine(ChildProcess::Stream::Err, "Saved!", 3s).has_value();
        ASSERT_EQ(display->Xdotool({"windowmap", "--sync", *window}), 0);
        if (inTheMine) {
            ASSERT_TRUE(game->WaitForLine(ChildProcess::Stream::Err, "Saved!", 10s))
                << "showing the window again resumes the game, which saves\n"
                << ErrText(*game);
        }
    }
    ASSERT_TRUE(inTheMine) << "the clicks never reached the mine\n" << ErrText(*game);
    // A click of a pair tried again may have landed on the rock already.
    const auto atPause = ReadSave(SaveFile(data.Path()), error);
    ASSERT_TRUE(atPause) << error;
    const double minedBefore = AmountEntry(*atPause, "amethyst").value_or(0);

    for (int i = 0; i < MiningClicks; ++i)
        ASSERT_TRUE(click(targets.rock));
    // The last click's frame has run once the game has answered a pause; the pause saves too.
    ASSERT_EQ(display->Xdotool({"windowunmap", "--sync", *window}), 0);
    ASSERT_TRUE(game->WaitForLine(ChildProcess::Stream::Err, "Saved!", 10s)) << ErrText(*game);
    ASSERT_EQ(display->Xdotool({"windowmap", "--sync", *window}), 0);
    ASSERT_TRUE(game->WaitForLine(ChildProcess::Stream::Err, "Saved!", 10s)) << ErrText(*game);

    game->Signal(SIGTERM);
    const auto status = game->Wait(30s);
    ASSERT_TRUE(status) << "SIGTERM did not end the game";
    EXPECT_EQ(*status, 0) << ErrText(*game);

    EXPECT_EQ(PngSize(shot), std::make_pair(width, height)) << "the screenshot at exit";
    const auto saved = ReadSave(SaveFile(data.Path()), error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(AmountEntry(*saved, "amethyst"), minedBefore + MiningClicks * AmethystPerTap);
    EXPECT_GE(IntEntry(*saved, "tutorial").value_or(0), 1) << "the first tap's achievement";
    EXPECT_EQ(IntegrityCheck(SaveFile(data.Path())), "ok");
}

}  // namespace
}  // namespace e2e
