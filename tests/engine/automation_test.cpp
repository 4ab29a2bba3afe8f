// The automation protocol: one JSON reply per command, bad commands answered and survived.

#include "platform/automation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "platform/audio.h"
#include "platform/headless.h"
#include "platform/physics.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Counts taps and logs a line for each, so a test can see a tap in the component or in the `log`
// reply. The button and the rock share one instance, so `taps` adds up both.
class Counter : public Behaviour {
  public:
    void Tap() {
        ++taps;
        GetEngine().GetLog().Write("tapped");
    }
    int taps = 0;
};

// Drives the protocol as a client would: text commands go in through Execute or Run, and the JSON
// replies are parsed and compared. The scene has a labelled button, a text parked out of view and
// a rock with a world hit area.
class AutomationTest : public ::testing::Test {
  protected:
    AutomationTest() {
        engine.RegisterScene("Test", [this](Scene& s) {
            SceneObject& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            SceneObject& button = s.CreateObject("StartButton", &canvas);
            button.SetLocalPosition({20, -40, 0});
            // Set while the scene is being built, so `counter` is null until then and belongs to
            // the scene, not to the fixture.
            counter = &button.AddComponent<Counter>();
            button.AddComponent<UIImage>(nullptr, Vec2{120, 40}, Color{1, 0.5f, 0.5f, 1});
            button.AddComponent<UIButton>(HM_HANDLER(counter, Counter, Tap), Vec2{120, 40});
            s.CreateObject("Label", &button).AddComponent<UIText>("はじめる", 20);
            SceneObject& parked = s.CreateObject("Parked", &canvas);
            parked.SetLocalPosition({500, 0, 0});
            parked.AddComponent<UIText>("見えない", 20);
            SceneObject& rock = s.CreateObject("Rock");
            rock.SetTag("Rock");
            // The two tap points stay apart: (20, -40) is about 63 units from this centre, outside
            // the circle of 50, and (0, -100) lies below the button, which spans y from -60 to
            // -20.
            rock.SetPosition({0, -100, 0});
            rock.AddComponent<CircleCollider2D>(50.0f).tapHandler =
                HM_HANDLER(counter, Counter, Tap);
        });
        engine.StartWith("Test");
    }

    // Json::parse throws on malformed text, so a broken reply fails the test. The quit flag is
    // dropped here; a test that needs it calls Execute itself.
    Json Do(const std::string& command) {
        bool quit = false;
        const std::string reply = automation.Execute(command, quit);
        EXPECT_EQ(reply.find('\n'), std::string::npos) << "one line per reply";
        return Json::parse(reply);
    }

    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    Counter* counter = nullptr;
    Automation automation{engine, {}};
};

TEST_F(AutomationTest, StepAndTapReportFrameAndScene) {
    EXPECT_EQ(Do("step 3"), (Json{{"ok", true}, {"frame", 3}, {"scene", "Test"}}));
    // A tap takes two frames, so the count goes from 3 to 5.
    EXPECT_EQ(Do("tap 20 -40")["frame"], 5);
    EXPECT_EQ(counter->taps, 1);
    Do("press 0 -100");
    EXPECT_EQ(counter->taps, 2) << "world hit areas act on press";
    Do("release 0 -100");
    // Reading the log empties it: both taps come back once, and the next read finds nothing.
    EXPECT_EQ(Do("log")["log"], Json::array({"tapped", "tapped"}));
    EXPECT_EQ(Do("log")["log"], Json::array());
}

TEST_F(AutomationTest, UiListsElementsInViewWithTheirHandlers) {
    Do("step 1");
    const Json ui = Do("ui")["ui"];
    // The two entries are the button and its label, whose text is also reported as the button's
    // own.
    ASSERT_EQ(ui.size(), 2u) << ui.dump() << " (the parked text is out of view)";
    const Json& button = ui[0];
    EXPECT_EQ(button["name"], "StartButton");
    EXPECT_EQ(button["type"], "button");
    EXPECT_EQ(button["text"], "はじめる");
    EXPECT_EQ(button["handler"], "Counter.Tap");
    EXPECT_EQ(button["x"], 20);
    EXPECT_EQ(button["y"], -40);
    EXPECT_EQ(button["w"], 120);
    EXPECT_EQ(button["interactable"], true);
    EXPECT_EQ(button["visible"], true);
    EXPECT_EQ(ui[1]["type"], "text");
    // The key has to be present with a null value: looking up a missing key in a const JSON object
    // is undefined in this library.
    EXPECT_EQ(ui[1]["handler"], nullptr);

    // World objects are listed apart from the UI, so the button is absent here. The rock has no
    // sprite renderer, hence the null sprite.
    const Json objects = Do("objects")["objects"];
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]["name"], "Rock");
    EXPECT_EQ(objects[0]["tag"], "Rock");
    EXPECT_EQ(objects[0]["handler"], "Counter.Tap");
    EXPECT_EQ(objects[0]["sprite"], nullptr);
}

