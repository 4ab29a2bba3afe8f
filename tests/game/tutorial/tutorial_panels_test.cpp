// The main tutorial's panels through the real mine, exchange and level scenes: while one is up,
// a tap anywhere but on its button reaches nothing (no state changes, no sound), its button
// still leads on, and the upgrade question the last panel leads to draws in front of the
// tutorial's marker.

#include <cmath>
#include <sstream>

#include "exchange/exchange_game.h"
#include "game/mining/mining_test_kit.h"
#include "navigation/level_controll.h"
#include "platform/draw_list.h"
#include "platform/number_text.h"
#include "tutorial/tutorial.h"

namespace game::test {
namespace {

constexpr int kPanelButtonFrames = 31;  // a panel's button works after half a second

class TutorialPanelsTest : public MineTest {
  protected:
    void Save(int tutorial, double seeds, double amethyst) {
        store->SetInt(GameData::Key_Tutorial, tutorial);
        store->SetString(GameData::Key_Seeds, engine::numtext::FormatGeneral(seeds));
        store->SetString(GameData::Key_Amethyst, engine::numtext::FormatGeneral(amethyst));
        ASSERT_TRUE(store->Flush());
    }

    Tutorial& T() { return *Data().Object().GetComponent<Tutorial>(); }
    // Null once a stray tap has left for a scene without the tutorial.
    Tutorial* TutorialHere() { return FindBehaviour<Tutorial>("GameData"); }
    std::vector<engine::SceneObject*> Panels() {
        Tutorial* t = TutorialHere();
        if (!t)
            return {};
        return {t->tutorialMinigame, t->tutorialMinigame2, t->tutorialExcgame, t->tutorialExcgame2,
                t->tutorialUpgrade};
    }
    std::string ShownPanels() {
        std::string out;
        for (engine::SceneObject* p : Panels()) {
            if (p && p->ActiveInHierarchy())
                out += p->Name() + " ";
        }
        return out;
    }

    // Everything a stray tap could change, in one line.
    std::string Snapshot() {
        if (!FindBehaviour<GameData>("GameData"))
            return Scene().Name();
        const GameData& d = Data();
        std::ostringstream s;
        s << Scene().Name() << " tutorial " << d.tutorial << " room " << d.tutorialRoom << " am "
          << d.amethyst << " seeds " << d.seeds << " upgrade " << d.upgrade << " held "
          << d.currentFurniture << " | " << ShownPanels();
        if (auto* rock = FindBehaviour<MiniGameRock>("Rock003_minigame"))
            s << "| round " << rock->minigameRunnig << " pick " << rock->pickDown;
        if (auto* wheel = FindBehaviour<ExchangeGame>("Wheel"))
            s << "| run " << wheel->isRuning;
        if (auto* level = FindBehaviour<LevelControll>("LevelControll")) {
            s << "| question " << level->confirmPannel->Position().x << " reset "
              << level->resetPannel->Position().x;
        }
        return s.str();
    }

