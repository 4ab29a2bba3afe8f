// The state record: derived values, the per-frame cap, saving and loading through the real save
// file, the carry from scene to scene, pause/resume/quit saves and the reset.

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <limits>
#include <map>

#include "game/game_test_kit.h"
#include "platform/number_text.h"
#include "scenes/scene_kit.h"
#include "state/readable_number.h"
#include "state/save_notice.h"

namespace game::test {
namespace {

// Remembers the order of the writes that reach the real store.
class OrderedStore : public engine::KeyValueStore {
  public:
    // Keeps a reference, so the wrapped store must outlive this object.
    explicit OrderedStore(engine::KeyValueStore& inner) : inner_(inner) {}
    int GetInt(std::string_view k, int f) const override { return inner_.GetInt(k, f); }
    std::string GetString(std::string_view k, std::string_view f) const override {
        return inner_.GetString(k, f);
    }
    bool HasKey(std::string_view k) const override { return inner_.HasKey(k); }
    void SetInt(std::string_view k, int v) override {
        // The key is noted and the write still goes through, so a test can check both the order of
        // the writes and the resulting file.
        keys.emplace_back(k);
        inner_.SetInt(k, v);
    }
    void SetString(std::string_view k, std::string_view v) override {
        keys.emplace_back(k);
        inner_.SetString(k, v);
    }
    void DeleteAll() override { inner_.DeleteAll(); }
    bool Flush() override { return inner_.Flush(); }
    std::vector<std::string> keys;

  private:
    engine::KeyValueStore& inner_;
};

// A store whose writes fail while `failing` is set, as on a full disk or in a read-only folder.
class FailingStore : public engine::KeyValueStore {
  public:
    explicit FailingStore(engine::KeyValueStore& inner) : inner_(inner) {}
    int GetInt(std::string_view k, int f) const override { return inner_.GetInt(k, f); }
    std::string GetString(std::string_view k, std::string_view f) const override {
        return inner_.GetString(k, f);
    }
    bool HasKey(std::string_view k) const override { return inner_.HasKey(k); }
    void SetInt(std::string_view k, int v) override { inner_.SetInt(k, v); }
    void SetString(std::string_view k, std::string_view v) override { inner_.SetString(k, v); }
    void DeleteAll() override { inner_.DeleteAll(); }
    // While failing, the inner Flush is not even called. The setters above still pass values on,
    // so only Flush and CanSave show the failure.
    bool Flush() override { return !failing && inner_.Flush(); }
    bool CanSave() const override { return !failing; }
    bool failing = false;

