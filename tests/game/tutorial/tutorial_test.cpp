// The main tutorial: what each step shows on entering its scenes, what moves it on, the
// scene-entry resets, the praise waits and the panels' half-second button lock.

#include "tutorial/tutorial.h"

#include "game/game_test_kit.h"
#include "navigation/menu.h"
#include "scenes/menu_bar.h"
#include "scenes/scene_kit.h"
#include "scenes/tutorial_ui.h"

namespace game::test {
namespace {

// Frames a praise message holds before its step moves on. Tests step one more than this to be past
// the end of the wait, and one less to be still inside it.
constexpr int kPraiseFrames = 120;

// Runs the tutorial in small scenes that hold only the game data, the sounds and that scene's
// tutorial parts. A test writes a saved counter through EnterWith, steps frames or calls the
// tutorial's operations directly, then compares Counter() and Showing().
class TutorialTest : public GameTest {
  protected:
    TutorialTest() {
        Engine().RegisterScene("TMine", [](engine::Scene& s) {
            engine::SceneObject& data = AddGameData(s);
            AddSoundCtrl(s);
            AddMineTutorial(s, data, AddMenuBar(s, false));
        });
        Engine().RegisterScene("TExchange", [](engine::Scene& s) {
            engine::SceneObject& data = AddGameData(s);
            AddSoundCtrl(s);
            AddExchangeTutorial(s, data, AddMenuBar(s, false));
        });
        Engine().RegisterScene("TLevel", [](engine::Scene& s) {
            engine::SceneObject& data = AddGameData(s);
            AddSoundCtrl(s);
            engine::SceneObject& canvas = AddCanvas(s);
            engine::SceneObject& upgrade = s.CreateObject("UpgradeButton", &canvas);
            upgrade.SetLocalPosition({0, -120, 0});
            AddLevelTutorial(s, data, upgrade);
        });
        // Has game data, so Counter() still works here, but no tutorial parts are added; T() and
        // Showing() are for the other three scenes.
        Engine().RegisterScene("Elsewhere", [](engine::Scene& s) {
            AddGameData(s);
            AddSoundCtrl(s);
        });
    }

    // Starts a run of the game with the saved counter (and seeds) as given, in `scene`.
    void EnterWith(const std::string& scene, int tutorial, double seeds = 0, double amethyst = 0) {
        store->SetInt("tutorial", tutorial);
        // Amounts are saved as text, the counter as an integer. Everything is flushed before the
        // scene starts, because the run takes its state from the save.
        store->SetString("seeds", std::to_string(seeds));
        store->SetString("amethyst", std::to_string(amethyst));
        store->Flush();
        StartScene(scene);
    }

