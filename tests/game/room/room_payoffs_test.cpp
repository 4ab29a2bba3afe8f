// The room's payoffs through the real scenes: a turned piece hops and comes back exactly to its
// cell however fast the turns come, a confirmed piece settles with a puff, an erased piece goes
// in a puff in the reloaded room, a bought piece sparkles where it lands, each only once.

#include "room/room_payoffs.h"
#include "game/room/room_test_kit.h"

namespace game::test {
namespace {

class RoomPayoffsTest : public RoomTest {
  protected:
    void OpenRoom(const std::vector<Cell>& cells, int held) {
        StoreMap(cells);
        Data().tutorialRoom = 13;
        Data().currentFurniture = held;
        if (held > 0)
            Data().furnitureNum[static_cast<size_t>(held)] = 1;
        Enter("MyRoom");
    }
    // Live effect objects of that name ("Puff", "Sparkles").
    std::vector<engine::SceneObject*> Effects(const std::string& name) {
        std::vector<engine::SceneObject*> out;
        Scene().ForEachObject([&](engine::SceneObject& o) {
            if (o.Name() == name && !o.IsPendingRemoval())
                out.push_back(&o);
        });
        return out;
    }
    static int Frames(float seconds) { return static_cast<int>(seconds * 60) + 2; }
    void ExpectAtRest(engine::SceneObject& piece, int x, int y) {
        const engine::Vec3 anchor = Room().roomGrid.CellToWorld({x, y, 0});
        EXPECT_FLOAT_EQ(piece.Position().x, anchor.x);
        EXPECT_FLOAT_EQ(piece.Position().y, anchor.y);
        EXPECT_FLOAT_EQ(piece.LocalScale().x, 1);
        EXPECT_FLOAT_EQ(piece.LocalScale().y, 1);
    }
};

TEST_F(RoomPayoffsTest, TurnsHopAndComeBackToTheirCell) {
    OpenRoom({}, 2);
    TapCell(-3, -4);
    Step();
    engine::SceneObject* piece = PieceAt(-3, -4);
    ASSERT_NE(piece, nullptr);
    const float restY = Room().roomGrid.CellToWorld({-3, -4, 0}).y;

    TapHandler("MyRoom.TapTurnButton");
    Step(Frames(TurnHopSeconds) / 2 - 2);
    EXPECT_GT(piece->Position().y, restY + 1) << "in the air halfway through the hop";
    Step(Frames(TurnHopSeconds));
    ExpectAtRest(*piece, -3, -4);

    // Turns hard on each other's heels never leave it off its cell.
    for (int i = 0; i < 3; ++i) {
        TapHandler("MyRoom.TapTurnButton");
        Step();
    }
    Step(Frames(TurnHopSeconds));
    ExpectAtRest(*piece, -3, -4);
    EXPECT_EQ(Room().furnitureMap[3][4], 20);  // four turns: back to SW
}

TEST_F(RoomPayoffsTest, DoneSettlesThePieceWithAPuff) {
    OpenRoom({}, 2);
    TapCell(-3, -4);
    Step();
    TapHandler("MyRoom.TapTurnButton");
    EXPECT_TRUE(Effects("Puff").empty());
    TapHandler("MyRoom.TapDoneSetFurnitureButton");
    ASSERT_EQ(Effects("Puff").size(), 1u);
    const engine::Vec3 anchor = Room().roomGrid.CellToWorld({-3, -4, 0});
    EXPECT_FLOAT_EQ(Effects("Puff")[0]->Position().x, anchor.x);
    EXPECT_FLOAT_EQ(Effects("Puff")[0]->Position().y, anchor.y);
    engine::SceneObject* piece = PieceAt(-3, -4);
    ASSERT_NE(piece, nullptr);
    Step(Frames(SettleSeconds));
    ExpectAtRest(*piece, -3, -4);
    Step(60);
    EXPECT_TRUE(Effects("Puff").empty()) << "the puff goes by itself";
}

TEST_F(RoomPayoffsTest, AnErasedPieceGoesInAPuffOnce) {
    OpenRoom({{4, 5, 53}}, -1);
    TapCell(-4, -5);
    Step();
    ASSERT_EQ(Scene().Name(), "MyRoom");
    ASSERT_EQ(Room().furnitureMap[4][5], 0);
    const auto puffs = Effects("Puff");
    ASSERT_EQ(puffs.size(), 1u);
    const engine::Vec3 anchor = Room().roomGrid.CellToWorld({-4, -5, 0});
    EXPECT_FLOAT_EQ(puffs[0]->Position().x, anchor.x);
    EXPECT_FLOAT_EQ(puffs[0]->Position().y, anchor.y);
    EXPECT_EQ(Data().roomPayoff.kind, GameData::RoomPayoff::Kind::None);

    Enter("Lobby");
    Enter("MyRoom");
    EXPECT_TRUE(Effects("Puff").empty());
}

TEST_F(RoomPayoffsTest, ABoughtPieceSparklesWhereItLandsOnce) {
    Data().seeds = 100;
    Data().tutorialRoom = 13;
    Enter("FurnitureShop");
    Step();
    TapTile(1);
    TapHandler("FurnitureShop.TapYesButton");
    Step();
    ASSERT_EQ(Scene().Name(), "MyRoom");
    const auto sparkles = Effects("Sparkles");
    ASSERT_EQ(sparkles.size(), 1u);
    ASSERT_NE(Cursor(), nullptr);
    EXPECT_FLOAT_EQ(sparkles[0]->Position().x, Cursor()->Position().x);
    EXPECT_FLOAT_EQ(sparkles[0]->Position().y, Cursor()->Position().y);
    EXPECT_EQ(Data().roomPayoff.kind, GameData::RoomPayoff::Kind::None);

    // Picked from the owned list, the same piece arrives without one.
    Enter("FurnitureSelect");
    Step(2);
    TapTile(1);
    Step();
    ASSERT_EQ(Scene().Name(), "MyRoom");
    EXPECT_TRUE(Effects("Sparkles").empty());
}

}  // namespace
}  // namespace game::test
