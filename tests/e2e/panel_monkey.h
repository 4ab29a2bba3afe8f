#pragma once
// A monkey that rides along a scripted run: after each tap or step of the script it taps a few
// seeded random points around every tutorial panel on screen (inside the panel and in a band
// around it, never on the panel's own button), and after every tap, the script's and its own,
// it checks what must always hold:
//   - at most one tutorial panel is on screen;
//   - neither tutorial counter ever moves backwards;
//   - for every item, the pieces on the room's stored floor plus the owned count change only by
//     a purchase (one piece more, paid for; the new room's first layout starts the count);
//   - some control still leads on: a panel's own button, or else an interactable button or a
//     tap area somewhere on screen;
//   - a tap of its own changes nothing at all: the state record (but the hamster's place) and
//     the sounds played stay as they were.
// Failures are reported as test failures naming the frame and the scene; the script goes on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "game_process.h"

namespace e2e {

class PanelMonkey {
  public:
    PanelMonkey(GameProcess& game, fs::path saveFile, uint64_t seed)
        : game_(game), saveFile_(std::move(saveFile)), random_(seed) {}

    // From now on, rides along every command the script sends, handing each reply on to
    // `next` (another rider) first.
    void Ride(GameProcess::ReplyWatcher next = nullptr) {
        game_.WatchReplies([this, next](const std::string& command, const Json& reply) {
            if (next)
                next(command, reply);
            if (busy_ || !reply.value("ok", false))
                return;
            const bool tap = command.rfind("tap ", 0) == 0;
            if (!tap && command.rfind("step ", 0) != 0)
                return;
            busy_ = true;
            if (tap)
                Check("after the script's tap");
            TapAroundPanels();
            busy_ = false;
        });
    }
    void Stop() { game_.WatchReplies(nullptr); }

    int Taps() const { return taps_; }
    int Checks() const { return checks_; }
    std::set<std::string> PanelsSeen() const { return panelsSeen_; }

  private:
    static bool IsTutorialPanel(const Json& e) {
        static const std::set<std::string> names = {"TutorialMinigame", "TutorialMinigame2",
                                                    "TutorialExcgame", "TutorialExcgame2",
                                                    "TutorialUpgrade"};
        return e["type"] == "panel" && names.count(e["name"].get<std::string>()) &&
               e["visible"] == true;
    }
    static bool Inside(const Json& e, double x, double y) {
        return std::abs(x - e["x"].get<double>()) <= e["w"].get<double>() / 2 &&
               std::abs(y - e["y"].get<double>()) <= e["h"].get<double>() / 2;
    }
    // The panel's own button: a tutorial handler over the panel's middle.
    static Json ButtonOf(const Json& ui, const Json& panel) {
        for (const Json& e : ui) {
            if (e["handler"].is_string() &&
                e["handler"].get<std::string>().rfind("Tutorial.Tap", 0) == 0 &&
                Inside(panel, e["x"], e["y"]))
                return e;
        }
        return Json();
    }

    void TapAroundPanels() {
        const Json ui = game_.Ui();
        std::vector<Json> panels;
        for (const Json& e : ui) {
            if (IsTutorialPanel(e))
                panels.push_back(e);
        }
        for (const Json& panel : panels) {
            panelsSeen_.insert(panel["name"].get<std::string>());
            const Json button = ButtonOf(ui, panel);
            constexpr double Band = 80;
            const double w = panel["w"].get<double>() / 2 + Band;
            const double h = panel["h"].get<double>() / 2 + Band;
            std::uniform_real_distribution<double> dx(
                std::max(-179.0, panel["x"].get<double>() - w),
                std::min(179.0, panel["x"].get<double>() + w));
            std::uniform_real_distribution<double> dy(
                std::max(-319.0, panel["y"].get<double>() - h),
                std::min(319.0, panel["y"].get<double>() + h));
            for (int i = 0; i < TapsPerPanel; ++i) {
                double x, y;
                do {
                    x = dx(random_);
                    y = dy(random_);
                } while (!button.is_null() && Inside(button, x, y));
                Json before = game_.State();
                game_.Sounds();
                const std::string scene = game_.Scene();
                game_.TapAt(x, y);
                ++taps_;
                const std::string where = "after a stray tap at (" + std::to_string(x) + ", " +
                                          std::to_string(y) + ") around " +
                                          panel["name"].get<std::string>();
                Json after = game_.State();
                if (before.is_object() && after.is_object()) {
                    before.erase("hamsterPos");
                    after.erase("hamsterPos");
                }
                EXPECT_EQ(game_.Scene(), scene) << where;
                EXPECT_EQ(after.dump(), before.dump()) << where;
                EXPECT_EQ(game_.Sounds().dump(), "[]") << where;
                Check(where);
            }
        }
    }

