// The menu bar: which buttons each game scene's bar carries, which scene each loads, and that a
// button is dimmed exactly while its tap is refused (new game, the tutorial steps around the
// exchange, the room tutorial, a paused screen), with the sounds of both.

#include "navigation/menu.h"

#include "mining/mini_game_rock.h"

#include <algorithm>
#include <array>

#include "game/navigation/navigation_test_kit.h"
#include "scenes/menu_bar.h"
#include "state/state_json.h"

namespace game::test {
namespace {

struct Bar {
    std::array<const char*, 4> handlers;
    std::array<const char*, 4> scenes;
};
const Bar GameBar{{"Menu.TapMine", "Menu.TapLevel", "Menu.TapShop", "Menu.TapMyRoom"},
                  {"Mine", "Level", "Exchange", "MyRoom"}};
const Bar RoomBar{{"Menu.TapMine", "Menu.TapFuniture", "Menu.TapShop", "Menu.TapFunitureSelect"},
                  {"Mine", "FurnitureShop", "Exchange", "FurnitureSelect"}};

class MenuTest : public NavigationTest {
  protected:
    Menu& TheMenu() {
        Menu* m = FindBehaviour<Menu>("MenuBar");
        EXPECT_NE(m, nullptr) << "no menu bar in " << Scene().Name();
        return *m;
    }
    std::array<engine::SceneObject*, 4> Buttons() {
        Menu& m = TheMenu();
        return {m.button1, m.button2, m.button3, m.button4};
    }
    float Alpha(engine::SceneObject* button) {
        return button->GetComponent<engine::UIImage>()->color.a;
    }
    // Opens `scene` on a save with these counters, pauses the bar if asked and runs a frame so
    // that the bar has greyed itself.
    // A paused screen comes from the scene's own activity where it has one (its per-frame step
    // would clear a flag set from outside): a minigame round in the mine, the eraser in hand in
    // the room.
    void Open(const char* scene, int tutorial, int tutorialRoom, bool paused) {
        StartScene(scene);
        Data().tutorial = tutorial;
        Data().tutorialRoom = tutorialRoom;
        if (paused) {
            if (auto* rock = FindBehaviour<MiniGameRock>("Rock003_minigame")) {
                rock->MoveMiniGame();
            } else if (std::string(scene) == "MyRoom") {
                Data().currentFurniture = -1;
            } else {
                TheMenu().isPaused = true;
            }
        }
        Step();
        Sounds();
        NewLog();
    }
};

TEST_F(MenuTest, EachGameSceneCarriesItsBar) {
    struct Case {
        const char* scene;
        const Bar* bar;  // null: no menu bar
        bool isRoom;
    };
    const Case cases[] = {{"Mine", &GameBar, false},         {"Level", &GameBar, false},
                          {"Exchange", &GameBar, false},     {"MyRoom", &RoomBar, true},
                          {"FurnitureShop", nullptr, false}, {"FurnitureSelect", nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        StartScene(c.scene);
        EXPECT_NE(Scene().Find("GameData"), nullptr);
        EXPECT_NE(Scene().Find("SoundCtrl"), nullptr);
        EXPECT_NE(Scene().Find("AdBanner"), nullptr);
        Menu* menu = FindBehaviour<Menu>("MenuBar");
        if (!c.bar) {
            EXPECT_EQ(menu, nullptr);
            continue;
        }
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->isRoom, c.isRoom);
        EXPECT_FALSE(menu->isPaused);
        const auto buttons = Buttons();
        for (int i = 0; i < 4; ++i) {
            ASSERT_NE(buttons[i], nullptr);
            EXPECT_EQ(buttons[i]->GetComponent<engine::UIButton>()->onTap.Name(),
                      c.bar->handlers[i]);
            EXPECT_NE(buttons[i]->GetComponent<engine::UIImage>(), nullptr);
            const engine::Vec3 p = buttons[i]->Position();
            EXPECT_FLOAT_EQ(p.x, MenuBarLayout::ButtonX(i + 1));
            EXPECT_GT(p.y - MenuBarLayout::ButtonHeight / 2, -320);
            EXPECT_LT(p.y + MenuBarLayout::ButtonHeight / 2, -250);
        }
        EXPECT_LT(MenuBarLayout::ButtonX(1) - MenuBarLayout::ButtonWidth / 2, -170);
        EXPECT_GT(MenuBarLayout::ButtonX(4) + MenuBarLayout::ButtonWidth / 2, 170);
    }
}

// Every row: the counters and the pause flag, and which buttons ('x') are dimmed and refused.
struct GateCase {
    const char* scene;
    int tutorial;
    int tutorialRoom;
    bool paused;
    const char* dimmed;
};
const GateCase GateCases[] = {
    {"Mine", 0, 0, false, "..x."},  // new game: the exchange is closed
    {"Mine", 8, 0, false, "..x."},
    {"Mine", 9, 0, false, "...."},
    {"Mine", 22, 13, true, "xxxx"},
    {"Mine", 22, -3, false, "...."},  // the room tutorial never dims the bar outside the room
    {"Level", 8, 0, false, "..x."},
    {"Level", 9, 0, true, "xxxx"},
    {"Exchange", 9, 0, false, "...."},
    {"MyRoom", 0, 0, false, ".xxx"},  // new game in the room
    {"MyRoom", 9, 0, false, ".x.x"},
    {"MyRoom", 9, -1, false, ".x.x"},
    {"MyRoom", 9, 1, false, "...."},
    {"MyRoom", 8, 1, false, "..x."},
    {"MyRoom", 22, 13, true, "xxxx"},
};

TEST_F(MenuTest, AButtonIsDimmedExactlyWhileItsTapIsRefused) {
    for (const GateCase& c : GateCases) {
        const Bar& bar = std::string(c.scene) == "MyRoom" ? RoomBar : GameBar;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::string(c.scene) + " tutorial " + std::to_string(c.tutorial) +
                         " room " + std::to_string(c.tutorialRoom) + (c.paused ? " paused" : "") +
                         ", " + bar.handlers[i]);
            Open(c.scene, c.tutorial, c.tutorialRoom, c.paused);
            const bool refused = c.dimmed[i] == 'x';
            EXPECT_FLOAT_EQ(Alpha(Buttons()[i]), refused ? Menu::DimmedAlpha : 1.0f);
            EXPECT_EQ(Buttons()[i]->GetComponent<engine::UIButton>()->interactable, true)
                << "a dimmed button still takes the tap, to sound the refusal";

            const engine::Scene* before = &Scene();
            // The room hamster walks on its own; everything else must stay as it was.
            const auto stateOf = [this] {
                nlohmann::json state = StateJson(Engine());
                state.erase("hamsterPos");
                return state;
            };
            const nlohmann::json stateBefore = stateOf();
            TapHandler(bar.handlers[i]);
            if (refused) {
                EXPECT_EQ(&Scene(), before);
                EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sounds/TapCancel"}));
                Step();
                EXPECT_EQ(stateOf(), stateBefore) << "a refused tap changes nothing";
                EXPECT_EQ(TheMenu().isPaused, c.paused);
                EXPECT_EQ(std::ranges::count(NewLog(), std::string("Saved!")), 0);
            } else {
                EXPECT_NE(&Scene(), before);
                EXPECT_EQ(Scene().Name(), bar.scenes[i]);
                EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sounds/Tap"}));
                EXPECT_EQ(std::ranges::count(NewLog(), std::string("Saved!")), 1)
                    << "one save with the carry";
                Step();
                EXPECT_EQ(Data().tutorial, c.tutorial) << "the state went on with the scene";
                // The room and the shop move the room tutorial on themselves (set-up, ticks).
                const std::string to = Scene().Name();
                if (to != "MyRoom" && to != "FurnitureShop") {
                    EXPECT_EQ(Data().tutorialRoom, c.tutorialRoom);
                }
                if (Menu* next = FindBehaviour<Menu>("MenuBar")) {
                    EXPECT_FALSE(next->isPaused) << "a new bar starts unpaused";
                }
            }
        }
    }
}

