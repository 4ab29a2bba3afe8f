#pragma once
// A seeded random player for the long end-to-end runs: each action taps a button found in "ui",
// or a hit area found in "objects", or a random point of the view (now and then a lone press,
// move or release instead), and then lets a few frames pass. Buttons and hit areas are picked
// by what the listings show, so the player gets around every scene the game lets it reach.
//
// Two controls are never touched, nor random points within them: the privacy button (it opens
// the system browser) and the confirming button of the data reset (it would start the whole run
// over as a new game; the level screen's tests cover it).

#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>

#include "game_process.h"

namespace e2e {

class RandomPlayer {
  public:
    static constexpr int MaxPause = 30;  // frames let pass after an action, at most

    RandomPlayer(GameProcess& game, uint64_t seed) : game_(game), random_(seed) {}

    // One action and its pause. Returns false when the game stopped answering.
    bool Act() {
        const Json ui = game_.Ui();
        const double roll = Uniform(0, 1);
        Json reply = Json::object();
        if (roll < 0.40) {
            reply = TapSomeButton(ui);
        } else if (roll < 0.75) {
            reply = TapSomeHitArea();
        } else if (roll < 0.92) {
            reply = PointSomewhere(ui);
        }
        if (reply.value("lost", false))
            return false;
        return Pause(static_cast<int>(Uniform(0, MaxPause + 1)));
    }

    // Lets `frames` pass; false when the game stopped answering.
    bool Pause(int frames) {
        const Json reply = game_.Step(frames);
        Note(reply);
        return !reply.value("lost", false);
    }

    // The scenes the player has stood in (read from the replies).
    const std::set<std::string>& ScenesSeen() const { return scenes_; }
    // The handlers it has tapped on purpose.
    const std::set<std::string>& HandlersTapped() const { return handlers_; }

    static bool Untouchable(const Json& e) {
        return e["handler"] == "StartUp.TapDetailButton" ||
               e["handler"] == "LevelControll.TapResetButton";
    }

  private:
    double Uniform(double lo, double hi) {
        // By hand rather than with a standard distribution, whose output may differ between
        // standard libraries: the same seed must play the same game everywhere.
        const double unit = static_cast<double>(random_() >> 11) * 0x1.0p-53;
        return lo + (hi - lo) * unit;
    }

    Json Tap(double x, double y) {
        Json reply = game_.TapAt(x, y);
        Note(reply);
        return reply;
    }

    void Note(const Json& reply) {
        if (reply.contains("scene") && reply["scene"].is_string())
            scenes_.insert(reply["scene"].get<std::string>());
    }

    Json TapSomeButton(const Json& ui) {
        std::vector<const Json*> buttons;
        for (const Json& e : ui) {
            if (e["handler"].is_string() && e["interactable"] == true && !Untouchable(e))
                buttons.push_back(&e);
        }
        if (buttons.empty())
            return Json::object();
        const Json& b = *buttons[static_cast<size_t>(Uniform(0, buttons.size())) % buttons.size()];
        handlers_.insert(b["handler"].get<std::string>());
        // Anywhere on the button, not only its centre.
        const double w = b["w"].get<double>() * 0.4, h = b["h"].get<double>() * 0.4;
        return Tap(b["x"].get<double>() + Uniform(-w, w), b["y"].get<double>() + Uniform(-h, h));
    }

    Json TapSomeHitArea() {
        std::vector<Json> areas;
        for (const Json& o : game_.Objects()) {
            if (o["handler"].is_string() && std::abs(o["x"].get<double>()) <= 180 &&
                std::abs(o["y"].get<double>()) <= 320) {
                areas.push_back(o);
            }
        }
        if (areas.empty())
            return Json::object();
        const Json& o = areas[static_cast<size_t>(Uniform(0, areas.size())) % areas.size()];
        handlers_.insert(o["handler"].get<std::string>());
        return Tap(o["x"].get<double>() + Uniform(-8, 8), o["y"].get<double>() + Uniform(-8, 8));
    }

    Json PointSomewhere(const Json& ui) {
        double x = 0, y = 0;
        for (int attempt = 0;; ++attempt) {
            if (attempt == 10)
                return Json::object();
            x = Uniform(-180, 180);
            y = Uniform(-320, 320);
            bool clear = true;
            for (const Json& e : ui) {
                if (Untouchable(e) &&
                    std::abs(x - e["x"].get<double>()) <= e["w"].get<double>() / 2 + 4 &&
                    std::abs(y - e["y"].get<double>()) <= e["h"].get<double>() / 2 + 4) {
                    clear = false;
                }
            }
            if (clear)
                break;
        }
        const double kind = Uniform(0, 1);
        if (kind < 0.7)
            return Tap(x, y);
        Json reply = game_.Pointer(kind < 0.85 ? "press" : kind < 0.93 ? "move" : "release", x, y);
        Note(reply);
        return reply;
    }

    GameProcess& game_;
    std::mt19937_64 random_;
    std::set<std::string> scenes_;
    std::set<std::string> handlers_;
};

}  // namespace e2e
