// The way into the game played through the automation protocol, as a tool would: read the
// controls with "ui", tap the one bound to a handler, and check the replies, the sounds, the
// state record and the save on quit.

#include "platform/automation.h"

#include "game/game_test_kit.h"
#include "room/my_room.h"
#include "state/state_json.h"

namespace game::test {
namespace {

using Json = nlohmann::json;

class StartPathAutomationTest : public GameTest {
  protected:
    Json Do(const std::string& command) {
        bool quit = false;
        const Json reply = Json::parse(automation.Execute(command, quit));
        EXPECT_EQ(reply.value("ok", false), true) << command << ": " << reply.dump();
        return reply;
    }
    // The UI element bound to `handler`, from the "ui" listing.
    Json Control(const std::string& handler) {
        const Json reply = Do("ui");  // kept: a range-for over a temporary's member would dangle
        for (const Json& e : reply["ui"]) {
            if (e["handler"] == handler)
                return e;
        }
        ADD_FAILURE() << "no control bound to " << handler;
        return Json::object();
    }
    Json TapControl(const std::string& handler) {
        const Json c = Control(handler);
        if (c.empty())
            return Json::object();
        return Do("tap " + c["x"].dump() + " " + c["y"].dump());
    }
    std::vector<std::string> Clips() {
        std::vector<std::string> clips;
        const Json reply = Do("sounds");
        for (const Json& s : reply["sounds"])
            clips.push_back(s["clip"]);
        return clips;
    }

    engine::Automation automation{Engine(), {StateJson, RoomCellCentre, {}, {}}};
};

TEST_F(StartPathAutomationTest, StartUpTitleMine) {
    ASSERT_TRUE(Engine().StartWith(kFirstScene));
    EXPECT_EQ(Do("step 1")["scene"], "StartUp");
    EXPECT_EQ(Do("state")["state"], nullptr) << "no state record before the mine";
    const Json start = Control("StartUp.TapStartButton");
    EXPECT_EQ(start["text"], "スタート");
    EXPECT_EQ(start["visible"], true);
    EXPECT_EQ(Control("StartUp.TapDetailButton")["text"], "プライバシーポリシー");

    EXPECT_EQ(TapControl("StartUp.TapStartButton")["scene"], "Title");
    EXPECT_EQ(Clips(), (std::vector<std::string>{"Sounds/Tap"}));
    Do("step 1");
    EXPECT_EQ(Control("Titlte.TapStartButton")["text"], "はじめる");

    EXPECT_EQ(TapControl("Titlte.TapStartButton")["scene"], "Mine");
    EXPECT_EQ(Clips(), (std::vector<std::string>{"Sounds/Tap"}));
    Do("step 1");
    const Json state = Do("state")["state"];
    EXPECT_EQ(state["loaded"], true);
    EXPECT_EQ(state["tutorial"], 0);
    // A new game: the exchange button is dimmed and refuses with the cancel sound.
    const Json exchange = Control("Menu.TapShop");
    EXPECT_FLOAT_EQ(exchange["color"][3].get<float>(), 0.3f);
    EXPECT_EQ(exchange["interactable"], true);
    EXPECT_EQ(TapControl("Menu.TapShop")["scene"], "Mine");
    EXPECT_EQ(Clips(), (std::vector<std::string>{"Sounds/TapCancel"}));

    Do("log");
    Do("quit");
    const Json log = Do("log")["log"];
    EXPECT_NE(std::find(log.begin(), log.end(), "Saved!"), log.end()) << log.dump();
}

}  // namespace
}  // namespace game::test
