// The save under the faults a player's machine has around it: a second copy of the game on the
// same folder, a folder that cannot be written, a file-size limit, the signals that end a
// program, a reader that goes away, and a window with no display. Each is the real program on
// a save planted in a folder of the test's own.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game_process.h"

namespace e2e {
namespace {

constexpr const char* kNotice = "いまは進行状況を保存できません";
constexpr const char* kToldLine = "the player is told that progress cannot be saved right now";

// A player past the main tutorial, so the menu leads everywhere.
SaveEntries APlayersSave() {
    return {{"tutorial", int64_t{22}},
            {"tutorialR", int64_t{13}},
            {"level", int64_t{2}},
            {"upgrade", int64_t{5}},
            {"accumuSe", std::string("500")},
            {"seeds", std::string("1234")},
            {"amethyst", std::string("9000")},
            {"furnitureNum1", int64_t{2}}};
}

void Plant(const fs::path& dir, const SaveEntries& entries) {
    std::string error;
    ASSERT_TRUE(WriteSave(dir, entries, error)) << error;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

GameOptions InTheMine(const fs::path& dir) {
    GameOptions options;
    options.dataDir = dir;
    options.scene = "Mine";
    return options;
}

bool UiShows(GameProcess& game, const std::string& text) {
    return !game.FindUi("text", text).is_null();
}

std::unique_ptr<GameProcess> StartGame(const GameOptions& options) {
    std::string error;
    auto game = GameProcess::Start(options, error);
    EXPECT_TRUE(game) << error;
    return game;
}

// Goes to the level screen and back to the mine: two scene changes, so two saves.
void ThereAndBack(GameProcess& game) {
    ASSERT_TRUE(game.WaitForButton("Menu.TapLevel")) << game.ErrText();
    ASSERT_TRUE(game.TapButton("Menu.TapLevel"));
    ASSERT_TRUE(game.WaitForButton("Menu.TapMine")) << game.ErrText();
    ASSERT_TRUE(game.TapButton("Menu.TapMine"));
}

TEST(SaveFaults, ASecondCopyOnTheSameSaveIsRefused) {
    ScratchDir dir;
    Plant(dir.Path(), APlayersSave());
    auto first = StartGame(InTheMine(dir.Path()));
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->Step(2).value("ok", false)) << first->ErrText();

    ChildProcess::Options second;
    second.args = {HM_GAME,   "--headless", "--frames",   "30",
                   "--scene", "Mine",       "--data-dir", dir.Path().string()};
    std::string error;
    auto copy = ChildProcess::Start(second, error);
    ASSERT_TRUE(copy) << error;
    EXPECT_EQ(copy->Wait(60s), 1) << ErrText(*copy);
    EXPECT_EQ(copy->Lines(ChildProcess::Stream::Err).size(), 1u) << ErrText(*copy);
    EXPECT_TRUE(copy->WaitForLine(ChildProcess::Stream::Err, "already running", 0ms))
        << ErrText(*copy);

    // The first copy is untouched and saves as it quits; once it is gone the save is free.
    first->Do("step 1");
    EXPECT_EQ(first->Quit(), 0) << first->ErrText();
    const auto saved = ReadSave(SaveFile(dir.Path()), error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(TextEntry(*saved, "seeds"), "1234");
    std::string output;
    EXPECT_EQ(RunToEnd(second, &output), 0) << output;
}

// A shell that makes the data folder read-only in a mount namespace of its own, then runs the
// game: root ignores file permissions, but not a read-only mount.
// The folder is named by HM_RO in the environment.
std::vector<std::string> ReadOnlyFolder() {
    return {"unshare",
            "--mount",
            "--propagation",
            "private",
            "--",
            "sh",
            "-c",
            "mount --bind \"$HM_RO\" \"$HM_RO\" && mount -o remount,bind,ro \"$HM_RO\" && "
            "exec \"$0\" \"$@\""};
}

bool CanMountReadOnly(const fs::path& dir, std::string& why) {
    ChildProcess::Options probe;
    probe.args = ReadOnlyFolder();
    probe.args.insert(probe.args.end(), {"sh", "-c", "! touch \"$HM_RO/probe\" 2>/dev/null"});
    probe.env = {{"HM_RO", dir.string()}};
    std::string output;
    const auto status = RunToEnd(probe, &output);
    why = "no read-only mount in a mount namespace here (unshare: " + output + ")";
    return status == 0;
}

TEST(SaveFaults, AReadOnlyFolderShowsTheProgressAndTellsThePlayerOnce) {
    ScratchDir dir;
    Plant(dir.Path(), APlayersSave());
    // The journal is checkpointed into the file: no -wal or -shm is left to read it by.
    ASSERT_FALSE(fs::exists(dir.Path() / "save.sqlite3-wal"));
    std::string why;
    if (!CanMountReadOnly(dir.Path(), why))
        GTEST_SKIP() << why;
    const std::string before = Bytes(SaveFile(dir.Path()));

    GameOptions options = InTheMine(dir.Path());
    options.wrapper = ReadOnlyFolder();
    options.env = {{"HM_RO", dir.Path().string()}};
    auto game = StartGame(options);
    ASSERT_TRUE(game);
    ASSERT_TRUE(game->Step(2).value("ok", false)) << game->ErrText();
    const Json state = game->State();
    EXPECT_EQ(state.value("seeds", 0.0), 1234) << state.dump();
    EXPECT_EQ(state.value("tutorial", 0), 22);
    EXPECT_TRUE(UiShows(*game, kNotice));

    // It stays a while, then goes; the scene changes save nothing and say nothing more.
    game->Step(60 * 5);
    EXPECT_FALSE(UiShows(*game, kNotice));
    ThereAndBack(*game);
    EXPECT_FALSE(UiShows(*game, kNotice));
    const std::vector<std::string> log = game->TakeLog();
    EXPECT_EQ(CountLines(log, "Saved!"), 0) << game->ErrText();
    EXPECT_EQ(CountLines(log, kToldLine), 1) << game->ErrText();
    EXPECT_TRUE(Contains(log, "cannot write to")) << game->ErrText();
    EXPECT_EQ(game->Quit(), 0) << game->ErrText();
    EXPECT_EQ(Bytes(SaveFile(dir.Path())), before);
}

// Under a file-size limit the writes past it fail the way a full disk does: the game carries
// on, logs the failed flush, tells the player, and logs "Saved!" only for the saves that worked.
TEST(SaveFaults, AFileSizeLimitIsAFailedFlushNotAKill) {
    ScratchDir dir;
    Plant(dir.Path(), APlayersSave());
    GameOptions options = InTheMine(dir.Path());
    // 80 blocks of 512 bytes: the save and its 32 KiB -shm fit, a journal of a few saves not.
    options.wrapper = {"sh", "-c", "ulimit -f 80 && exec \"$0\" \"$@\""};
    auto game = StartGame(options);
    ASSERT_TRUE(game);
    const Json rock = [&] {
        game->Step(2);
        return game->FindObject("handler", "Mine.TapMine");
    }();
    ASSERT_FALSE(rock.is_null()) << game->ErrText();

    // Each visit saves a new amount of gems, so each save writes to the journal.
    bool failed = false;
    int savedBefore = 0;
    for (int visit = 0; visit < 40 && !failed; ++visit) {
        ASSERT_TRUE(game->TapCentre(rock).value("ok", false)) << game->ErrText();
        ThereAndBack(*game);
        ASSERT_FALSE(HasFatalFailure());
        const std::vector<std::string> log = game->TakeLog();
        failed = Contains(log, "flush failed");
        if (!failed)
            savedBefore += CountLines(log, "Saved!");
    }
    ASSERT_TRUE(failed) << "the limit was never reached\n" << game->ErrText();
    EXPECT_GT(savedBefore, 0);
    ASSERT_TRUE(game->TapCentre(rock).value("ok", false)) << game->ErrText();
    ThereAndBack(*game);
    const std::vector<std::string> after = game->TakeLog();
    EXPECT_EQ(CountLines(after, "Saved!"), 0) << game->ErrText();
    EXPECT_EQ(CountLines(game->AllLog(), kToldLine), 1) << game->ErrText();
    EXPECT_EQ(game->Quit(), 0) << game->ErrText();
    EXPECT_EQ(IntegrityCheck(SaveFile(dir.Path())), "ok");
}

struct QuitSignal {
    const char* name;
    int signal;
    bool automation;
};

void PrintTo(const QuitSignal& c, std::ostream* out) {
    *out << c.name;
}

class SignalTest : public ::testing::TestWithParam<QuitSignal> {};

// Every signal that ends the game normally ends it the way quitting does: saving first.
TEST_P(SignalTest, EndsTheGameWithASave) {
    const QuitSignal& c = GetParam();
    ScratchDir dir;
    // The repair of the counter is logged as the state loads, in the first frame: from then
    // on there is progress to save.
    Plant(dir.Path(), {{"tutorial", int64_t{999}}, {"seeds", std::string("77")}});
    std::string error;
    std::unique_ptr<ChildProcess> child;
    std::unique_ptr<GameProcess> game;
    if (c.automation) {
        game = StartGame(InTheMine(dir.Path()));
        ASSERT_TRUE(game);
        ASSERT_TRUE(game->Step(3).value("ok", false)) << game->ErrText();
    } else {
        ChildProcess::Options options;
        options.args = {HM_GAME, "--headless", "--scene",
                        "Mine",  "--data-dir", dir.Path().string()};
        child = ChildProcess::Start(options, error);
        ASSERT_TRUE(child) << error;
        ASSERT_TRUE(child->WaitForLine(ChildProcess::Stream::Err, "out of range", 60s))
            << ErrText(*child);
    }
    ChildProcess& process = game ? game->Child() : *child;
    // The protocol waits on its input; the game's own loop runs frames meanwhile.
    process.Signal(c.signal);
    EXPECT_EQ(process.Wait(60s), 0) << ErrText(process);
    EXPECT_TRUE(process.WaitForLine(ChildProcess::Stream::Err, "Saved!", 0ms)) << ErrText(process);
    const auto saved = ReadSave(SaveFile(dir.Path()), error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(TextEntry(*saved, "seeds"), "77");
    EXPECT_EQ(IntEntry(*saved, "tutorial"), 22);
    EXPECT_EQ(IntEntry(*saved, "upgrade"), 1) << "the quit save writes every entry";
}

INSTANTIATE_TEST_SUITE_P(EveryQuitSignal, SignalTest,
                         ::testing::Values(QuitSignal{"Int", SIGINT, false},
                                           QuitSignal{"Term", SIGTERM, false},
                                           QuitSignal{"Hup", SIGHUP, false},
                                           QuitSignal{"Quit", SIGQUIT, false},
                                           QuitSignal{"IntUnderAutomation", SIGINT, true},
                                           QuitSignal{"TermUnderAutomation", SIGTERM, true},
                                           QuitSignal{"HupUnderAutomation", SIGHUP, true},
                                           QuitSignal{"QuitUnderAutomation", SIGQUIT, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveFaults, AReaderThatGoesAwayEndsTheGameAsQuitDoes) {
    ScratchDir dir;
    Plant(dir.Path(), APlayersSave());
    auto game = StartGame(InTheMine(dir.Path()));
    ASSERT_TRUE(game);
    ASSERT_TRUE(game->Step(2).value("ok", false)) << game->ErrText();
    const Json rock = game->FindObject("handler", "Mine.TapMine");
    ASSERT_FALSE(rock.is_null());
    ASSERT_TRUE(game->TapCentre(rock).value("ok", false));

    game->Child().CloseStdout();
    // The replies to these go nowhere; the first one that cannot be written ends the game.
    for (int i = 0; i < 3; ++i)
        game->Child().WriteLine("step 1");
    EXPECT_EQ(game->Child().Wait(60s), 0) << game->ErrText();
    EXPECT_TRUE(game->Child().WaitForLine(ChildProcess::Stream::Err, "Saved!", 0ms))
        << game->ErrText();
    std::string error;
    const auto saved = ReadSave(SaveFile(dir.Path()), error);
    ASSERT_TRUE(saved) << error;
    EXPECT_GT(AmountEntry(*saved, "amethyst").value_or(0), 9000) << "the tap was saved";
}

TEST(SaveFaults, AWindowWithNoDisplayIsRefusedInOneLine) {
    ScratchDir dir;
    ChildProcess::Options options;
    options.args = {HM_GAME, "--mute", "--frames", "5", "--data-dir", dir.Path().string()};
    options.env = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}};
    std::string error;
    auto child = ChildProcess::Start(options, error);
    ASSERT_TRUE(child) << error;
    EXPECT_EQ(child->Wait(60s), 1) << ErrText(*child);
    EXPECT_TRUE(child->WaitForLine(ChildProcess::Stream::Err, "hamster-mine: no display", 0ms))
        << ErrText(*child);

    // Headless needs no display at all.
    options.args = {HM_GAME, "--headless", "--frames", "5", "--data-dir", dir.Path().string()};
    EXPECT_EQ(RunToEnd(options), 0);
}

}  // namespace
}  // namespace e2e