  private:
    engine::KeyValueStore& inner_;
};

// What the save file holds, read with SQLite itself: key -> value as text, and its type.
struct FileEntry {
    std::string text;
    // SQLITE_INTEGER or SQLITE_TEXT; ReadSaveFile reports every type other than integer as text.
    int type;
};
// Uses a connection of its own, so it sees what has been committed to the file and not values the
// store still keeps in memory. Opening read-only also means a missing file fails the expectation
// instead of being created empty.
std::map<std::string, FileEntry> ReadSaveFile(const std::filesystem::path& dir) {
    std::map<std::string, FileEntry> out;
    sqlite3* db = nullptr;
    const std::string file = (dir / "save.sqlite3").string();
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // typeof is a column of its own because reading value as text would hide whether it was stored
    // as an integer.
    sqlite3_prepare_v2(db, "SELECT key, value, typeof(value) FROM entries", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Copied into a string at once: SQLite's pointer is valid only until the next step or
        // finalize.
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const std::string text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        out[key] = {text, type == "integer" ? SQLITE_INTEGER : SQLITE_TEXT};
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

class GameDataTest : public GameTest {
  protected:
    // The three rows of this catalogue are why the tests below expect three owned counts and the
    // keys furnitureNum0 to furnitureNum2.
    GameDataTest() : GameTest({TestData("catalogue3")}) {
        auto build = [](engine::Scene& s) {
            AddGameData(s);
            AddSoundCtrl(s);
        };
        // Two scenes with the same content, so that going from A to B carries the record from one
        // scene to another. NoRecord is the scene where no record waits on the other side.
        Engine().RegisterScene("A", build);
        Engine().RegisterScene("B", build);
        Engine().RegisterScene("NoRecord", [](engine::Scene&) {});
    }
};

TEST_F(GameDataTest, FreshStoreIsANewGame) {
    StartScene("A");
    GameData& d = Data();
    EXPECT_TRUE(d.loaded);
    EXPECT_EQ(d.level, 1);
    EXPECT_EQ(d.upgrade, 1);
    EXPECT_EQ(d.tutorial, 0);
    EXPECT_EQ(d.tutorialRoom, 0);
    for (double amount : {d.seeds, d.amethyst, d.topaz, d.emerald, d.sapphire, d.ruby, d.diamond}) {
        EXPECT_EQ(amount, 0);
    }
    // The price and the yields are not stored values: these are the results derived for upgrade 1
    // with nothing spent.
    EXPECT_EQ(d.requiredSeed, 20);
    EXPECT_EQ(d.increaseAmethyst, 2);
    EXPECT_EQ(d.increaseTopaz + d.increaseEmerald + d.increaseSapphire + d.increaseRuby, 0);
    EXPECT_EQ(d.furnitureNum, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(d.Key_FurnitureNum,
              (std::vector<std::string>{"furnitureNum0", "furnitureNum1", "furnitureNum2"}));
    EXPECT_EQ(*d.hamsterPos, (GameData::HamsterPos{0, -170}));
}

TEST_F(GameDataTest, DerivedValuesAtEveryUpgrade) {
    StartScene("A");
    GameData& d = Data();
    struct Row {
        int upgrade;
        double am, tp, em, sp, rb;
    };
    // Amethyst is 2 to the power of the upgrade: 4 gives 16, 16 gives 65536. The other rows sit
    // where a further gem is already yielded, such as topaz 1 at upgrade 4 and ruby 1 at 16, with
    // 15 showing ruby still at 0.
    const Row telling[] = {
        {1, 2, 0, 0, 0, 0},        {4, 16, 1, 0, 0, 0},           {8, 256, 20, 1, 0, 0},
        {12, 4096, 410, 32, 1, 0}, {15, 32768, 3913, 433, 27, 0}, {16, 65536, 8300, 1031, 81, 1}};
    for (const Row& r : telling) {
        d.upgrade = r.upgrade;
        d.DeriveYields();
        EXPECT_EQ(d.increaseAmethyst, r.am) << "upgrade " << r.upgrade;
        EXPECT_EQ(d.increaseTopaz, r.tp) << "upgrade " << r.upgrade;
        EXPECT_EQ(d.increaseEmerald, r.em) << "upgrade " << r.upgrade;
        EXPECT_EQ(d.increaseSapphire, r.sp) << "upgrade " << r.upgrade;
        EXPECT_EQ(d.increaseRuby, r.rb) << "upgrade " << r.upgrade;
        EXPECT_EQ(d.increaseDiamond, 0);
    }
    // Paying exactly the price at each step from a new game.
    const double prices[] = {20,    64,    161,   374,    843,    1874,    4143,   9135,
                             20117, 44277, 97430, 214366, 471625, 1037595, 2282729};
    // The price depends on the upgrade and on everything spent before it, so the total starts at 0
    // and grows only after each price is checked. Upgrade 1 costs 20, upgrade 2 costs 64, and
    // upgrade 3 is then priced with 84 spent, giving 161.
    d.accumulationSeed = 0;
    for (int u = 1; u <= 15; ++u) {
        d.upgrade = u;
        d.DeriveRequiredSeed();
        EXPECT_EQ(d.requiredSeed, prices[u - 1]) << "upgrade " << u;
        d.accumulationSeed += d.requiredSeed;
    }
    d.upgrade = 17;
    d.DeriveYields();
    EXPECT_TRUE(std::isfinite(d.increaseRuby));
    // The same state as the third turn of the loop, 20 + 64 = 84 spent, set directly to pin down
    // the rounding.
    d.accumulationSeed = 84;
    d.upgrade = 3;
    d.DeriveRequiredSeed();
    EXPECT_EQ(d.requiredSeed, 161);  // 160.8000004 rounded
}

TEST_F(GameDataTest, AmountsAreCappedEachFrameButNotTheSpentSeeds) {
    StartScene("A");
    GameData& d = Data();
    // Above the cap of 1e16, so one frame must bring all seven down to it.
    d.seeds = d.amethyst = d.topaz = d.emerald = d.sapphire = d.ruby = d.diamond = 1.5e16;
    d.accumulationSeed = 2e16;
    Step();
    for (double amount : {d.seeds, d.amethyst, d.topaz, d.emerald, d.sapphire, d.ruby, d.diamond}) {
        EXPECT_EQ(amount, 1e16);
    }
    EXPECT_EQ(d.accumulationSeed, 2e16);
    // The test never derives the price itself, so the frame must have done it. The price was 20 at
    // the start, and a result above 2e16 shows that the uncapped total went into it.
    EXPECT_GT(d.requiredSeed, 2e16);
}

TEST_F(GameDataTest, SaveWritesEveryKeyInOrderInItsTextForm) {
    StartScene("A");
    GameData& d = Data();
    // The amounts cover the different text forms: a fraction, a plain whole number, a round 1e16
    // that turns into exponent form, and a value with 15 significant digits that must keep all of
    // them.
    d.seeds = 12.5;
    d.amethyst = 655360;
    d.topaz = 1e16;
    d.emerald = 1.23456789012346e15;
    d.accumulationSeed = 20;
    d.upgrade = 2;
    d.tutorialRoom = 4;
    d.furnitureNum = {0, 3, 1};
    OrderedStore ordered(*store);
    // The wrapper stands between the record and the real store, so the order can be checked here
    // and the file on disk further down.
    runner->UseStore(ordered);
    NewLog();
    d.Save();
    EXPECT_EQ(ordered.keys, (std::vector<std::string>{
                                "score", "level", "upgrade", "accumuSe", "tutorial", "tutorialR",
                                "seeds", "amethyst", "topaz", "emerald", "sapphire", "ruby",
                                "diamond", "furnitureNum0", "furnitureNum1", "furnitureNum2"}));
    EXPECT_EQ(NewLog(), (std::vector<std::string>{"Saved!"}));

    // No Flush comes before this read, so Save itself must have brought the values to disk.
    const auto file = ReadSaveFile(dataDir.Path());
    // Thirteen fixed keys plus one for each of the three catalogue rows.
    ASSERT_EQ(file.size(), 16u) << "the save must hold these keys and no other";
    EXPECT_EQ(file.at("seeds").text, "12.5");
    EXPECT_EQ(file.at("amethyst").text, "655360");
    EXPECT_EQ(file.at("topaz").text, "1E+16");
    EXPECT_EQ(file.at("emerald").text, "1.23456789012346E+15");
    EXPECT_EQ(file.at("accumuSe").text, "20");
    EXPECT_EQ(file.at("ruby").text, "0");
    // Amounts are stored as text and counters as integers. A change of type would matter on
    // loading, where an entry of the wrong kind reads as missing.
    EXPECT_EQ(file.at("seeds").type, SQLITE_TEXT);
    EXPECT_EQ(file.at("upgrade").type, SQLITE_INTEGER);
    EXPECT_EQ(file.at("upgrade").text, "2");
    EXPECT_EQ(file.at("tutorialR").text, "4");
    EXPECT_EQ(file.at("furnitureNum1").text, "3");
}

TEST_F(GameDataTest, ARestartReadsBackWhatWasSaved) {
    StartScene("A");
    Data().seeds = 1234.5;
    Data().diamond = 7;
    Data().tutorial = 9;
    Data().furnitureNum = {0, 2, 5};
    // Nothing calls Save here, so the values can reach the file only through the save made on
    // quitting.
    Engine().NotifyQuit();

    // A new run: new runner and store on the same data directory.
    runner = std::make_unique<engine::HeadlessRunner>([&] {
        engine::HeadlessRunner::Options o;
        o.random = &random;
        // The test catalogue goes ahead of the default roots, as the saved counts belong to its
        // three rows.
        o.resourceRoots.insert(o.resourceRoots.begin(), TestData("catalogue3"));
        return o;
    }());
    OpenStore();
    // Scenes are registered with a runner, so those from the fixture's constructor went away with
    // the old one.
    Engine().RegisterScene("A", [](engine::Scene& s) { AddGameData(s); });
    StartScene("A");
    EXPECT_EQ(Data().seeds, 1234.5);
    EXPECT_EQ(Data().diamond, 7);
    EXPECT_EQ(Data().tutorial, 9);
    EXPECT_EQ(Data().furnitureNum, (std::vector<int32_t>{0, 2, 5}));
}

TEST_F(GameDataTest, CarryRoundsAmountsAfterSavingThemUnrounded) {
    StartScene("A");
    GameData& before = Data();
    // Halves round to the even neighbour: 12.5 becomes 12 and 13.5 becomes 14. Rounding halves up
    // would give 13 for the first, so the pair tells the two rules apart.
    before.seeds = 12.5;
    before.amethyst = 13.5;
    before.accumulationSeed = 2.5;
    before.tutorial = 5;
    before.currentFurniture = 2;
    before.furnitureNum = {0, 1, 4};
    before.clickCount = 77;
    (*before.hamsterPos)[0] = -40;
    // Copies the pointer, not the position, so that the check after the scene change can compare
    // identity.
    const auto sharedPos = before.hamsterPos;
    NewLog();
    GoTo("B");
    // Fetched again, because the record of the new scene is a different object from before.
    GameData& after = Data();
    EXPECT_EQ(after.clickCount, 77) << "else the second scene change stores 0 under \"score\"";
    EXPECT_EQ(after.seeds, 12);
    EXPECT_EQ(after.amethyst, 14);
    EXPECT_EQ(after.accumulationSeed, 2.5) << "spent seeds are carried unchanged";
    EXPECT_EQ(after.tutorial, 5);
    EXPECT_EQ(after.currentFurniture, 2);
    EXPECT_EQ(after.furnitureNum, (std::vector<int32_t>{0, 1, 4}));
    EXPECT_EQ(after.hamsterPos, sharedPos) << "one hamster position array serves the whole run";
    EXPECT_EQ(NewLog(), (std::vector<std::string>{"Saved!"})) << "one save per scene load";
    const auto file = ReadSaveFile(dataDir.Path());
    // The file has 12.5 while the new record has 12: saving must come before rounding, or the
    // fraction would be lost on disk too.
    EXPECT_EQ(file.at("seeds").text, "12.5");
    EXPECT_EQ(file.at("amethyst").text, "13.5");
}

TEST_F(GameDataTest, PauseAndResumeSaveOnceEachAndAnUnloadedRecordNever) {
    StartScene("A");
    NewLog();
    Engine().NotifyPause(true);
    Engine().NotifyPause(false);
    EXPECT_EQ(Log().Count("Saved!"), 2);
    // Cleared by hand to stand for a record that never finished loading. Saving it would overwrite
    // a good save with blank values.
    Data().loaded = false;
    NewLog();
    Engine().NotifyPause(true);
    Engine().NotifyQuit();
    EXPECT_TRUE(NewLog().empty());
}

TEST_F(GameDataTest, ResetBringsBackANewGameAndTheNextSaveWritesIt) {
    StartScene("A");
    GameData& d = Data();
    // Each field gets a value other than its new-game one, so a field the reset forgets shows up
    // below.
    d.seeds = 500;
    d.level = 5;
    d.upgrade = 16;
    d.tutorial = 22;
    d.tutorialRoom = 13;
    d.accumulationSeed = 999;
    d.currentFurniture = -1;
    d.furnitureNum = {0, 4, 4};
    d.Save();
    // Emptying the store and resetting the record are separate steps. The record's reset writes
    // nothing, which the empty file after both calls proves.
    store->DeleteAll();
    d.GameDataDelete();
    EXPECT_TRUE(ReadSaveFile(dataDir.Path()).empty()) << "the store is empty until the next save";
    EXPECT_EQ(d.level, 1);
    EXPECT_EQ(d.upgrade, 1);
    EXPECT_EQ(d.tutorial, 0);
    EXPECT_EQ(d.tutorialRoom, 0);
    EXPECT_EQ(d.currentFurniture, 0);
    EXPECT_EQ(d.seeds + d.accumulationSeed, 0);
    EXPECT_EQ(d.furnitureNum, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(*d.hamsterPos, (GameData::HamsterPos{0, -170}));
    // Must stay true, since pause and quit do not save a record that is not loaded.
    EXPECT_TRUE(d.loaded);
    d.Save();
    const auto file = ReadSaveFile(dataDir.Path());
    EXPECT_EQ(file.at("level").text, "1");
    EXPECT_EQ(file.at("upgrade").text, "1");
    // After the save the keys are back with a zero written out, rather than absent.
    EXPECT_EQ(file.at("seeds").text, "0");
    EXPECT_EQ(file.at("accumuSe").text, "0");
}

// A damaged save must never stop the game from starting: each bad entry reads as a new game's
// value, with one log line saying so.
TEST_F(GameDataTest, DamagedEntriesLoadAsDefaultsWithOneLineEach) {
    struct Case {
        const char* key;
        const char* text;  // stored as a string
        double expected;
    };
    // 1e400 is too large for a double and reads as 0, as do a negative amount and an empty text.
    // Spaces around the number and a thousands comma are accepted, so emerald loads as 1234.5.
    const Case cases[] = {
        {"seeds", "abc", 0}, {"amethyst", "NaN", 0},           {"topaz", "1e400", 0},
        {"ruby", "-5", 0},   {"emerald", " 1,234.5 ", 1234.5}, {"sapphire", "", 0}};
    for (const Case& c : cases)
        store->SetString(c.key, c.text);
    // Whole numbers out of range go to the nearest limit instead of the default: 999 becomes
    // kTutorialEnd, 400 becomes kUpgradeMax, and -3 becomes 0.
    store->SetInt("tutorial", 999);
    store->SetInt("tutorialR", -3);
    store->SetInt("upgrade", 400);
    store->SetInt("furnitureNum1", -1);
    store->SetString("level", "three");  // the wrong kind reads as missing
    // All entries must be in place before StartScene, because the record reads them when its scene
    // starts.
    store->Flush();
    StartScene("A");
    GameData& d = Data();
    EXPECT_EQ(d.seeds, 0);
    EXPECT_EQ(d.amethyst, 0);
    EXPECT_EQ(d.topaz, 0);
    EXPECT_EQ(d.ruby, 0);
    EXPECT_EQ(d.emerald, 1234.5);
    EXPECT_EQ(d.sapphire, 0);
    EXPECT_EQ(d.tutorial, GameData::kTutorialEnd);
    EXPECT_EQ(d.tutorialRoom, 0);
    EXPECT_EQ(d.upgrade, GameData::kUpgradeMax);
    EXPECT_EQ(d.level, 1);
    EXPECT_EQ(d.furnitureNum[1], 0);
    const auto lines = NewLog();
    // emerald is left out because its text is valid, and level because a wrong kind counts as
    // missing rather than damaged.
    for (const char* key : {"seeds", "amethyst", "topaz", "ruby", "sapphire", "tutorial",
                            "tutorialR", "upgrade", "furnitureNum1"}) {
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) {
                                    // The quotes are part of the search, otherwise the line for
                                    // tutorialR would also count for tutorial.
                                    return l.find(std::string("\"") + key + "\"") !=
                                           std::string::npos;
                                }),
                  1)
            << key;
    }
}

TEST_F(GameDataTest, OwnedCountsFollowTheCatalogueRowsThatStillExist) {
    store->SetInt("furnitureNum1", 6);
    store->SetInt("furnitureNum7", 9);  // a row the catalogue no longer has
    store->Flush();
    StartScene("A");
    // The list takes its length from the catalogue, so the count stored for row 7 neither appears
    // nor makes the list longer.
    EXPECT_EQ(Data().furnitureNum, (std::vector<int32_t>{0, 6, 0}));
}

// Items outside the list own none and are never written; an item past a short list grows it.
TEST_F(GameDataTest, OwnedCountsChangeAndReachTheStoreOnlyForCatalogueItems) {
    StartScene("A");
    GameData& d = Data();
    d.furnitureNum = {0, 2};  // shorter than the three-row catalogue, as an older save
    struct Case {
        int32_t item;
        int32_t delta;
        int32_t owned;
        std::vector<int32_t> list;
        bool stored;
    };
    // The cases run on one record, each starting from the list the one before left. Item 2 extends
    // the list by one, -1 changes nothing, and item 5 fills positions 3 and 4 with zeros to reach
    // its own.
    const Case cases[] = {
        {1, 1, 3, {0, 3}, true},
        {2, 1, 1, {0, 3, 1}, true},
        {-1, 1, 0, {0, 3, 1}, false},
        {5, 1, 1, {0, 3, 1, 0, 0, 1}, false},  // counted in the run, no save entry
    };
    for (const Case& c : cases) {
        // A fresh wrapper for each case, so its keys hold the writes of that case alone.
        OrderedStore ordered(*store);
        runner->UseStore(ordered);
        d.AddOwned(c.item, c.delta);
        d.StoreOwnedCount(c.item);
        // Switched back before the wrapper goes out of scope at the end of the turn.
        runner->UseStore(*store);
        EXPECT_EQ(d.OwnedCount(c.item), c.owned) << c.item;
        EXPECT_EQ(d.furnitureNum, c.list) << c.item;
        const std::vector<std::string> written =
            c.stored ? std::vector<std::string>{"furnitureNum" + std::to_string(c.item)}
                     : std::vector<std::string>{};
        EXPECT_EQ(ordered.keys, written) << c.item;
    }
    store->Flush();
    EXPECT_EQ(ReadSaveFile(dataDir.Path()).at("furnitureNum1").text, "3");
}

// A spent total near the largest double makes the formula's price infinite; the price stays the
// largest double, which reads as a (very large) amount.
TEST_F(GameDataTest, AnEnormousSpentTotalKeepsThePriceFinite) {
    store->SetString("accumuSe", "1.7e308");
    store->Flush();
    StartScene("A");
    EXPECT_EQ(Data().accumulationSeed, 1.7e308);
    EXPECT_EQ(Data().requiredSeed, std::numeric_limits<double>::max());
    // A frame derives the price again, so the limit has to hold there as well as on loading.
    Step();
    EXPECT_TRUE(std::isfinite(Data().requiredSeed));
    // The largest double is about 1.798e308, far beyond the suffixes, so it is shown in exponent
    // form with one decimal.
    EXPECT_EQ(ToReadableString(Data().requiredSeed, kSuffixToQuadrillion), "1.8E+308");
}

// A count at the top of the range plus a returned piece, or at the bottom minus one, stays put.
TEST_F(GameDataTest, OwnedCountsSaturateInsteadOfWrapping) {
    store->SetInt("furnitureNum1", INT32_MAX);
    store->Flush();
    StartScene("A");
    GameData& d = Data();
    ASSERT_EQ(d.OwnedCount(1), INT32_MAX);
    struct Case {
        int32_t start, delta, owned;
    };
    // INT32_MAX - 1 plus 5 must land on the maximum, not stay where it was: the sum is clamped,
    // not refused. The last two cases show that ordinary sums are left alone.
    for (const Case& c : {Case{INT32_MAX, 1, INT32_MAX}, Case{INT32_MAX - 1, 5, INT32_MAX},
                          Case{INT32_MIN, -1, INT32_MIN}, Case{3, -1, 2}, Case{0, 1, 1}}) {
        // Set directly, because loading would turn a negative count into 0 before AddOwned saw it.
        d.furnitureNum[2] = c.start;
        d.AddOwned(2, c.delta);
        EXPECT_EQ(d.OwnedCount(2), c.owned) << c.start << " + " << c.delta;
    }
    // Item 1 came from the store at the maximum, so this checks that the clamped count also
    // survives the way back to the file.
    d.AddOwned(1, 1);
    d.StoreOwnedCount(1);
    store->Flush();
    EXPECT_EQ(ReadSaveFile(dataDir.Path()).at("furnitureNum1").text, "2147483647");
}

// While saves fail, none is logged as saved, and the player is told once: at the first load
// that finds the save unwritable, and again only after saving has worked in between.
TEST_F(GameDataTest, FailedSavesAreNotLoggedAsSavedAndThePlayerIsToldOnce) {
    FailingStore failing(*store);
    // Set before the first scene starts, so the very first load already finds the save unwritable.
    failing.failing = true;
    runner->UseStore(failing);
    const auto notices = [&] {
        int n = 0;
        Scene().ForEachObject([&](engine::SceneObject& o) {
            // An object already marked for removal may still be visited, so it is not counted as a
            // notice on screen.
            n += o.Name() == SaveNotice::kObjectName && !o.IsPendingRemoval();
        });
        return n;
    };
    StartScene("A");
    EXPECT_EQ(notices(), 1);
    EXPECT_NE(FindText(SaveNotice::kText), nullptr);
    NewLog();
    GoTo("B");
    Engine().NotifyPause(true);
    Engine().NotifyPause(false);
    EXPECT_EQ(notices(), 0) << "still failing: nothing new to tell";
    EXPECT_EQ(Log().Count("Saved!"), 0);

    failing.failing = false;
    // This working save is what allows a new notice: the failure at the next scene change counts
    // as a fresh one.
    GoTo("A");
    EXPECT_EQ(Log().Count("Saved!"), 1);
    EXPECT_EQ(notices(), 0);
    failing.failing = true;
    GoTo("B");
    EXPECT_EQ(notices(), 1) << "saving worked in between, and fails again";
    // Seconds times 60 gives frames, and two more allow for the cut-off fraction and for the
    // removal itself.
    Step(static_cast<int>((SaveNotice::kShownSeconds + SaveNotice::kFadeSeconds) * 60) + 2);
    EXPECT_EQ(notices(), 0) << "the banner goes by itself";
    // Still the one save from the return to A; the failed one on the way to B added no line.
    EXPECT_EQ(Log().Count("Saved!"), 1);
    // The wrapper is a local, so the runner gets the fixture's store back before the wrapper is
    // destroyed.
    runner->UseStore(*store);
}

TEST_F(GameDataTest, LeavingForASceneWithoutARecordStillSaves) {
    StartScene("A");
    Data().seeds = 3;
    NewLog();
    // The new scene has no record to save on arrival, so the one save must come from the record
    // being left. For the same reason the result is read from the file and not through Data().
    Engine().LoadScene("NoRecord");
    Step();
    EXPECT_EQ(Log().Count("Saved!"), 1);
    EXPECT_EQ(ReadSaveFile(dataDir.Path()).at("seeds").text, "3");
}

}  // namespace
}  // namespace game::test