TEST_F(AutomationTest, BadCommandsGetAnErrorAndTheGameGoesOn) {
    // Covers an unknown word, missing, extra, negative, fractional and non-numeric arguments, and
    // a number beyond the 32-bit range.
    for (const char* bad : {"jump", "step", "step -1", "step x", "tap 1", "tap a b", "cell 1.5 2",
                            "ui extra", "step 99999999999"}) {
        const Json reply = Do(bad);
        EXPECT_EQ(reply["ok"], false) << bad;
        EXPECT_TRUE(reply["error"].is_string()) << bad;
    }
    // The fixture's automation has no hooks: `state` then succeeds with null, while `cell` is
    // refused even with two whole numbers.
    EXPECT_EQ(Do("state"), (Json{{"ok", true}, {"state", nullptr}}));
    EXPECT_EQ(Do("cell -2 -2")["ok"], false);
    EXPECT_EQ(Do("step 1")["ok"], true);
}

// Bytes from outside reach the replies three ways: a command echoed back, a command cut short
// in the echo, and log lines that quote save entries or folder names. None may stop the game.
TEST_F(AutomationTest, BytesThatAreNotUtf8AreRepliedToAndSurvived) {
    std::string longLine;
    for (int i = 0; i < 30; ++i)
        longLine += "あ";  // 90 bytes: the echo's 80 fall inside the 27th character
    // In turn: bytes that never occur in UTF-8, a lead byte without its continuation, a
    // continuation byte without its lead, and valid text that is too long.
    for (const std::string& bad :
         {std::string("\xff\xfe"), std::string("step \xc3"), std::string("ぴょん\x80"), longLine}) {
        Json reply;
        // By default the JSON library throws when it serialises invalid UTF-8, so an unhandled bad
        // byte would surface here as an exception.
        ASSERT_NO_THROW(reply = Do(bad)) << bad;
        EXPECT_EQ(reply["ok"], false);
    }
    const std::string echoed = Do(longLine)["error"];
    // 80 bytes hold 26 whole characters (78 bytes) and two bytes of the next, so the echo has to
    // stop at 78.
    EXPECT_EQ(echoed, "unknown command: " + longLine.substr(0, 26 * 3));

    engine.GetLog().Write("save store: cannot open /tmp/\xff\xfe/save.sqlite3");
    Json log;
    ASSERT_NO_THROW(log = Do("log"));
    ASSERT_EQ(log["log"].size(), 1u);
    // Each bad byte becomes one U+FFFD, which is EF BF BD in UTF-8, so two bad bytes give two of
    // them.
    EXPECT_EQ(log["log"][0], "save store: cannot open /tmp/\xef\xbf\xbd\xef\xbf\xbd/save.sqlite3");
    EXPECT_EQ(Do("step 1")["ok"], true);
}

TEST_F(AutomationTest, AnExceptionInOneCommandIsThatCommandsErrorReply) {
    Automation::Hooks hooks;
    hooks.state = [](Engine&) -> Json { throw std::runtime_error("the record is in pieces"); };
    Automation throwing(engine, std::move(hooks));
    bool quit = false;
    const Json reply = Json::parse(throwing.Execute("state", quit));
    EXPECT_EQ(reply["ok"], false);
    EXPECT_NE(reply["error"].get<std::string>().find("the record is in pieces"), std::string::npos);
    // The same object takes the next command, so the exception neither broke it nor asked to quit.
    EXPECT_EQ(Json::parse(throwing.Execute("step 1", quit))["ok"], true);
    EXPECT_FALSE(quit);
}

// A reader that went away, or a quit signal, ends the run after the command at hand, as quit.
TEST_F(AutomationTest, AClosedReplyStreamOrAStopRequestEndsTheRun) {
    {
        std::istringstream in("step 2\nstep 3\nstep 4\n");
        std::ostringstream out;
        // With badbit set every write fails, as if the reader had gone. The first command still
        // runs its 2 frames; steps 3 and 4 do not start.
        out.setstate(std::ios::badbit);
        EXPECT_EQ(automation.Run(in, out), 0);
        EXPECT_EQ(engine.FrameCount(), 2);
    }
    {
        // The request arrives during the third frame of a long step.
        int frames = 0;
        Automation::Hooks hooks;
        hooks.afterFrame = [&] { ++frames; };
        // `frames` reaches 3 after one frame of the first command and two of the second, so the
        // request has to be noticed inside the long step.
        hooks.stopRequested = [&] { return frames >= 3; };
        Automation stopping(engine, std::move(hooks));
        std::istringstream in("step 1\nstep 1000\nstep 5\n");
        std::ostringstream out;
        EXPECT_EQ(stopping.Run(in, out), 0);
        // The engine carries on from the 2 frames of the block above, so the total is 5.
        EXPECT_EQ(engine.FrameCount(), 2 + 3);
        const std::string replies = out.str();
        EXPECT_EQ(std::count(replies.begin(), replies.end(), '\n'), 2)
            << "the step it cut short is answered; nothing after it";
    }
}

TEST_F(AutomationTest, EndOfInputQuitsLikeTheApplication) {
    // There is no quit command, so the run ends because the input does; the bad command in between
    // leaves the exit status at 0.
    std::istringstream in("step 2\n\nbogus\nsounds\n");
    std::ostringstream out;
    EXPECT_EQ(automation.Run(in, out), 0);
    std::istringstream lines(out.str());
    std::vector<Json> replies;
    for (std::string l; std::getline(lines, l);)
        replies.push_back(Json::parse(l));
    ASSERT_EQ(replies.size(), 3u) << "blank lines are skipped, every command answered";
    EXPECT_EQ(replies[1]["ok"], false);
    EXPECT_EQ(replies[2]["sounds"], Json::array());
}

}  // namespace
}  // namespace engine