    // Looked up on each call because every scene here builds its own GameData object; do not keep
    // the reference across GoTo.
    Tutorial& T() { return *Scene().Find("GameData")->GetComponent<Tutorial>(); }
    int Counter() { return Data().tutorial; }
    // A null object counts as hidden, as does one under an inactive parent, so Showing() can ask
    // about every part whichever scene is up.
    bool Shown(engine::SceneObject* o) { return o && o->ActiveInHierarchy(); }
    std::string MessageOf(engine::SceneObject* box) {
        if (!Shown(box))
            return "";
        return box->GetComponentInChildren<engine::UIText>()->text;
    }
    // The only thing the player is shown: the visible message, panel and marker names.
    std::string Showing() {
        Tutorial& t = T();
        std::string out;
        // Messages come first in quotes, then panels and markers by object name, in the order of
        // these two lists. Expected strings must follow that order; a visible box with empty text
        // is left out.
        for (engine::SceneObject* box :
             {t.tutorialMineMessage, t.tutorialExcMessage, t.tutorialUpgMessage}) {
            if (Shown(box) && !MessageOf(box).empty())
                out += "\"" + MessageOf(box) + "\" ";
        }
        for (engine::SceneObject* o :
             {t.tutorialMinigame, t.tutorialMinigame2, t.tutorialExcgame, t.tutorialExcgame2,
              t.tutorialUpgrade, t.tutorialTapExc, t.tutorialTapLv, t.tutorialTapUpg}) {
            if (Shown(o))
                out += o->Name() + " ";
        }
        return out.empty() ? "nothing" : out.substr(0, out.size() - 1);
    }
};

// One entry into a scene: the saved state, how long to wait, and the counter and display expected
// then. counterAfter may differ from stored, since entering can move a step on or set it back.
struct EntryCase {
    const char* scene;
    int stored;
    double seeds;
    double amethyst;
    int frames;  // after the first frame
    int counterAfter;
    const char* showing;
};

// Entering each scene at each step: what the player sees and where the counter stands.
TEST_F(TutorialTest, EnteringEachSceneAtEachStep) {
    // Pairs of rows sit on either side of a threshold: 99 and 100 amethyst at step 9, 19 and 20
    // seeds at step 17. Steps left halfway go back to where their panel or hint can show again (7
    // to 6, 18 and 19 to 17), while 21 stays put because only entering at 20 starts the last
    // praise.
    const EntryCase cases[] = {
        {"TMine", 0, 0, 0, 0, 0, "\"タップして鉱石を手に入れよう！\""},
        {"TMine", 1, 0, 0, kPraiseFrames, 3, "TutorialMinigame"},  // the wait restarts
        {"TMine", 2, 0, 0, 0, 3, "\"結晶の付いた破片をタップしよう！\" TutorialMinigame"},
        {"TMine", 3, 0, 0, 0, 3, "\"結晶の付いた破片をタップしよう！\" TutorialMinigame"},
        {"TMine", 4, 0, 0, 0, 4, "nothing"},
        {"TMine", 4, 0, 0, kPraiseFrames, 6, "TutorialMinigame2"},
        {"TMine", 5, 0, 0, 0, 6, "TutorialMinigame2"},
        {"TMine", 6, 0, 0, 0, 6, "\"ミニゲームを成功させよう！\" TutorialMinigame2"},
        {"TMine", 7, 0, 0, 0, 6, "TutorialMinigame2"},
        {"TMine", 8, 0, 0, kPraiseFrames, 9, "\"鉱石をもっと集めよう！\""},
        {"TMine", 9, 0, 99, 0, 9, "\"鉱石をもっと集めよう！\""},
        {"TMine", 9, 0, 100, 0, 9, "\"換金をしに加工場に行こう！\" TutorialTapExc"},
        {"TMine", 12, 0, 500, 0, 12, "nothing"},
        {"TMine", 17, 19, 0, 0, 17, "\"換金してタネを集めよう！\""},
        {"TMine", 17, 20, 0, 0, 17, "\"アップグレードしよう！\" TutorialTapLv"},
        {"TMine", 22, 1e6, 1e6, kPraiseFrames, 22, "nothing"},
        {"TExchange", 9, 0, 500, 0, 9, "nothing"},
        {"TExchange", 9, 0, 99, 0, 9, "\"鉱石をもっと集めよう！\""},
        {"TExchange", 10, 0, 0, kPraiseFrames, 12, "\"換金ゲームを始めよう！\" TutorialExcgame"},
        {"TExchange", 11, 0, 0, 0, 12, "\"換金ゲームを始めよう！\" TutorialExcgame"},
        {"TExchange", 12, 0, 0, 0, 12, "\"換金ゲームを始めよう！\" TutorialExcgame"},
        {"TExchange", 13, 0, 0, kPraiseFrames, 15,
         "\"換金ゲームをクリアしよう！\" TutorialExcgame2"},
        {"TExchange", 15, 0, 0, 0, 15, "\"換金ゲームをクリアしよう！\" TutorialExcgame2"},
        {"TExchange", 16, 0, 0, 0, 16, "nothing"},
        {"TExchange", 17, 19, 0, 0, 17, "\"換金してタネを集めよう！\""},
        {"TExchange", 17, 20, 0, 0, 17, "\"アップグレードしよう！\" TutorialTapLv"},
        {"TExchange", 22, 1e6, 0, 0, 22, "nothing"},
        {"TLevel", 17, 0, 0, 0, 17, "\"換金してタネを集めよう！\""},
        {"TLevel", 18, 0, 0, 0, 17, "\"換金してタネを集めよう！\""},
        {"TLevel", 19, 0, 0, 0, 17, "\"換金してタネを集めよう！\""},
        {"TLevel", 20, 0, 0, 0, 21, "\"アップグレードする：達成！\""},
        {"TLevel", 20, 0, 0, kPraiseFrames, 22, "nothing"},
        {"TLevel", 21, 0, 0, kPraiseFrames, 21, "nothing"},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " at " + std::to_string(c.stored));
        EnterWith(c.scene, c.stored, c.seeds, c.amethyst);
        // The first frame always runs, so a row with kPraiseFrames steps 121 frames and gets past
        // the wait.
        Step(1 + c.frames);
        EXPECT_EQ(Counter(), c.counterAfter);
        EXPECT_EQ(Showing(), c.showing);
    }
}

TEST_F(TutorialTest, FirstTapPraiseThenTheCrystalPanelWhoseButtonWaitsHalfASecond) {
    EnterWith("TMine", 0);
    T().Tutorial_1miningEnd();
    EXPECT_EQ(Counter(), 1);
    EXPECT_EQ(Showing(), "\"鉱石を手に入れる：達成！\"");
    Step(kPraiseFrames - 1);
    EXPECT_EQ(Counter(), 1);
    Step(2);  // the wait ends: 2, and the same mine's per-frame step makes it 3
    EXPECT_EQ(Counter(), 3);
    EXPECT_EQ(Showing(), "TutorialMinigame");
    // Drops the sounds so far, so the check below sees only what the early tap causes.
    Sounds();
    TapHandler("Tutorial.TapTutorialWindow");  // far inside the first half second
    EXPECT_EQ(Showing(), "TutorialMinigame") << "the panel's button worked before 0.5 s";
    EXPECT_TRUE(Sounds().empty());
    Step(30);
    TapHandler("Tutorial.TapTutorialWindow");
    // Closing this panel leaves the counter alone; only tapping the crystal moves it to 4.
    EXPECT_EQ(Counter(), 3);
    EXPECT_EQ(Showing(), "\"結晶の付いた破片をタップしよう！\"");
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sounds/Tap"}));
}

TEST_F(TutorialTest, TheMinigameStepsAdvanceThroughTheirOperationsAndPanels) {
    // Entering at 3 puts the crystal panel up at once, so it has to be closed before the step's
    // own operation is called.
    EnterWith("TMine", 3);
    Step(31);
    TapHandler("Tutorial.TapTutorialWindow");
    T().Tutorial_2minigameEnd();
    EXPECT_EQ(Counter(), 4);
    EXPECT_EQ(Showing(), "\"結晶の付いた破片をタップ：達成！\"");
    Step(kPraiseFrames + 1);
    // The wait moves 4 to 5, and the mine's per-frame step makes it 6 as the next panel comes up.
    EXPECT_EQ(Counter(), 6);
    Step(31);
    TapHandler("Tutorial.TapTutorialWindow2");
    EXPECT_EQ(Counter(), 7);
    EXPECT_EQ(Showing(), "\"ミニゲームを成功させよう！\"");
    T().Tutorial_3minigameEnd();
    EXPECT_EQ(Counter(), 8);
    Step(kPraiseFrames + 1);
    EXPECT_EQ(Counter(), 9);
    EXPECT_EQ(Showing(), "\"鉱石をもっと集めよう！\"") << "at 9 without the gems: mine more";
    // The hint follows the amount held from frame to frame, so reaching 100 changes it without
    // entering the scene again.
    Data().amethyst = 100;
    Step();
    EXPECT_EQ(Showing(), "\"換金をしに加工場に行こう！\" TutorialTapExc");
}

TEST_F(TutorialTest, TheExchangeStepsAndTheUpgradeSteps) {
    EnterWith("TExchange", 9, 0, 300);
    T().Tutorial_4ExcgameEnd();
    EXPECT_EQ(Counter(), 10);
    EXPECT_EQ(Showing(), "\"加工場に行く：達成！\"");
    Step(kPraiseFrames + 1);
    EXPECT_EQ(Counter(), 12);
    Step(31);
    TapHandler("Tutorial.TapExcTutorialWindow");
    // Closing the first exchange panel keeps 12, while closing the second moves 15 to 16.
    EXPECT_EQ(Counter(), 12);
    T().Tutorial_5ExcgameEnd();
    EXPECT_EQ(Counter(), 13);
    Step(kPraiseFrames + 1);
    EXPECT_EQ(Counter(), 15);
    Step(31);
    TapHandler("Tutorial.TapExcTutorialWindow2");
    EXPECT_EQ(Counter(), 16);
    // Unlike the earlier praises, this one moves the counter to its resting value at once. From
    // then on the seed hint for 17 is due, so the praise has to hold it back until the wait ends.
    T().Tutorial_6ExcgameEnd();
    EXPECT_EQ(Counter(), 17) << "the step is done once its praise shows";
    EXPECT_EQ(Showing(), "\"換金する：達成！\"");
    Step(kPraiseFrames - 1);
    EXPECT_EQ(Showing(), "\"換金する：達成！\"") << "no hint over the praise";
    Step(2);
    EXPECT_EQ(Counter(), 17);
    EXPECT_EQ(Showing(), "\"換金してタネを集めよう！\"");
    Data().seeds = 20;
    Step();
    EXPECT_EQ(Showing(), "\"アップグレードしよう！\" TutorialTapLv");

    GoTo("TLevel");
    T().Tutorital7Upgrade();
    EXPECT_EQ(Counter(), 18);
    // This message has an extra を compared with the hint at step 17, so the two texts are not
    // interchangeable. Message, panel and marker all show together.
    EXPECT_EQ(Showing(), "\"アップグレードをしよう！\" TutorialUpgrade TutorialTapUpg");
    Step(31);
    TapHandler("Tutorial.TapUpgTutorialWindow");
    EXPECT_EQ(Counter(), 19);
    Data().tutorial = 20;  // what a confirmed upgrade does
    Step();
    EXPECT_EQ(Counter(), 21);
    EXPECT_EQ(Showing(), "\"アップグレードする：達成！\"");
    // With the single step above this makes 121 frames, enough for the last wait to end and the
    // tutorial to finish at 22.
    Step(kPraiseFrames);
    EXPECT_EQ(Counter(), 22);
}

TEST_F(TutorialTest, LeavingDuringAPraiseWaitAndComingBackFinishesIt) {
    EnterWith("TMine", 0);
    T().Tutorial_1miningEnd();
    // Half of the wait, so the scene is left while the counter is still 1.
    Step(60);
    GoTo("Elsewhere");
    // Twice the full wait: had it gone on running outside the mine, the counter would have moved
    // by now.
    Step(kPraiseFrames * 2);
    EXPECT_EQ(Counter(), 1) << "the wait died with its scene";
    GoTo("TMine");
    // Coming back at 1 starts the wait over in full; the 60 frames already spent do not count.
    Step(kPraiseFrames + 1);
    EXPECT_EQ(Counter(), 3);
    EXPECT_EQ(Showing(), "TutorialMinigame");
}

}  // namespace
}  // namespace game::test