    void Check(const std::string& where) {
        ++checks_;
        const std::string at =
            where + ", frame " + std::to_string(game_.Frame()) + " in " + game_.Scene();
        const Json ui = game_.Ui();
        int panels = 0;
        Json panel;
        for (const Json& e : ui) {
            if (IsTutorialPanel(e)) {
                ++panels;
                panel = e;
            }
        }
        EXPECT_LE(panels, 1) << at;

        bool leadsOn = false;
        if (!panel.is_null()) {
            leadsOn = !ButtonOf(ui, panel).is_null();
        } else {
            for (const Json& e : ui)
                leadsOn = leadsOn || (e["handler"].is_string() && e["interactable"] == true);
            if (!leadsOn) {
                for (const Json& o : game_.Objects())
                    leadsOn = leadsOn || o["handler"].is_string();
            }
        }
        EXPECT_TRUE(leadsOn) << "no control leads on " << at;

        const Json state = game_.State();
        if (!state.is_object())
            return;
        const int tutorial = state["tutorial"], room = state["tutorialRoom"];
        EXPECT_GE(tutorial, tutorial_) << "the main tutorial went back " << at;
        EXPECT_GE(room, tutorialRoom_) << "the room tutorial went back " << at;
        tutorial_ = std::max(tutorial_, tutorial);
        tutorialRoom_ = std::max(tutorialRoom_, room);
        CheckFurniture(state, at);
    }

    void CheckFurniture(const Json& state, const std::string& at) {
        const std::string scene = game_.Scene();
        if (scene == "MyRoom" || scene == "FurnitureShop" || scene == "FurnitureSelect" ||
            floor_.empty()) {
            std::string error;
            const auto file = ReadSave(saveFile_, error);
            if (!file)
                return;  // not written yet
            bool mapStored = false;
            for (const auto& entry : *file)
                mapStored = mapStored || entry.first.rfind("furture", 0) == 0;
            if (mapStored && !mapStored_)
                totals_.clear();  // the new room's first layout
            mapStored_ = mapStored;
            floor_ = FloorPiecesByItem(*file);
        }
        std::vector<int64_t> now =
            FurnitureTotals(floor_, state["furnitureNum"].get<std::vector<int64_t>>());
        const double seeds = state["seeds"];
        if (!totals_.empty()) {
            std::vector<int64_t> last = totals_;
            const size_t n = std::max(last.size(), now.size());
            last.resize(n, 0);
            now.resize(n, 0);
            int added = 0, other = 0;
            for (size_t i = 0; i < n; ++i) {
                added += now[i] == last[i] + 1 ? 1 : 0;
                other += now[i] != last[i] && now[i] != last[i] + 1 ? 1 : 0;
            }
            const bool bought = added == 1 && other == 0 && seeds < seeds_;
            EXPECT_TRUE((added == 0 && other == 0) || bought)
                << "furniture " << Describe(last) << " became " << Describe(now) << " " << at;
        }
        totals_ = now;
        seeds_ = seeds;
    }

    static constexpr int TapsPerPanel = 3;

    GameProcess& game_;
    fs::path saveFile_;
    std::mt19937_64 random_;
    bool busy_ = false;
    int taps_ = 0, checks_ = 0;
    int tutorial_ = 0, tutorialRoom_ = 0;
    std::vector<int64_t> floor_, totals_;
    bool mapStored_ = false;
    double seeds_ = 0;
    std::set<std::string> panelsSeen_;
};

}  // namespace e2e
