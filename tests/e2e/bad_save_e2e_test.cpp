// Bad saves: the game started on a save file that is damaged, foreign or full of impossible
// values. Every one must start, take a minute of random play (3600 frames), quit cleanly and
// leave a sound save behind, with one line in the developer log saying what was repaired or
// set aside: one for each thing repaired (a line that repeats, such as the room's on each visit,
// counts once). What the game
// does in each case is written down in docs/RELIABILITY.md.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "game_process.h"
#include "random_player.h"

namespace e2e {
namespace {

constexpr int Frames = 3600;

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A save of a player well into the game, as a file of several pages: the state entries and
// the room's 400 map cells, journal checkpointed into the file.
SaveEntries AGoodSave() {
    SaveEntries e = {{"tutorial", int64_t{22}},
                     {"tutorialR", int64_t{13}},
                     {"level", int64_t{2}},
                     {"upgrade", int64_t{5}},
                     {"accumuSe", std::string("500")},
                     {"seeds", std::string("1234")},
                     {"amethyst", std::string("9000")},
                     {"topaz", std::string("77")},
                     {"furnitureNum1", int64_t{2}}};
    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < 20; ++c)
            e["furture" + std::to_string(r) + "," + std::to_string(c)] = int64_t{0};
    }
    e["furture2,2"] = int64_t{40};
    e["furture3,3"] = int64_t{21};
    return e;
}

struct BadSave {
    const char* name;
    // Makes the data directory's save.sqlite3 (the directory exists and is empty).
    std::function<void(const fs::path& dataDir)> make;
    const char* scene;    // where the game starts
    const char* logSays;  // what the (first) line of repair says, in part
    bool setAside;        // the file is moved aside and a new game starts
    Json loaded;          // fields of the state record as the game loaded them
    size_t lines = 1;     // lines of repair: one for each thing repaired
};

void PlantEntries(const fs::path& dir, SaveEntries entries) {
    std::string error;
    if (!WriteSave(dir, entries, error))
        ADD_FAILURE() << error;
}

// A good save with some entries replaced.
std::function<void(const fs::path&)> GoodSaveWith(SaveEntries changes) {
    return [changes](const fs::path& dir) {
        SaveEntries e = AGoodSave();
        for (const auto& [key, value] : changes)
            e[key] = value;
        PlantEntries(dir, e);
    };
}

Json ANewGame() {
    return {{"tutorial", 0}, {"tutorialRoom", 0}, {"upgrade", 1}, {"seeds", 0}, {"amethyst", 0}};
}

