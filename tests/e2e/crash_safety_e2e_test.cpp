// Crash safety: the game played by a seeded random player and killed with SIGKILL at a random
// frame, a hundred times over on the same save, each life starting where the last one was
// killed. The game saves at scene changes (and the room its map when it changes) and at quit;
// a kill loses only what was not saved yet. After every kill:
//   - the save file (a copy taken beside it, so that the game itself rolls its journal forward
//     at the restart) passes PRAGMA integrity_check;
//   - the restarted game opens it without moving it aside or repairing an entry;
//   - the state entries are exactly those of the last "Saved!" the log showed before the kill,
//     and the restarted state record shows them;
//   - no furniture piece has appeared or vanished since that save: for every item, the pieces on
//     the saved floor plus the owned count are what they were then.
// The kills fall between frames; a kill in the middle of a commit is SQLite's business (WAL
// journal, synchronous=FULL), which the integrity check and the restarts would show all the same.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game_process.h"
#include "random_player.h"

namespace e2e {
namespace {

constexpr uint64_t Seed = 4242;
constexpr int Trials = 100;
// Frames a life lasts before its kill: up to 15 s of play, a few scene changes on average.
constexpr int MaxLifeFrames = kSanitized ? 400 : 900;

const char* const StateKeys[] = {"score",     "level", "upgrade",  "accumuSe", "tutorial",
                                 "tutorialR", "seeds", "amethyst", "topaz",    "emerald",
                                 "sapphire",  "ruby",  "diamond"};

// The state record's entries of a save (the room's map left out).
SaveEntries StateEntries(const SaveEntries& all) {
    SaveEntries state;
    for (const auto& [key, value] : all) {
        bool mine = key.rfind("furnitureNum", 0) == 0;
        for (const char* k : StateKeys)
            mine = mine || key == k;
        if (mine)
            state[key] = value;
    }
    return state;
}

std::string DescribeEntries(const SaveEntries& entries) {
    std::string s;
    for (const auto& [key, value] : entries) {
        s += " " + key + "=";
        s += std::holds_alternative<int64_t>(value) ? std::to_string(std::get<int64_t>(value))
                                                    : "\"" + std::get<std::string>(value) + "\"";
    }
    return s;
}

std::vector<int64_t> Totals(const SaveEntries& save) {
    return FurnitureTotals(FloorPiecesByItem(save), OwnedByItem(save));
}

// A kill leaves the file and its journal; the copy is what a reader would find.
std::string IntegrityOfACopy(const fs::path& dataDir, const fs::path& copyDir) {
    fs::remove_all(copyDir);
    fs::create_directories(copyDir);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path from = dataDir / (std::string("save.sqlite3") + suffix);
        if (fs::exists(from))
            fs::copy_file(from, copyDir / from.filename());
    }
    return IntegrityCheck(copyDir / "save.sqlite3");
}

TEST(CrashSafetyTest, AHundredKillsAtRandomFramesKeepEverythingThatWasSaved) {
    ScratchDir data("hm-e2e-crash");
    ScratchDir copies("hm-e2e-crash-copy");
    ASSERT_FALSE(data.Path().empty());
    // A player on the way to the plant with gems and seeds, so that the lives reach the
    // exchange, the upgrades, the shop and the room.
    std::string error;
    ASSERT_TRUE(WriteSave(data.Path(),
                          {{"tutorial", int64_t{9}},
                           {"level", int64_t{1}},
                           {"upgrade", int64_t{1}},
                           {"amethyst", std::string("8000")},
                           {"topaz", std::string("100")},
                           {"seeds", std::string("300")}},
                          error))
        << error;
    std::optional<SaveEntries> lastSave = ReadSave(SaveFile(data.Path()), error);
    ASSERT_TRUE(lastSave) << error;

    std::mt19937_64 lives(Seed);
    int savesSeen = 0, killedAfterASave = 0, roomSaves = 0;
    int64_t framesPlayed = 0;
    std::set<std::string> scenes;
    for (int trial = 0; trial < Trials; ++trial) {
        SCOPED_TRACE("life " + std::to_string(trial));
        GameOptions options;
        options.dataDir = data.Path();
        options.seed = Seed + static_cast<uint64_t>(trial);
        options.scene = "Mine";
        auto game = GameProcess::Start(options, error);
        ASSERT_NE(game, nullptr) << error;

        // The restart: the file as the kill left it, read beside the running game.
        ASSERT_TRUE(game->Step(1).value("ok", false)) << game->ErrText();
        const auto file = ReadSave(SaveFile(data.Path()), error);
        ASSERT_TRUE(file) << error;
        for (const std::string& line : game->TakeLog()) {
            EXPECT_EQ(line.find("save store:"), std::string::npos) << line;
            EXPECT_EQ(line.find("save entry"), std::string::npos) << line;
        }
        ASSERT_EQ(DescribeEntries(StateEntries(*file)), DescribeEntries(StateEntries(*lastSave)))
            << "the state entries are not those of the last save";
        if (IntEntry(*lastSave, "tutorialR").value_or(0) > 1) {
            // (A room opened with the room tutorial not begun lays out a new player's pieces.)
            ASSERT_EQ(Describe(Totals(*file)), Describe(Totals(*lastSave)))
                << "furniture appeared or vanished since the last save";
        }
        const Json state = game->State();
        ASSERT_FALSE(state.is_null());
        EXPECT_EQ(state["tutorial"], IntEntry(*file, "tutorial").value_or(0));
        EXPECT_EQ(state["tutorialRoom"], IntEntry(*file, "tutorialR").value_or(0));
        EXPECT_EQ(state["upgrade"], IntEntry(*file, "upgrade").value_or(1));
        EXPECT_EQ(state["seeds"].get<double>(), AmountEntry(*file, "seeds").value_or(0));
        EXPECT_EQ(state["amethyst"].get<double>(), AmountEntry(*file, "amethyst").value_or(0));
        std::vector<int64_t> owned = OwnedByItem(*file);  // none yet: a new player's
        owned.resize(state["furnitureNum"].size(), 0);
        EXPECT_EQ(Describe(state["furnitureNum"].get<std::vector<int64_t>>()), Describe(owned));

        // A life of random play up to its kill.
        RandomPlayer player(*game, options.seed);
        const int64_t killAt = game->Frame() + 1 +
                               static_cast<int64_t>(lives() % static_cast<uint64_t>(MaxLifeFrames));
        std::string lastScene = game->Scene();
        Json last = state;
        bool savedThisLife = false;
        while (game->Frame() < killAt) {
            ASSERT_TRUE(player.Act()) << game->ErrText();
            const std::vector<std::string> log = game->TakeLog();
            const Json now = game->State();
            if (Contains(log, "RoomData Saved!"))
                ++roomSaves;
            if (CountLines(log, "Saved!") > 0 && !now.is_null()) {
                ++savesSeen;
                savedThisLife = true;
                const auto saved = ReadSave(SaveFile(data.Path()), error);
                ASSERT_TRUE(saved) << error;
                // Between two saves only a purchase adds a piece.
                if (IntEntry(*saved, "tutorialR").value_or(0) > 1 &&
                    IntEntry(*lastSave, "tutorialR").value_or(0) > 1) {
                    std::vector<int64_t> expected = Totals(*lastSave);
                    const int held = now["currentFurniture"];
                    if (lastScene == "FurnitureShop" && game->Scene() == "MyRoom" && held > 0 &&
                        AmountEntry(*saved, "seeds") < AmountEntry(*lastSave, "seeds")) {
                        expected.resize(std::max(expected.size(), static_cast<size_t>(held) + 1));
                        ++expected[static_cast<size_t>(held)];
                    }
                    std::vector<int64_t> seen = Totals(*saved);
                    expected.resize(std::max(expected.size(), seen.size()), 0);
                    seen.resize(expected.size(), 0);
                    ASSERT_EQ(Describe(seen), Describe(expected))
                        << "furniture appeared or vanished between two saves (" << lastScene
                        << " → " << game->Scene() << ")";
                }
                lastSave = saved;
            }
            if (!now.is_null())
                last = now;
            lastScene = game->Scene();
        }
        framesPlayed += game->Frame();
        scenes.insert(player.ScenesSeen().begin(), player.ScenesSeen().end());
        killedAfterASave += savedThisLife ? 1 : 0;

        ASSERT_EQ(game->Kill(), 128 + SIGKILL);
        const std::string integrity = IntegrityOfACopy(data.Path(), copies.Path());
        ASSERT_EQ(integrity, "ok") << "after the kill at frame " << killAt;
    }

    std::cout << "crash safety: " << Trials << " kills after " << framesPlayed
              << " frames of play; " << savesSeen << " saves, " << roomSaves << " room map saves, "
              << killedAfterASave << " lives saved before their kill; "
              << "scenes:";
    for (const std::string& s : scenes)
        std::cout << " " << s;
    std::cout << "\n";
    EXPECT_GE(killedAfterASave, Trials / 2) << "most lives save something before they die";
}

// The room, killed right after each way a piece can change hands: the moment a change is on
// screen, a kill must find it either whole in the save or not there at all.
struct RoomChange {
    const char* name;
    const char* scene;  // where the life starts
    // Does the change through the protocol; false when a control was missing.
    bool (*act)(GameProcess& game);
    int itemBought;  // the item a purchase adds, or 0
};

double CellCentre(GameProcess& game, int x, int y, const char* axis) {
    const Json c = game.Do("cell " + std::to_string(x) + " " + std::to_string(y));
    return c.value(axis, 0.0);
}

bool TapCell(GameProcess& game, int x, int y) {
    return game.TapAt(CellCentre(game, x, y, "x"), CellCentre(game, x, y, "y")).value("ok", false);
}

// The piece picked from the owned list, put on cell (x, y) of the room and confirmed.
bool PutPickedPieceOn(GameProcess& game, int x, int y) {
    game.Step(2);  // the list drops the tiles of pieces not owned
    if (!game.TapButton("FurnitureNode.TapThisNode") || game.Scene() != "MyRoom")
        return false;
    game.Step(2);
    return TapCell(game, x, y) && game.Step(1).value("ok", false) &&
           game.TapButton("MyRoom.TapDoneSetFurnitureButton");
}

// The piece picked from the owned list and confirmed on the empty cell (-4, -4).
bool PlaceOwnedPiece(GameProcess& game) {
    return PutPickedPieceOn(game, -4, -4);
}

// The picked piece put in place of the one standing on (-2, -2), and confirmed.
bool ReplaceStandingPiece(GameProcess& game) {
    return PutPickedPieceOn(game, -2, -2);
}

// The piece on (-2, -2) erased with the room's eraser.
bool ErasePiece(GameProcess& game) {
    game.Step(2);
    return game.TapButton("MyRoom.TapEraserButton") && TapCell(game, -2, -2) &&
           game.Step(1).value("ok", false);
}

// The cheapest piece bought in the shop ("5タネ" on its tile).
bool BuyPiece(GameProcess& game) {
    game.Step(2);
    return game.TapUi("text", "5タネ") && game.TapButton("FurnitureShop.TapYesButton") &&
           game.Scene() == "MyRoom";
}

void PrintTo(const RoomChange& change, std::ostream* out) {
    *out << change.name;
}

class RoomKillTest : public ::testing::TestWithParam<RoomChange> {};

TEST_P(RoomKillTest, AKillRightAfterTheChangeKeepsEveryPiece) {
    const RoomChange& change = GetParam();
    ScratchDir data("hm-e2e-roomkill");
    ASSERT_FALSE(data.Path().empty());
    // Both tutorials done, one stool in hand, a plant standing on (-2, -2), the rest bare.
    std::string error;
    ASSERT_TRUE(WriteSave(data.Path(),
                          {{"tutorial", int64_t{22}},
                           {"tutorialR", int64_t{13}},
                           {"level", int64_t{1}},
                           {"upgrade", int64_t{1}},
                           {"seeds", std::string("100")},
                           {"furnitureNum1", int64_t{1}},
                           {"furture2,2", int64_t{20}}},
                          error))
        << error;
    const auto before = ReadSave(SaveFile(data.Path()), error);
    ASSERT_TRUE(before) << error;
    std::vector<int64_t> expected = Totals(*before);
    expected.resize(16, 0);
    if (change.itemBought > 0)
        ++expected[static_cast<size_t>(change.itemBought)];

    GameOptions options;
    options.dataDir = data.Path();
    options.scene = change.scene;
    auto game = GameProcess::Start(options, error);
    ASSERT_NE(game, nullptr) << error;
    ASSERT_TRUE(change.act(*game)) << change.name << "\n" << game->ErrText();
    ASSERT_EQ(game->Kill(), 128 + SIGKILL);

    options.scene = "MyRoom";
    auto restarted = GameProcess::Start(options, error);
    ASSERT_NE(restarted, nullptr) << error;
    ASSERT_TRUE(restarted->Step(2).value("ok", false));
    const auto after = ReadSave(SaveFile(data.Path()), error);
    ASSERT_TRUE(after) << error;
    std::vector<int64_t> seen = Totals(*after);
    seen.resize(16, 0);
    EXPECT_EQ(Describe(seen), Describe(expected))
        << change.name << ": pieces of each item in the room and in hand";
    ASSERT_EQ(restarted->Quit(), 0);
    EXPECT_EQ(IntegrityCheck(SaveFile(data.Path())), "ok");
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RoomKillTest,
    ::testing::Values(RoomChange{"PlacingAnOwnedPiece", "FurnitureSelect", PlaceOwnedPiece, 0},
                      RoomChange{"ReplacingAStandingPiece", "FurnitureSelect", ReplaceStandingPiece,
                                 0},
                      RoomChange{"ErasingAPiece", "MyRoom", ErasePiece, 0},
                      RoomChange{"BuyingAPiece", "FurnitureShop", BuyPiece, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
