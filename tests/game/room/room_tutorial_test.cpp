// The room tutorial through the real room and shop scenes: the whole table from 0 to 13 as a
// player goes through it, the set-up's mappings on entering a scene, the prompts' texts and
// heights, the markers, and the steps that go back when the player cancels or leaves.

#include <cmath>

#include "game/room/room_test_kit.h"
#include "room/furniture_shop.h"

namespace game::test {
namespace {

// Records the counter as the scene's creation steps leave it, before any per-frame step: it is
// the last object of its scene, so its creation step runs after every other one.
class CounterSpy : public engine::Behaviour {
  public:
    void Start() override { seen = FindComponent<GameData>("GameData")->tutorialRoom; }
    int seen = -100;
};

class RoomTutorialTest : public RoomTest {
  protected:
    RoomTutorialTest() {
        Engine().RegisterScene("MyRoomSpy", [](engine::Scene& s) {
            BuildMyRoomScene(s);
            s.CreateObject("Spy").AddComponent<CounterSpy>();
        });
        Engine().RegisterScene("FurnitureShopSpy", [](engine::Scene& s) {
            BuildFurnitureShopScene(s);
            s.CreateObject("Spy").AddComponent<CounterSpy>();
        });
    }
    RoomTutorial& Tutorial() { return *FindBehaviour<RoomTutorial>("GameData"); }
    engine::SceneObject& Prompt() { return *Tutorial().tutorialRoomMessage; }
    std::string PromptText() { return Prompt().GetComponentInChildren<engine::UIText>(true)->text; }
    bool PromptShown() { return Prompt().ActiveSelf(); }
    std::string ShopPromptText() {
        return Tutorial().tutorialShopMessage->GetComponentInChildren<engine::UIText>(true)->text;
    }
    // Which markers are up, in the order buy, select, rotate, set.
    std::vector<bool> Markers() {
        RoomTutorial& t = Tutorial();
        return {t.tutorialBuy->ActiveSelf(), t.tutorialSelect->ActiveSelf(),
                t.tutorialRotate->ActiveSelf(), t.tutorialSet->ActiveSelf()};
    }
    static std::vector<bool> Only(int marker) {
        std::vector<bool> m(4, false);
        if (marker >= 0)
            m[static_cast<size_t>(marker)] = true;
        return m;
    }
    // The floor cells the room prompt's box lies over (a diamond and a rectangle overlap when
    // the rectangle holds a vertex of the diamond, or the diamond's middle).
    int FloorCellsUnderPrompt() {
        const engine::Vec3 at = Prompt().Position();
        const engine::Vec2 size = Prompt().GetComponent<engine::UIImage>()->WorldSize();
        auto inside = [&](engine::Vec2 p) {
            return std::abs(p.x - at.x) < size.x / 2 && std::abs(p.y - at.y) < size.y / 2;
        };
        int covered = 0;
        for (int x = MyRoom::FloorMin; x <= MyRoom::FloorMax; ++x) {
            for (int y = MyRoom::FloorMin; y <= MyRoom::FloorMax; ++y) {
                bool hit = inside(CellPoint(x, y));
                for (const engine::Vec2 corner : Room().roomGrid.CellCorners({x, y, 0}))
                    hit = hit || inside(corner);
                covered += hit ? 1 : 0;
            }
        }
        return covered;
    }
    void Open(const std::string& scene, int counter, double seeds, int held = 0) {
        Data().tutorialRoom = counter;
        Data().seeds = seeds;
        Data().currentFurniture = held;
        Enter(scene);
    }
};

enum { Buy, Select, Rotate, Set };

TEST_F(RoomTutorialTest, EnteringTheRoomRestartsTheStepItWasIn) {
    // seeds 0 and the eraser in hand keep the room's own per-frame step from moving on from 0
    // and 4, so the set-up's value is what stays.
    const int after[] = {0, 0, 2, 3, 4, 4, 4, 7, 4, 9, 4, 11, 11, 13};
    for (int before = 0; before <= 13; ++before) {
        SCOPED_TRACE(testing::Message() << "tutorialRoom " << before);
        Open("MyRoomSpy", before, 0, -1);
        EXPECT_EQ(FindBehaviour<CounterSpy>("Spy")->seen, after[before]);
        Enter("Lobby");
    }
}

TEST_F(RoomTutorialTest, EnteringTheShopChangesNothing) {
    for (int before : {0, 2, 4, 13}) {
        SCOPED_TRACE(before);
        Open("FurnitureShopSpy", before, 0);
        EXPECT_EQ(FindBehaviour<CounterSpy>("Spy")->seen, before);
        EXPECT_FALSE(Tutorial().tutorialShopMessage->ActiveSelf());
        Enter("Lobby");
    }
}

TEST_F(RoomTutorialTest, BeginsWithFiveSeeds) {
    Open("MyRoom", 0, 4);
    Step(5);
    EXPECT_EQ(Data().tutorialRoom, 0);
    EXPECT_FALSE(PromptShown());
    EXPECT_EQ(Markers(), Only(-1));

    Data().seeds = 5;
    Step();
    EXPECT_EQ(Data().tutorialRoom, 1);
    EXPECT_TRUE(PromptShown());
    EXPECT_EQ(PromptText(), "家具を購入しよう！");
    EXPECT_FLOAT_EQ(Prompt().Position().y, 60);
    EXPECT_EQ(Markers(), Only(Buy));
    EXPECT_TRUE(Scene().Tweens().IsTweening(*Tutorial().tutorialBuy));

    // Coming back at 1 starts over from 0, and the prompt returns at once.
    Enter("Lobby");
    Open("MyRoom", 1, 5);
    EXPECT_EQ(Data().tutorialRoom, 1);
    EXPECT_EQ(PromptText(), "家具を購入しよう！");
}

// The whole tutorial as a player goes through it, from the room with five seeds to the end.
TEST_F(RoomTutorialTest, WholeRunFromZeroToThirteen) {
    Open("MyRoom", 0, 5);
    EXPECT_EQ(Data().tutorialRoom, 1);
    EXPECT_FALSE(Room().eraserButton->ActiveSelf());

    TapHandler("Menu.TapFuniture");
    Step();
    ASSERT_EQ(Scene().Name(), "FurnitureShop");
    EXPECT_EQ(Data().tutorialRoom, 2);
    EXPECT_TRUE(Tutorial().tutorialShopMessage->ActiveSelf());
    EXPECT_EQ(ShopPromptText(), "家具を選ぼう！");

    TapTile(1);
    TapHandler("FurnitureShop.TapYesButton");
    // The shop's per-frame step saw the purchase's 3 in the same frame and praised it.
    EXPECT_EQ(Data().tutorialRoom, 4);
    ASSERT_EQ(Scene().Name(), "MyRoom");
    Step();
    EXPECT_EQ(Data().tutorialRoom, 6);
    EXPECT_EQ(PromptText(), "家具を置く床をタップしよう！");
    EXPECT_EQ(Markers(), Only(-1));

    TapCell(-5, -4);  // a free cell of the first-start room
    Step();
    EXPECT_EQ(Data().tutorialRoom, 8);
    EXPECT_EQ(PromptText(), "家具を回転させよう！");
    EXPECT_EQ(FloorCellsUnderPrompt(), 0) << "the piece to turn stays in view";
    EXPECT_EQ(Markers(), Only(Rotate));
    EXPECT_FLOAT_EQ(Room().doneButton->GetComponent<engine::UIImage>()->color.a, 0.3f);

    TapHandler("MyRoom.TapTurnButton");
    EXPECT_EQ(Data().tutorialRoom, 10);
    EXPECT_EQ(PromptText(), "家具の設置を決定しよう！");
    EXPECT_EQ(FloorCellsUnderPrompt(), 0);
    EXPECT_EQ(Markers(), Only(Set));

    TapHandler("MyRoom.TapDoneSetFurnitureButton");
    EXPECT_EQ(Data().tutorialRoom, 12);
    EXPECT_EQ(PromptText(), "家具の設置:達成！");
    EXPECT_FLOAT_EQ(Prompt().Position().y, 60);
    EXPECT_EQ(Markers(), Only(-1));
    EXPECT_EQ(StoredCell(5, 4), 11);  // the stool, turned once to face north-west
    EXPECT_EQ(Owned(1), 0);

    Step(119);
    EXPECT_EQ(Data().tutorialRoom, 12);
    Step(2);
    EXPECT_EQ(Data().tutorialRoom, 13);
    EXPECT_FALSE(PromptShown());
    EXPECT_EQ(Markers(), Only(-1));
}

TEST_F(RoomTutorialTest, ArrivingWithNothingInHandSendsThePlayerToTheList) {
    Data().furnitureNum[1] = 1;
    Open("MyRoom", 4, 0);
    EXPECT_EQ(Data().tutorialRoom, 5);
    EXPECT_EQ(PromptText(), "家具を選択しよう！");
    EXPECT_EQ(Markers(), Only(Select));

    TapHandler("Menu.TapFunitureSelect");
    Step(2);
    ASSERT_EQ(Scene().Name(), "FurnitureSelect");
    TapTile(1);
    ASSERT_EQ(Scene().Name(), "MyRoom");
    Step();
    // The set-up turned 5 into 4, the per-frame step 4 into 6.
    EXPECT_EQ(Data().tutorialRoom, 6);
    EXPECT_EQ(PromptText(), "家具を置く床をタップしよう！");

    // With the eraser in hand, 4 waits.
    Enter("Lobby");
    Open("MyRoom", 4, 0, -1);
    Step(3);
    EXPECT_EQ(Data().tutorialRoom, 4);
}

// The shop's free eraser at the shop step, a piece of the new room erased, the shop left by its
// back button (which sends the tutorial back to its start), then that piece picked from the
// list: the room neither lays its first pieces out again beside the erased one, nor leaves the
// player holding a piece with no way to put it back.
TEST_F(RoomTutorialTest, TheFreeEraserAtTheShopStepMakesNoPiecesAndTrapsNobody) {
    auto total = [&](int item) {  // on the floor and owned
        int n = Owned(item);
        for (const auto& row : Room().furnitureMap) {
            for (int32_t v : row)
                n += v / 10 == item ? 1 : 0;
        }
        return n;
    };
    Open("MyRoom", 0, 5);
    ASSERT_EQ(Data().tutorialRoom, 1);
    ASSERT_EQ(total(4), 2);  // the two bookshelves of the first start
    TapHandler("Menu.TapFuniture");
    Step();
    ASSERT_EQ(Data().tutorialRoom, 2);
    TapTile(0);
    Step();
    ASSERT_EQ(Data().currentFurniture, -1);
    TapCell(-2, -2);  // the back bookshelf
    Step();
    ASSERT_EQ(Owned(4), 1);

    TapHandler("Menu.TapFuniture");
    Step();
    TapHandler("FurnitureShop.TapBackButton");
    Step();
    ASSERT_EQ(Scene().Name(), "MyRoom");
    EXPECT_EQ(PieceAt(-2, -2), nullptr) << "laid out again";
    EXPECT_EQ(total(4), 2);
    EXPECT_EQ(Data().tutorialRoom, 1);

    TapHandler("Menu.TapFunitureSelect");
    Step(2);
    TapTile(4);
    Step();
    ASSERT_EQ(Data().currentFurniture, 4);
    EXPECT_TRUE(Bar().isPaused);
    ASSERT_TRUE(Room().eraserButton->ActiveSelf()) << "the only way to put the piece back";
    TapHandler("MyRoom.TapEraserButton");
    Step();
    EXPECT_EQ(Data().currentFurniture, 0);
    EXPECT_FALSE(Bar().isPaused);
    EXPECT_EQ(total(4), 2);
    TapHandler("Menu.TapFuniture");
    Step();
    EXPECT_EQ(Scene().Name(), "FurnitureShop") << "and the tutorial leads on";
}

TEST_F(RoomTutorialTest, DroppingOnAStandingPieceDoesNotAdvance) {
    Data().furnitureNum[1] = 1;
    StoreMap({{3, 3, 50}});
    Open("MyRoom", 6, 0, 1);
    ASSERT_EQ(Data().tutorialRoom, 6);
    TapCell(-3, -3);
    Step();
    EXPECT_TRUE(Room().isSetting);
    EXPECT_EQ(Data().tutorialRoom, 6);

    Sounds();
    TapHandler("MyRoom.TapDoneSetFurnitureButton");
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Sounds/TapCancel"});
    EXPECT_EQ(StoredCell(3, 3), 50);

    TapHandler("MyRoom.TapCancelSetButton");
    Step();
    EXPECT_EQ(Data().tutorialRoom, 6);
    EXPECT_EQ(Data().currentFurniture, 1);
    EXPECT_EQ(PromptText(), "家具を置く床をタップしよう！");
}

TEST_F(RoomTutorialTest, CancellingFromSevenToTenGoesBackToFour) {
    // The cancel's 4 becomes 6 again in the same frame, the piece being still in hand, and the
    // reopened room asks for a floor cell again.
    for (int step : {8, 10}) {
        SCOPED_TRACE(step);
        Data().furnitureNum[2] = 1;
        StoreMap({});
        Open("MyRoom", 6, 0, 2);
        TapCell(-4, -4);
        Step();
        ASSERT_EQ(Data().tutorialRoom, 8);
        if (step == 10) {
            TapHandler("MyRoom.TapTurnButton");
            ASSERT_EQ(Data().tutorialRoom, 10);
        }
        TapHandler("MyRoom.TapCancelSetButton");
        EXPECT_EQ(Data().tutorialRoom, 6);
        Step();
        EXPECT_EQ(Data().tutorialRoom, 6);
        EXPECT_EQ(Data().currentFurniture, 2);
        EXPECT_EQ(PromptText(), "家具を置く床をタップしよう！");
        Enter("Lobby");
    }
}

TEST_F(RoomTutorialTest, ReopeningAtTwelvePraisesAgainAndFinishes) {
    Open("MyRoom", 12, 0);
    EXPECT_EQ(Data().tutorialRoom, 12);
    EXPECT_EQ(PromptText(), "家具の設置:達成！");
    Step(121);
    EXPECT_EQ(Data().tutorialRoom, 13);
    EXPECT_FALSE(PromptShown());
}

TEST_F(RoomTutorialTest, FinishedTutorialStaysHidden) {
    Open("MyRoom", 13, 1000);
    Tutorial().tutorialRoomMessage->SetActive(true);
    Tutorial().tutorialSet->SetActive(true);
    Step();
    EXPECT_FALSE(PromptShown());
    EXPECT_EQ(Markers(), Only(-1));
    EXPECT_EQ(Data().tutorialRoom, 13);
}

TEST_F(RoomTutorialTest, ShopPromptByStep) {
    struct Case {
        int before, after;
        bool shown;
        const char* text;
    };
    const Case cases[] = {{0, 0, false, ""},  {1, 2, true, "家具を選ぼう！"},
                          {2, 2, false, ""},  {3, 4, true, "家具の購入：達成！"},
                          {4, 4, false, ""},  {5, 5, false, ""},
                          {13, 13, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        Open("FurnitureShop", c.before, 0);
        Step();
        EXPECT_EQ(Data().tutorialRoom, c.after);
        EXPECT_EQ(Tutorial().tutorialShopMessage->ActiveSelf(), c.shown);
        if (c.shown) {
            EXPECT_EQ(ShopPromptText(), c.text);
        }
        Enter("Lobby");
    }
}

}  // namespace
}  // namespace game::test