    // Taps `first`, then a grid over the whole view, everywhere but on the panel's button.
    void TapAllAround(const engine::SceneObject& panel, const std::vector<engine::Vec2>& first) {
        const auto* button = panel.GetComponentInChildren<engine::UIButton>();
        ASSERT_NE(button, nullptr);
        std::vector<engine::Vec2> points = first;
        for (float y = -310; y <= 310; y += 40) {
            for (float x = -170; x <= 170; x += 34)
                points.push_back({x, y});
        }
        const engine::Vec3 centre = button->Object().Position();
        const engine::Vec2 half{button->WorldSize().x / 2, button->WorldSize().y / 2};
        const std::string scene = Scene().Name();
        for (const engine::Vec2 p : points) {
            const bool onButton =
                std::abs(p.x - centre.x) <= half.x && std::abs(p.y - centre.y) <= half.y;
            if (Scene().Name() != scene)
                return;  // a stray tap left the scene
            if (!onButton)
                TapAt(p.x, p.y);
        }
    }
};

// One panel up with its button ready, and what lies on screen that a stray tap must not reach.
struct PanelCase {
    const char* what;
    const char* panel;
    const char* closeHandler;
    int counterAfterClose;
};

TEST_F(TutorialPanelsTest, WhileAPanelIsUpNothingElseTakesATap) {
    const PanelCase cases[] = {
        {"the crystal panel, a crystal flying", "TutorialMinigame", "Tutorial.TapTutorialWindow",
         3},
        {"the minigame panel, a round open", "TutorialMinigame2", "Tutorial.TapTutorialWindow2", 7},
        {"the plant's first panel", "TutorialExcgame", "Tutorial.TapExcTutorialWindow", 12},
        {"the plant's second panel", "TutorialExcgame2", "Tutorial.TapExcTutorialWindow2", 16},
        {"the upgrade panel", "TutorialUpgrade", "Tutorial.TapUpgTutorialWindow", 19},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<engine::Vec2> targets;  // what a player would aim at around the panel
        const std::string panel = c.panel;
        if (panel == "TutorialMinigame") {
            StartMine(22);
            Debri* crystal = ThrowCrystal();
            ASSERT_NE(crystal, nullptr);
            const engine::Vec3 at = crystal->Object().Position();
            targets.push_back({at.x, at.y});
            Data().tutorial = 2;
        } else if (panel == "TutorialMinigame2") {
            StartMine(22);
            OpenRound(0, {0, 1.5f, 3, 4.5f});
            PassOpeningPause();
            Data().tutorial = 5;
            targets.push_back(*FindHandler("MiniGameRock.DownPickel"));
        } else if (panel == "TutorialExcgame" || panel == "TutorialExcgame2") {
            Save(panel == "TutorialExcgame" ? 11 : 14, 0, 1000);
            StartScene("Exchange");
            targets.push_back(*FindHandler("ExchangeGame.HamsterJump"));
        } else {
            Save(17, 100, 0);
            StartScene("Level");
            targets.push_back({0, -172});  // the upgrade button's edge below the panel
            targets.push_back(*FindHandler("LevelControll.TapResetRequest"));
        }
        targets.push_back(*FindHandler("Menu.TapMine"));
        Step(kPanelButtonFrames);
        engine::SceneObject* shown = Scene().FindAny(c.panel);
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(ShownPanels(), panel + " ");
        const std::string before = Snapshot();
        Sounds();

        TapAllAround(*shown, targets);
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(Sounds(), std::vector<std::string>{});
        if (Snapshot() != before)
            continue;  // a stray tap got through: the panel may be gone with its scene

        TapHandler(c.closeHandler);
        EXPECT_EQ(ShownPanels(), "");
        EXPECT_EQ(Data().tutorial, c.counterAfterClose);
    }
}

// A button pressed just before a panel comes up does not act when released under it.
TEST_F(TutorialPanelsTest, APressBeforeThePanelDoesNotActAfterIt) {
    Save(17, 19, 0);
    StartScene("Level");
    const engine::Vec2 upgrade = *FindHandler("LevelControll.TapUpgrade");
    runner->Press(upgrade.x, upgrade.y);
    Step();
    Data().seeds = 20;  // the level screen starts the upgrade step in this frame
    Step();
    ASSERT_EQ(ShownPanels(), "TutorialUpgrade ");
    Sounds();
    runner->Release(upgrade.x, upgrade.y);
    Step();
    EXPECT_EQ(FindBehaviour<LevelControll>("LevelControll")->confirmPannel->Position().x,
              LevelControll::HiddenX);
    EXPECT_EQ(Sounds(), std::vector<std::string>{});
}

// After the panel, the question the tutorial asks for is drawn over its marker and message.
TEST_F(TutorialPanelsTest, TheUpgradeQuestionDrawsInFrontOfTheTutorial) {
    Save(17, 100, 0);
    StartScene("Level");
    Step(kPanelButtonFrames);
    TapHandler("Tutorial.TapUpgTutorialWindow");
    TapHandler("LevelControll.TapUpgrade");
    ASSERT_TRUE(T().tutorialTapUpg->ActiveInHierarchy());
    ASSERT_TRUE(T().tutorialUpgMessage->ActiveInHierarchy());

    engine::DrawList list;
    list.Build(Scene());
    const engine::SceneObject* window = Scene().FindAny("ConfirmPannel");
    auto lastIndexUnder = [&](const engine::SceneObject* root) {
        int found = -1;
        for (size_t i = 0; i < list.Items().size(); ++i) {
            for (const engine::SceneObject* o = list.Items()[i].source; o; o = o->Parent()) {
                if (o == root)
                    found = static_cast<int>(i);
            }
        }
        return found;
    };
    auto firstIndexUnder = [&](const engine::SceneObject* root) {
        for (size_t i = 0; i < list.Items().size(); ++i) {
            for (const engine::SceneObject* o = list.Items()[i].source; o; o = o->Parent()) {
                if (o == root)
                    return static_cast<int>(i);
            }
        }
        return -1;
    };
    const int question = firstIndexUnder(window);
    ASSERT_GE(question, 0);
    EXPECT_GT(question, lastIndexUnder(T().tutorialTapUpg));
    EXPECT_GT(question, lastIndexUnder(T().tutorialUpgMessage));
}

}  // namespace
}  // namespace game::test
