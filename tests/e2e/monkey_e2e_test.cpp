// The monkey: a seeded random player on the real program for 200,000 frames (a little under an
// hour of play), from the start-up screen through every scene, starting from a player who has
// just won the first minigame and has gems to take to the plant. Taps, presses and releases go
// to the buttons of "ui", the hit areas of "objects" and random points. Throughout:
//   - the seven amounts stay within 0 … 1e16, the spent seeds are never negative and no owned
//     count goes below zero (checked after every action);
//   - the two tutorial counters move only as their tables allow;
//   - at every save (each scene change, and the room's own map saves) no furniture piece has
//     appeared or vanished: for every item, the pieces on the saved floor plus the owned count
//     stay the same, but for the one piece a purchase adds (and the new room's first layout);
//   - the game's resident memory grows by no more than 5 MB between the end of the first
//     50,000 frames and the end of the run.
// Under AddressSanitizer the run is a fifth as long, and the memory is not compared (the
// sanitizer's quarantine holds freed memory back on purpose; its leak check at exit covers
// what this comparison looks for).

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game_process.h"
#include "random_player.h"
#include "tutorial_moves.h"

namespace e2e {
namespace {

constexpr uint64_t Seed = 777;
constexpr int64_t Frames = kSanitized ? 40'000 : 200'000;
constexpr int64_t MemoryWindow = kSanitized ? 10'000 : 50'000;
constexpr long MemoryGrowthLimitKb = 5 * 1024;
constexpr double MaxAmount = 1e16;

class MonkeyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(data.Path().empty());
        std::string error;
        ASSERT_TRUE(WriteSave(data.Path(),
                              {{"tutorial", int64_t{9}},
                               {"level", int64_t{1}},
                               {"upgrade", int64_t{1}},
                               {"amethyst", std::string("5000")},
                               {"topaz", std::string("100")},
                               {"seeds", std::string("0")}},
                              error))
            << error;
        GameOptions options;
        options.dataDir = data.Path();
        options.seed = Seed;
        game = GameProcess::Start(options, error);
        ASSERT_NE(game, nullptr) << error;
    }

    // The amounts and counts of a state record; empty when all is well.
    static std::string AmountFaults(const Json& state) {
        std::string faults;
        for (const char* key :
             {"seeds", "amethyst", "topaz", "emerald", "sapphire", "ruby", "diamond"}) {
            const Json& v = state[key];
            if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= MaxAmount))
                faults += std::string(" ") + key + "=" + v.dump();
        }
        const Json& spent = state["accumulationSeed"];
        if (!spent.is_number() || !(spent.get<double>() >= 0) ||
            !std::isfinite(spent.get<double>())) {
            faults += " accumulationSeed=" + spent.dump();
        }
        for (size_t i = 0; i < state["furnitureNum"].size(); ++i) {
            if (state["furnitureNum"][i].get<int64_t>() < 0)
                faults +=
                    " furnitureNum" + std::to_string(i) + "=" + state["furnitureNum"][i].dump();
        }
        return faults;
    }

    ScratchDir data{"hm-e2e-monkey"};
    std::unique_ptr<GameProcess> game;
};

