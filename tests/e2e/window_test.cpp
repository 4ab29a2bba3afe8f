// The real window on a private X display: a click lands on the same world point at any window
// size, also after a resize (the view is letterboxed, and the bars take no taps); a hidden
// window pauses the game; SIGTERM ends the program cleanly through the game's quit, hidden or
// not; the window's screenshot is the headless one. Also the command line of the game itself:
// headless screenshots and the exit statuses of good and bad arguments.

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "game_process.h"
#include "platform/input.h"
#include "virtual_display.h"

namespace e2e {
namespace {

using Stream = ChildProcess::Stream;

std::vector<std::string> LinesWith(const ChildProcess& child, Stream stream,
                                   const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : child.Lines(stream)) {
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    }
    return out;
}

struct WindowSize {
    int width;
    int height;
};

class ProbeWindowTest : public ::testing::TestWithParam<WindowSize> {};

TEST_P(ProbeWindowTest, AClickAtAButtonsCentreHitsItAndTheBarsTakeNothing) {
    const WindowSize size = GetParam();
    std::string error;
    auto display = VirtualDisplay::Start(error);
    ASSERT_TRUE(display) << error;

    auto probe = display->StartProgram(
        {HM_PROBE, "--window", std::to_string(size.width) + "x" + std::to_string(size.height),
         "--mute"},
        error);
    ASSERT_TRUE(probe) << error;
    const auto window = display->WaitForWindow(probe->Pid());
    ASSERT_TRUE(window) << "the probe's window never appeared\n" << ErrText(*probe);

    engine::View view;
    view.pixelWidth = size.width;
    view.pixelHeight = size.height;
    auto click = [&](engine::Vec2 world) {
        const engine::Vec2 px = view.WorldToScreen(world);
        ASSERT_TRUE(display->Click(*window, static_cast<int>(px.x), static_cast<int>(px.y)));
    };
    // In a letterbox bar, where there is one: no button.
    if (view.OffsetX() >= 4) {
        ASSERT_TRUE(display->Click(*window, static_cast<int>(view.OffsetX() / 2), size.height / 2));
    } else if (view.OffsetY() >= 4) {
        ASSERT_TRUE(display->Click(*window, size.width / 2, static_cast<int>(view.OffsetY() / 2)));
    }
    click({100 + 50, -200});  // just right of the target: the backdrop under it
    click({100, -200});       // the target's centre
    ASSERT_TRUE(probe->WaitForLine(Stream::Err, "probe: tapped Target"))
        << "the click at the target's centre missed it\n"
        << ErrText(*probe);
    EXPECT_EQ(LinesWith(*probe, Stream::Err, "probe: tapped"),
              (std::vector<std::string>{"probe: tapped Backdrop", "probe: tapped Target"}))
        << ErrText(*probe);

    probe->Signal(SIGTERM);
    const auto status = probe->Wait(20s);
    ASSERT_TRUE(status) << "SIGTERM did not end the probe";
    EXPECT_EQ(*status, 0) << ErrText(*probe);
    EXPECT_FALSE(LinesWith(*probe, Stream::Err, "probe: quit").empty())
        << "the quit notification did not go out\n"
        << ErrText(*probe);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProbeWindowTest,
                         ::testing::Values(WindowSize{300, 300}, WindowSize{1200, 900},
                                           WindowSize{450, 800}, WindowSize{400, 1000}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(ProbeLifecycleTest, AResizedWindowStillMapsClicksAndAHiddenOnePausesYetQuits) {
    std::string error;
    auto display = VirtualDisplay::Start(error);
    ASSERT_TRUE(display) << error;
    auto probe = display->StartProgram({HM_PROBE, "--mute"}, error);
    ASSERT_TRUE(probe) << error;
    const auto window = display->WaitForWindow(probe->Pid());
    ASSERT_TRUE(window) << ErrText(*probe);

    // Resized while running: the view follows the new size.
    ASSERT_EQ(display->Xdotool({"windowsize", "--sync", *window, "700", "500"}), 0);
    engine::View view;
    view.pixelWidth = 700;
    view.pixelHeight = 500;
    const engine::Vec2 target = view.WorldToScreen({100, -200});
    ASSERT_TRUE(display->Click(*window, static_cast<int>(target.x), static_cast<int>(target.y)));
    ASSERT_TRUE(probe->WaitForLine(Stream::Err, "probe: tapped Target")) << ErrText(*probe);

    // Hidden: paused (and waiting for events, not drawing); shown again: resumed.
    ASSERT_EQ(display->Xdotool({"windowunmap", "--sync", *window}), 0);
    ASSERT_TRUE(probe->WaitForLine(Stream::Err, "probe: pause 1")) << ErrText(*probe);
    ASSERT_EQ(display->Xdotool({"windowmap", "--sync", *window}), 0);
    ASSERT_TRUE(probe->WaitForLine(Stream::Err, "probe: pause 0")) << ErrText(*probe);

    // SIGTERM reaches a hidden game too, and it still quits through the game.
    ASSERT_EQ(display->Xdotool({"windowunmap", "--sync", *window}), 0);
    ASSERT_TRUE(probe->WaitForLine(Stream::Err, "probe: pause 1")) << ErrText(*probe);
    probe->Signal(SIGTERM);
    const auto status = probe->Wait(20s);
    ASSERT_TRUE(status) << "SIGTERM did not end the hidden probe";
    EXPECT_EQ(*status, 0) << ErrText(*probe);
    EXPECT_FALSE(LinesWith(*probe, Stream::Err, "probe: quit").empty()) << ErrText(*probe);
}

TEST(GameWindowTest, TheGameOpensItsWindowAndQuitsCleanlyOnSigterm) {
    std::string error;
    auto display = VirtualDisplay::Start(error);
    ASSERT_TRUE(display) << error;
    ScratchDir data;
    auto game =
        display->StartProgram({HM_GAME, "--mute", "--data-dir", data.Path().string()}, error);
    ASSERT_TRUE(game) << error;
    const auto window = display->WaitForWindow(game->Pid());
    ASSERT_TRUE(window) << "no window\n" << ErrText(*game);
    std::string title;
    display->Xdotool({"getwindowname", *window}, &title);
    EXPECT_NE(title.find("ハムスターマイン"), std::string::npos) << title;

    game->Signal(SIGTERM);
    const auto status = game->Wait(20s);
    ASSERT_TRUE(status) << "SIGTERM did not end the game";
    EXPECT_EQ(*status, 0) << ErrText(*game);
    EXPECT_TRUE(fs::exists(SaveFile(data.Path())));
}

// The file's bytes; empty when it cannot be read.
std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The mine after a few taps (fragments fly, pops rise, totals count), played the same way in a
// window and headless, with the same seed: the screenshot of the window's picture and the
// headless one are the same file, byte for byte, at any window shape (bars beside the view
// included).
void ScreenshotOfThePlay(const VirtualDisplay* display, int width, int height,
                         const fs::path& shot) {
    std::string error;
    ScratchDir data;
    GameOptions options;
    options.dataDir = data.Path();
    options.scene = "Mine";
    options.window = display != nullptr;
    if (display) {
        // As for every program on the display (VirtualDisplay::StartProgram): the X libraries
        // keep a few allocations to the end.
        const char* inherited = std::getenv("ASAN_OPTIONS");
        options.env = {
            {"DISPLAY", display->Name()},
            {"ASAN_OPTIONS", std::string(inherited ? inherited : "") + ":detect_leaks=0"}};
    }
    options.extraArgs = {"--window", std::to_string(width) + "x" + std::to_string(height),
                         "--screenshot", shot.string()};
    auto game = GameProcess::Start(options, error);
    ASSERT_TRUE(game) << error;
    game->Step(20);
    for (int tap = 0; tap < 6; ++tap) {
        game->TapAt(0, -100);
        game->Step(2);
    }
    game->Step(3);
    game->Do("quit");
    const auto status = game->Child().Wait(20s);
    ASSERT_TRUE(status) << ErrText(game->Child());
    EXPECT_EQ(*status, 0) << ErrText(game->Child());
}

TEST(GameWindowTest, TheWindowsScreenshotIsTheHeadlessOneByteForByte) {
    std::string error;
    auto display = VirtualDisplay::Start(error);
    ASSERT_TRUE(display) << error;
    ScratchDir shots;
    for (const auto& [w, h] : {std::pair{450, 800}, std::pair{700, 800}, std::pair{450, 900}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const fs::path windowed = shots.Path() / "window.png";
        const fs::path headless = shots.Path() / "headless.png";
        ScreenshotOfThePlay(display.get(), w, h, windowed);
        ScreenshotOfThePlay(nullptr, w, h, headless);
        EXPECT_EQ(PngSize(windowed), (std::pair{w, h}));
        const std::string a = FileBytes(windowed);
        EXPECT_FALSE(a.empty());
        EXPECT_TRUE(a == FileBytes(headless))
            << "the window's picture differs from the headless one";
    }
}

TEST(GameProcessTest, HeadlessScreenshotsNeedNoDisplay) {
    ScratchDir data;
    struct Case {
        std::vector<std::string> extra;
        std::pair<int, int> size;
    };
    for (const Case& c : {Case{{}, {450, 800}}, Case{{"--window", "300x500"}, {300, 500}}}) {
        const fs::path shot = data.Path() / "shot.png";
        ChildProcess::Options options;
        options.args = {HM_GAME,        "--headless",  "--frames",   "3",
                        "--screenshot", shot.string(), "--data-dir", data.Path().string()};
        options.args.insert(options.args.end(), c.extra.begin(), c.extra.end());
        options.env = {{"DISPLAY", ""}};
        std::string out;
        EXPECT_EQ(RunToEnd(options, &out), 0) << out;
        EXPECT_EQ(PngSize(shot), c.size) << out;
        fs::remove(shot);
    }
}

// A headless run draws nothing and plays nothing, and does not load the libraries that would,
// SDL's own included (each brings a few dozen of its own); a headless screenshot loads what
// drawing needs only.
TEST(GameProcessTest, AHeadlessRunLoadsOnlyTheLibrariesItUses) {
#if !defined(HM_LATE_SDL_LIBRARIES)
    GTEST_SKIP() << "built with SDL_image, SDL_ttf and SDL_mixer linked in";
#else
    ScratchDir data;
    const std::string shot = (data.Path() / "shot.png").string();
    struct Case {
        std::vector<std::string> extra;
        bool drawing;
    };
    for (const Case& c : {Case{{}, false}, Case{{"--screenshot", shot}, true}}) {
        ChildProcess::Options options;
        options.args = {HM_GAME, "--headless", "--frames", "2", "--data-dir", data.Path().string()};
        options.args.insert(options.args.end(), c.extra.begin(), c.extra.end());
        options.env = {{"DISPLAY", ""}, {"LD_DEBUG", "files"}};  // the loader names each file
        std::string out;
        ASSERT_EQ(RunToEnd(options, &out), 0) << out;
        auto loaded = [&out](const char* library) {
            return out.find(std::string("file=") + library) != std::string::npos;
        };
        EXPECT_TRUE(loaded("libsqlite3.so.0")) << "the loader's log was not read";
        EXPECT_EQ(loaded("libSDL2-2.0.so.0"), c.drawing)
            << "an SDL function without its line in late_libraries.cpp maps SDL before main";
        EXPECT_EQ(loaded("libSDL2_image-2.0.so.0"), c.drawing);
        EXPECT_EQ(loaded("libSDL2_ttf-2.0.so.0"), c.drawing);
        EXPECT_FALSE(loaded("libSDL2_mixer-2.0.so.0")) << "no sound headless";
    }
#endif
}

TEST(GameProcessTest, SigtermEndsAHeadlessRunCleanly) {
    ScratchDir data;
    ChildProcess::Options options;
    options.args = {HM_GAME, "--headless", "--data-dir", data.Path().string()};
    std::string error;
    auto game = ChildProcess::Start(options, error);
    ASSERT_TRUE(game) << error;
    ASSERT_TRUE(game->WaitForLine(Stream::Err, "started: scene StartUp")) << ErrText(*game);
    EXPECT_FALSE(LinesWith(*game, Stream::Err, "sound is off (--headless)").empty());
    game->Signal(SIGTERM);
    const auto status = game->Wait(20s);
    ASSERT_TRUE(status) << "SIGTERM did not end the headless run";
    EXPECT_EQ(*status, 0) << ErrText(*game);
}

TEST(GameProcessTest, AMissingFontStopsTheStartWithOneLine) {
    ScratchDir data;
    const fs::path shot = data.Path() / "shot.png";
    ChildProcess::Options options;
    options.args = {HM_GAME,      "--headless",         "--frames",     "1",
                    "--data-dir", data.Path().string(), "--screenshot", shot.string()};
    options.env = {{"HM_FONT", "/no/such/font.ttf"}};
    std::string out;
    EXPECT_EQ(RunToEnd(options, &out), 1) << out;
    EXPECT_NE(out.find("hamster-mine: HM_FONT names \"/no/such/font.ttf\""), std::string::npos)
        << out;
    EXPECT_FALSE(fs::exists(shot));
    // Without pictures to paint no font is needed.
    options.args.resize(6);
    EXPECT_EQ(RunToEnd(options, &out), 0) << out;
}

TEST(GameProcessTest, ArgumentsDecideTheExitStatus) {
    ScratchDir data;
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {{"--version"}, 0, "hamster-mine "},
        {{"--help"}, 0, "usage: hamster-mine"},
        {{"--bogus"}, 2, "unknown option --bogus"},
        {{"--window", "wide"}, 2, "usage: hamster-mine"},
        {{"--headless", "--scene", "NoSuchScene"}, 2, "NoSuchScene"},
        {{"--headless", "--resources", "/no/such/folder"}, 2, "/no/such/folder"},
        {{"--headless", "--frames", "2"}, 0, ""},
        {{"--headless", "--frames", "2", "--stats"}, 0, "p99"},
    };
    for (const Case& c : cases) {
        ChildProcess::Options options;
        options.args = {HM_GAME, "--data-dir", data.Path().string()};
        options.args.insert(options.args.end(), c.args.begin(), c.args.end());
        std::string out;
        EXPECT_EQ(RunToEnd(options, &out), c.status) << c.args.back() << "\n" << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.args.back() << "\n" << out;
    }
}

}  // namespace
}  // namespace e2e
