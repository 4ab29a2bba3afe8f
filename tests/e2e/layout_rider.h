#pragma once
// The layout check (layout_check.h) riding along a scripted run: after each tap and each step
// of the script it reads "ui" and "objects" and keeps every fault it has not seen before, with
// the frame and the scene where it first showed. ExpectNone() fails the test with that list.
// It chains to the watcher it is given, so a run can keep checking every reply as well.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "game_process.h"
#include "layout_check.h"

namespace e2e {

class LayoutRider {
  public:
    explicit LayoutRider(GameProcess& game) : game_(game) {}

    // A watcher that hands each reply to `next`, then looks after every tap and step.
    GameProcess::ReplyWatcher Watcher(GameProcess::ReplyWatcher next = nullptr) {
        return [this, next](const std::string& command, const Json& reply) {
            if (next)
                next(command, reply);
            if (!busy_ && reply.value("ok", false) &&
                (command.rfind("tap ", 0) == 0 || command.rfind("step ", 0) == 0)) {
                Look();
            }
        };
    }
    // From now on, rides along every command the script sends.
    void Ride(GameProcess::ReplyWatcher next = nullptr) { game_.WatchReplies(Watcher(next)); }

    // Checks the screen as it is now.
    void Look() {
        busy_ = true;
        const Json ui = game_.Ui();
        const Json objects = game_.Objects();
        busy_ = false;
        ++looks_;
        scenes_.insert(game_.Scene());
        for (const std::string& f : LayoutFaults(ui, objects)) {
            faults_.try_emplace(game_.Scene() + ": " + f,
                                "first at frame " + std::to_string(game_.Frame()));
        }
    }

    int Looks() const { return looks_; }
    const std::set<std::string>& ScenesSeen() const { return scenes_; }

    void ExpectNone() const {
        std::string list;
        for (const auto& [fault, when] : faults_)
            list += "\n  " + fault + " (" + when + ")";
        EXPECT_TRUE(faults_.empty()) << faults_.size() << " layout faults:" << list;
    }

  private:
    GameProcess& game_;
    bool busy_ = false;
    int looks_ = 0;
    std::set<std::string> scenes_;
    std::map<std::string, std::string> faults_;
};

}  // namespace e2e