TEST_F(MonkeyTest, RandomPlayOverEverySceneKeepsTheStateSoundAndTheMemoryFlat) {
    RandomPlayer player(*game, Seed);
    ASSERT_TRUE(player.Pause(1));  // the start-up screen
    const auto started = std::chrono::steady_clock::now();

    Json last;  // the last state record seen (scenes without one leave it as it was)
    std::string lastScene = "StartUp";
    std::vector<int64_t> totals;  // furniture totals at the last save; empty: not yet known
    bool rebase = true;
    bool mapWasStored = false;
    int saves = 0, furnitureChecks = 0, actions = 0;
    long residentAfterFirstWindow = 0, residentAtEnd = 0;

    while (game->Frame() < Frames) {
        ASSERT_TRUE(player.Act()) << "the game stopped answering at frame " << game->Frame() << "\n"
                                  << game->ErrText();
        ++actions;
        const Json state = game->State();
        const std::string scene = game->Scene();
        const std::vector<std::string> log = game->TakeLog();

        if (!state.is_null()) {
            const std::string faults = AmountFaults(state);
            ASSERT_TRUE(faults.empty())
                << "frame " << game->Frame() << " in " << scene << ":" << faults;
            if (!last.is_null()) {
                const int from = last["tutorial"], to = state["tutorial"];
                ASSERT_TRUE(MainTutorialMoves().Reachable(from, to, 4))
                    << "tutorial " << from << " → " << to << " at frame " << game->Frame() << " in "
                    << scene;
                const int roomFrom = last["tutorialRoom"], roomTo = state["tutorialRoom"];
                ASSERT_TRUE(RoomTutorialMoves().Reachable(roomFrom, roomTo, 4))
                    << "tutorialRoom " << roomFrom << " → " << roomTo << " at frame "
                    << game->Frame() << " in " << scene;
            }
        }

        const bool saved = Contains(log, "Saved!");  // "Saved!" and "RoomData Saved!"
        if (saved && !state.is_null()) {
            saves += CountLines(log, "Saved!");
            std::string error;
            const auto file = ReadSave(SaveFile(data.Path()), error);
            ASSERT_TRUE(file) << error;
            // The room lays out a new player's furniture once, the first time it is stored; that
            // is no purchase, so the count starts from there.
            bool mapStored = false;
            for (const auto& entry : *file)
                mapStored = mapStored || entry.first.rfind("furture", 0) == 0;
            const bool firstRoom = mapStored && !mapWasStored;
            mapWasStored = mapStored;
            const std::vector<int64_t> now = FurnitureTotals(
                FloorPiecesByItem(*file), state["furnitureNum"].get<std::vector<int64_t>>());
            if (!rebase && !firstRoom) {
                std::vector<int64_t> expected = totals;
                const int held = state["currentFurniture"];
                if (lastScene == "FurnitureShop" && scene == "MyRoom" && held > 0 &&
                    state["seeds"].get<double>() < last["seeds"].get<double>()) {
                    if (static_cast<size_t>(held) >= expected.size())
                        expected.resize(static_cast<size_t>(held) + 1, 0);
                    ++expected[static_cast<size_t>(held)];  // bought
                }
                expected.resize(std::max(expected.size(), now.size()), 0);
                std::vector<int64_t> seen = now;
                seen.resize(expected.size(), 0);
                ASSERT_EQ(Describe(seen), Describe(expected))
                    << "furniture appeared or vanished by frame " << game->Frame() << " ("
                    << lastScene << " → " << scene << ")";
                ++furnitureChecks;
            }
            totals = now;
            rebase = false;
        }
        if (!state.is_null())
            last = state;
        if (scene != lastScene && !scene.empty())
            lastScene = scene;

        if (residentAfterFirstWindow == 0 && game->Frame() >= MemoryWindow)
            residentAfterFirstWindow = game->ResidentKb().value_or(0);
    }
    residentAtEnd = game->ResidentKb().value_or(0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    const std::set<std::string> everyScene = {"StartUp",       "Title",          "Mine",
                                              "Level",         "Exchange",       "MyRoom",
                                              "FurnitureShop", "FurnitureSelect"};
    std::string missing;
    for (const std::string& s : everyScene) {
        if (!player.ScenesSeen().count(s))
            missing += " " + s;
    }
    EXPECT_TRUE(missing.empty()) << "never reached:" << missing;
    EXPECT_GT(furnitureChecks, 10);

    std::cout << "monkey: " << game->Frame() << " frames, " << actions << " actions, " << saves
              << " saves, " << furnitureChecks << " furniture checks in " << seconds
              << " s; tutorial " << last["tutorial"] << ", tutorialRoom " << last["tutorialRoom"]
              << ", upgrade " << last["upgrade"] << "; VmRSS " << residentAfterFirstWindow
              << " kB after " << MemoryWindow << " frames, " << residentAtEnd << " kB at the end\n";
    if (!kSanitized) {
        ASSERT_GT(residentAfterFirstWindow, 0);
        EXPECT_LE(residentAtEnd - residentAfterFirstWindow, MemoryGrowthLimitKb);
    }
    ASSERT_EQ(game->Quit(), 0) << game->ErrText();
}

}  // namespace
}  // namespace e2e
