// The layout of every screen and of every window a player can bring up on it, on a save past
// both tutorials with a stock worth exchanging: no two texts overlap, no text runs out of its
// window, and no control lies under the menu bar or the banner (layout_check.h).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game_process.h"
#include "layout_check.h"

namespace e2e {
namespace {

// The mine test in this suite reads its save the same way: counters as integers, amounts as
// decimal text. Without gems the four gem entries are left out altogether rather than written as
// zero, while the seeds stay.
SaveEntries PlayedSave(bool withGems) {
    SaveEntries e = {
        {"tutorial", int64_t{21}},     {"tutorialR", int64_t{9}},    {"level", int64_t{3}},
        {"upgrade", int64_t{2}},       {"seeds", "51600"},           {"accumuSe", "5160"},
        {"furnitureNum1", int64_t{2}}, {"furnitureNum3", int64_t{1}}};
    if (withGems) {
        e["amethyst"] = "123456.5";
        e["topaz"] = "4339";
        e["emerald"] = "57";
        e["sapphire"] = "3";
    }
    return e;
}

// One screen state to check. `reach` gets a game already running in the scene and 30 frames in,
// and only has to bring the state up; CheckMoments adds the settling frames.
struct Moment {
    const char* what;
    std::function<bool(GameProcess&)> reach;  // false when the moment cannot be reached
};

// Each moment gets its own directory, save and process, so what one moment taps or spends cannot
// leak into the next. A failed ASSERT returns from this function alone: the rest of its list is
// skipped, but the calling test goes on to its next CheckMoments.
void CheckMoments(const char* scene, bool withGems, const std::vector<Moment>& moments) {
    for (const Moment& m : moments) {
        // The assertions below are shared by every scene, so this trace is what tells which moment
        // failed.
        SCOPED_TRACE(std::string(scene) + ": " + m.what);
        // Declared before `game`, so it is destroyed after it and outlives the process handle.
        ScratchDir data;
        std::string error;
        ASSERT_TRUE(WriteSave(data.Path(), PlayedSave(withGems), error)) << error;
        GameOptions options;
        options.dataDir = data.Path();
        options.scene = scene;
        auto game = GameProcess::Start(options, error);
        ASSERT_TRUE(game) << error;
        ExpectEveryReplyOk(*game);
        game->Step(30);
        // Without this stop, a moment that never came up would be checked as whatever screen is
        // showing, and could pass.
        ASSERT_TRUE(m.reach(*game)) << "the moment was not reached";
        game->Step(20);  // windows settle after popping in
        const Json ui = game->Do("ui")["ui"];
        // Looping over a null listing finds nothing, so LayoutFaults would report no faults; this
        // keeps a missing listing from passing.
        ASSERT_TRUE(ui.is_array());
        std::string list;
        for (const std::string& f : LayoutFaults(ui, game->Do("objects")["objects"]))
            list += "\n  " + f;
        // EXPECT rather than ASSERT, so the game is still told to quit after a layout fault.
        EXPECT_TRUE(list.empty()) << list;
        EXPECT_EQ(game->Quit(), 0);
    }
}

bool Nothing(GameProcess&) {
    return true;
}

// The handler is captured by value because the returned function runs after this call has ended.
auto TapThen(std::string handler) {
    return [handler](GameProcess& g) { return g.TapButton(handler); };
}

// The check itself, on a small listing with one fault of each kind and their near misses.
TEST(Layout, TheCheckFindsEachKindOfFault) {
    // The ink is 20 high, from the font, and centred on y; the box height of 24 plays no part.
    // With no "em" given, the font size serves as the em. A null window switches off both the
    // runs-outside check and the hidden-under-window rule.
    auto text = [](const char* name, const char* s, double x, double y, double w, const char* align,
                   Json window = nullptr) {
        return Json{
            {"name", name},
            {"type", "text"},
            {"text", s},
            {"x", x},
            {"y", y},
            {"w", w},
            {"h", 24},
            {"visible", true},
            {"interactable", false},
            {"layout", {{"font", 20}, {"align", align}, {"window", window}, {"root", "Canvas"}}}};
    };
    // Edges lie 20 above and below y, so "Deep" at -260 reaches down to -280, past the limit of
    // -251, and "Top" at 280 reaches up to 300, past 271.
    auto button = [](const char* name, double y, const char* root) {
        return Json{{"name", name},
                    {"type", "button"},
                    {"text", nullptr},
                    {"x", 0},
                    {"y", y},
                    {"w", 100},
                    {"h", 40},
                    {"visible", true},
                    {"interactable", true},
                    {"layout", {{"window", nullptr}, {"root", root}}}};
    };
    const Json window = {{"name", "Window"}, {"x", 0}, {"y", 0}, {"w", 200}, {"h", 100}};
    // The menu bar must stay first, since the sliding case below edits element 0. "Long" spans
    // -110..110 against a window of -100..100 with slack 2. "Short" has ink from -30 to -10, which
    // only touches "Long" at -10..10, so they do not overlap. "MenuMine" reaches -305 but is
    // exempt through its root.
    const Json ui = Json::array(
        {Json{{"name", "MenuBar"}, {"type", "panel"}, {"y", -285}, {"visible", true}},
         // "3.33" is 2 ems: x 0..40 from the left edge at 0; "12" centred at 35 is 25..45.
         text("A", "3.33", 50, 200, 100, "left"), text("B", "12", 35, 200, 40, "center"),
         text("C", "12", 100, 200, 40, "center"),  // 90..110: clear of A
         text("Long", "とても長いおしらせです", 0, 0, 160, "center", window),  // 220 wide
         text("Short", "OK", 0, -20, 100, "center", window), button("Deep", -260, "Canvas"),
         button("MenuMine", -285, "MenuCanvas"), button("Top", 280, "Canvas"),
         button("Fine", 0, "Canvas")});
    auto object = [](const char* name, const char* tag, Json handler, Json bounds) {
        return Json{{"name", name}, {"tag", tag}, {"handler", handler}, {"bounds", bounds}};
    };
    // Bounds are left, bottom, right, top. "Piece" counts through its tag alone, "Parked" starts
    // right of the view's edge at 180, "Crystal" is skipped by its handler, and "Stone" has
    // neither handler nor tag, so its low position does not matter.
    const Json objects =
        Json::array({object("Piece", "Debri_m", nullptr, {-10, -270, 20, -240}),
                     object("Parked", "Debri_m", nullptr, {590, -270, 620, -240}),
                     object("Crystal", "Untagged", "Debri.StartMinigame", {0, -300, 20, -280}),
                     object("Sign", "Untagged", "Sign.Tap", {-50, 250, 50, 290}),
                     object("Rock", "Untagged", "Mine.TapMine", {-60, -200, 60, -20}),
                     object("Stone", "Untagged", nullptr, {-60, -300, 60, -280})});
    // Compared as an ordered list: text faults come first, then button faults, each in listing
    // order.
    const std::vector<std::string> uiFaults = {
        "A \"3.33\" overlaps B \"12\"", "Long \"とても長いおしらせです\" runs outside Window",
        "Deep lies under the menu bar", "Top lies under the banner"};
    // With no objects given, the check returns before the world part.
    EXPECT_EQ(LayoutFaults(ui), uiFaults);
    std::vector<std::string> all = uiFaults;
    all.insert(all.end(),
               {"Piece (world) lies under the menu bar", "Sign (world) lies under the banner"});
    EXPECT_EQ(LayoutFaults(ui, objects), all);

    // A bar sliding away covers nothing to check.
    Json sliding = ui;
    // That is 15 away from the rest position, beyond the tolerance of 0.5, so both menu bar faults
    // drop out while the banner faults remain.
    sliding[0]["y"] = -300;
    EXPECT_EQ(LayoutFaults(sliding, objects),
              (std::vector<std::string>{uiFaults[0], uiFaults[1], uiFaults[3],
                                        "Sign (world) lies under the banner"}));
}

TEST(Layout, TitleAndStartUp) {
    CheckMoments("Title", true, {{"at rest", Nothing}});
    CheckMoments("StartUp", true, {{"at rest", Nothing}});
}

// Mines at the rock's centre until a crystal fragment shows, taps it and lets the round's
// prompt pass: the round in play, with the menu bar out of the way.
bool RoundInPlay(GameProcess& g) {
    // Looks for the crystal before each tap, so the rock is not tapped again once one is out. The
    // bound of 400 taps turns a crystal that never shows into a failed moment instead of an
    // endless loop.
    for (int taps = 0; taps < 400; ++taps) {
        const Json crystal = g.FindObject("handler", "Debri.StartMinigame");
        if (!crystal.is_null()) {
            g.TapCentre(crystal);
            g.Step(90);
            // The pickaxe's tap area must be listed and the minigame rock must stand exactly at x
            // 0; a round still sliding in would not count as reached.
            return !g.FindObject("handler", "MiniGameRock.DownPickel").is_null() &&
                   g.FindObject("name", "Rock003_minigame")["x"] == 0;
        }
        const Json rock = g.FindObject("handler", "Mine.TapMine");
        // A missing rock or a refused tap gives up at once; a reply without "ok" counts as
        // refused.
        if (rock.is_null() || !g.TapCentre(rock).value("ok", false))
            return false;
        g.Step(2);
    }
    return false;
}

TEST(Layout, MineAndLevel) {
    CheckMoments("Mine", true, {{"at rest", Nothing}, {"a minigame round in play", RoundInPlay}});
    CheckMoments("Level", true,
                 {{"at rest", Nothing},
                  {"the upgrade question", TapThen("LevelControll.TapUpgrade")},
                  {"the reset question", TapThen("LevelControll.TapResetRequest")}});
}

TEST(Layout, Exchange) {
    // Shared by the moments below, which capture it by reference; that holds because CheckMoments
    // calls them before this test returns.
    auto startRun = [](GameProcess& g) {
        const Json wheel = g.FindObject("handler", "ExchangeGame.HamsterJump");
        return !wheel.is_null() && g.TapCentre(wheel).value("ok", false);
    };
    CheckMoments(
        "Exchange", true,
        {{"at rest", Nothing},
         {"during a run", [&](GameProcess& g) { return startRun(g) && g.Step(120)["ok"] == true; }},
         {"the result", [&](GameProcess& g) {
              // The result comes only once the run is over, hence a far larger limit than the 60
              // for the notice below.
              return startRun(g) && g.WaitForButton("ExchangeGame.TapResultVerified", 2000);
          }}});
    // A separate call because the gem choice applies to a whole list. The same tap on the wheel
    // then has to bring up the notice instead of a run.
    CheckMoments("Exchange", false, {{"too few gems", [&](GameProcess& g) {
                                          return startRun(g) &&
                                                 g.WaitForButton("ExchangeGame.TapAttentionConfirm",
                                                                 60);
                                      }}});
}

TEST(Layout, RoomShopAndOwnedList) {
    CheckMoments("MyRoom", true, {{"at rest", Nothing}});
    // The tap stops at the question and nothing here answers it, so the check sees the window
    // still open.
    CheckMoments(
        "FurnitureShop", true,
        {{"at rest", Nothing}, {"the purchase question", TapThen("FurnitureNode.TapThisNode")}});
    CheckMoments("FurnitureSelect", true, {{"at rest", Nothing}});
}

}  // namespace
}  // namespace e2e