// The level screen holds no activity of its own that pauses the bar, so the flag is set here.
TEST_F(MenuTest, TheDimmingFollowsThePauseFrameByFrame) {
    Open("Level", 9, 0, false);
    Menu& menu = TheMenu();
    for (engine::SceneObject* b : Buttons())
        EXPECT_FLOAT_EQ(Alpha(b), 1);
    menu.isPaused = true;
    Step();
    for (engine::SceneObject* b : Buttons()) {
        EXPECT_FLOAT_EQ(Alpha(b), Menu::DimmedAlpha);
        // The icon and the label dim with the backing.
        for (size_t k = 0; k < b->ChildCount(); ++k) {
            if (auto* img = b->Child(k).GetComponent<engine::UIImage>()) {
                EXPECT_FLOAT_EQ(img->color.a, Menu::DimmedAlpha);
            }
            if (auto* txt = b->Child(k).GetComponent<engine::UIText>()) {
                EXPECT_FLOAT_EQ(txt->color.a, Menu::DimmedAlpha);
            }
        }
    }
    menu.isPaused = false;
    Data().tutorial = 8;
    Step();
    EXPECT_FLOAT_EQ(Alpha(menu.button1), 1);
    EXPECT_FLOAT_EQ(Alpha(menu.button3), Menu::DimmedAlpha);
    EXPECT_FLOAT_EQ(menu.button1->Child(1).GetComponent<engine::UIText>()->color.a, 1);
}

TEST_F(MenuTest, ATapBetweenTwoButtonsDoesNothing) {
    Open("Mine", 9, 0, false);
    const float gap = (MenuBarLayout::ButtonX(1) + MenuBarLayout::ButtonX(2)) / 2;
    TapAt(gap, MenuBarLayout::CentreY);
    EXPECT_EQ(Scene().Name(), "Mine");
    EXPECT_TRUE(Sounds().empty());
}

}  // namespace
}  // namespace game::test