std::vector<BadSave> Cases() {
    return {
        {"Garbage",
         [](const fs::path& dir) {
             std::mt19937 bytes(7);
             std::string junk(6000, '\0');
             for (char& c : junk)
                 c = static_cast<char>(bytes() & 0xff);
             WriteBytes(SaveFile(dir), junk);
         },
         "StartUp", "is not a readable store", true, ANewGame()},
        {"Truncated",
         [](const fs::path& dir) {
             PlantEntries(dir, AGoodSave());
             const fs::path file = SaveFile(dir);
             fs::resize_file(file, fs::file_size(file) / 2);
         },
         "StartUp", "is not a readable store", true, ANewGame()},
        {"ZeroFilled",
         [](const fs::path& dir) { WriteBytes(SaveFile(dir), std::string(8192, '\0')); }, "StartUp",
         "is not a readable store", true, ANewGame()},
        {"AnotherTableShape",
         [](const fs::path& dir) {
             std::string error;
             if (!ExecSql(SaveFile(dir),
                          "CREATE TABLE entries (key TEXT, value TEXT, changed INTEGER);"
                          "INSERT INTO entries VALUES ('tutorial', '22', 0), ('seeds', '50', 0);",
                          error)) {
                 ADD_FAILURE() << error;
             }
         },
         "StartUp", "another shape", true, ANewGame()},
        {"TextAmount",
         GoodSaveWith({{"amethyst", std::string("lots")}}),
         "StartUp",
         "\"amethyst\" is not a number",
         false,
         {{"amethyst", 0}, {"seeds", 1234}}},
        {"AmountTooLargeForADouble",
         GoodSaveWith({{"seeds", std::string("1e400")}}),
         "StartUp",
         "\"seeds\" is not a number",
         false,
         {{"seeds", 0}, {"amethyst", 9000}}},
        {"NegativeAmount",
         GoodSaveWith({{"topaz", std::string("-5")}}),
         "StartUp",
         "\"topaz\" is negative",
         false,
         {{"topaz", 0}, {"amethyst", 9000}}},
        {"NaNAmount",
         GoodSaveWith({{"seeds", std::string("NaN")}}),
         "StartUp",
         "\"seeds\" is not a number",
         false,
         {{"seeds", 0}, {"topaz", 77}}},
        {"AmountOfTheOtherKind",
         GoodSaveWith({{"amethyst", int64_t{500}}}),
         "StartUp",
         "\"amethyst\" is not text: read as 0",
         false,
         {{"amethyst", 0}, {"seeds", 1234}}},
        {"TutorialOfTheOtherKind",
         GoodSaveWith({{"tutorial", std::string("22")}}),
         "StartUp",
         "\"tutorial\" is not a whole number: read as 0",
         false,
         {{"tutorial", 0}, {"seeds", 1234}}},
        {"TutorialPastItsEnd",
         GoodSaveWith({{"tutorial", int64_t{999}}}),
         "StartUp",
         "\"tutorial\" is out of range (999): read as 22",
         false,
         {{"tutorial", 22}}},
        {"TutorialBelowZero",
         GoodSaveWith({{"tutorial", int64_t{-3}}}),
         "StartUp",
         "\"tutorial\" is out of range (-3): read as 0",
         false,
         {{"tutorial", 0}, {"seeds", 1234}}},
        {"NegativeOwnedCount",
         GoodSaveWith({{"furnitureNum3", int64_t{-1}}}),
         "StartUp",
         "\"furnitureNum3\" is out of range (-1): read as 0",
         false,
         {{"furnitureNum", {0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}}},
        {"FurnitureCellsOfUnknownItems",
         GoodSaveWith({{"furture2,5", int64_t{990}}, {"furture5,5", int64_t{-40}}}),
         "MyRoom",
         "furture2,5 holds 990, no piece of the catalogue",
         false,
         {{"tutorialRoom", 13}, {"seeds", 1234}},
         2},
    };
}

// The lines of the developer log that tell of a repair or a file set aside.
std::set<std::string> RepairLines(const std::vector<std::string>& log) {
    std::set<std::string> lines;
    for (const std::string& line : log) {
        if (line.rfind("save store:", 0) == 0 || line.rfind("save entry", 0) == 0 ||
            line.rfind("MyRoom:", 0) == 0) {
            lines.insert(line);
        }
    }
    return lines;
}

class BadSaveTest : public ::testing::TestWithParam<BadSave> {};

void PrintTo(const BadSave& c, std::ostream* out) {
    *out << c.name;
}

TEST_P(BadSaveTest, StartsPlaysAMinuteAndQuitsWithOneLineAboutTheRepair) {
    const BadSave& c = GetParam();
    ScratchDir data("hm-e2e-badsave");
    ASSERT_FALSE(data.Path().empty());
    c.make(data.Path());
    ASSERT_FALSE(::testing::Test::HasFailure());

    GameOptions options;
    options.dataDir = data.Path();
    options.seed = 99;
    options.scene = c.scene;
    std::string error;
    auto game = GameProcess::Start(options, error);
    ASSERT_NE(game, nullptr) << error;
    // Into a scene with a state record, as a player would come in.
    if (std::string(c.scene) == "StartUp") {
        game->Step(1);
        ASSERT_TRUE(game->TapButton("StartUp.TapStartButton"));
        game->Step(1);
        ASSERT_TRUE(game->TapButton("Titlte.TapStartButton"));
    }
    ASSERT_TRUE(game->Step(2).value("ok", false)) << game->ErrText();
    const Json loaded = game->State();
    ASSERT_FALSE(loaded.is_null());
    for (const auto& [key, value] : c.loaded.items())
        EXPECT_EQ(loaded[key], value) << key;
    if (std::string(c.scene) == "MyRoom") {
        int pieces = 0;
        for (const Json& o : game->Objects())
            pieces += o["handler"] == "FurnitureSubCollider.TapFurniture" ? 1 : 0;
        EXPECT_EQ(pieces, 2) << "the two pieces of the catalogue stand; the others are left out";
    }

    RandomPlayer player(*game, 99);
    while (game->Frame() < Frames)
        ASSERT_TRUE(player.Act()) << "the game stopped answering\n" << game->ErrText();
    game->TakeLog();
    ASSERT_EQ(game->Quit(), 0) << game->ErrText();

    const std::set<std::string> repairs = RepairLines(game->AllLog());
    ASSERT_EQ(repairs.size(), c.lines) << [&] {
        std::string all;
        for (const std::string& l : repairs)
            all += "\n  " + l;
        return all;
    }();
    EXPECT_NE(repairs.begin()->find(c.logSays), std::string::npos) << *repairs.begin();

    // Set aside: the damaged file is kept beside the new one.
    bool aside = false;
    for (const auto& entry : fs::directory_iterator(data.Path()))
        aside = aside || entry.path().filename().string().rfind("save.sqlite3.corrupt-", 0) == 0;
    EXPECT_EQ(aside, c.setAside);

    // The save left behind is sound and holds nothing impossible.
    EXPECT_EQ(IntegrityCheck(SaveFile(data.Path())), "ok");
    const auto saved = ReadSave(SaveFile(data.Path()), error);
    ASSERT_TRUE(saved) << error;
    for (const char* key :
         {"seeds", "amethyst", "topaz", "emerald", "sapphire", "ruby", "diamond"}) {
        const auto amount = AmountEntry(*saved, key);
        ASSERT_TRUE(amount) << key;
        EXPECT_TRUE(*amount >= 0 && *amount <= 1e16) << key << " = " << *amount;
    }
    const auto tutorial = IntEntry(*saved, "tutorial"), room = IntEntry(*saved, "tutorialR");
    ASSERT_TRUE(tutorial && room);
    EXPECT_TRUE(*tutorial >= 0 && *tutorial <= 22) << *tutorial;
    EXPECT_TRUE(*room >= 0 && *room <= 13) << *room;
    for (int64_t n : OwnedByItem(*saved))
        EXPECT_GE(n, 0);
}

INSTANTIATE_TEST_SUITE_P(Saves, BadSaveTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
