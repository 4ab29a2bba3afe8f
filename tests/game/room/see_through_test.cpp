// The room hamster stays in sight behind a tall piece: the piece drawn over it turns see-through
// while it stands there and opaque again once it stands clear, and pieces behind it or beside it
// never fade.

#include "room/see_through.h"
#include "game/room/room_test_kit.h"

namespace game::test {
namespace {

class SeeThroughTest : public RoomTest {
  protected:
    // The room with a bookshelf (tall) at (-4, -4) and a stool at (-2, -5), the hamster kept on
    // the anchor of (x, y) and held there by a piece in hand.
    void OpenRoomWithHamsterAt(int x, int y) {
        StoreMap({{4, 4, 40}, {2, 5, 10}});
        Data().tutorialRoom = 13;
        Data().currentFurniture = 2;
        Data().furnitureNum[2] = 1;
        engine::IsoGrid grid;
        grid.origin = {0, 72};
        const engine::Vec3 at = grid.CellToWorld({x, y, 0});
        (*Data().hamsterPos) = {at.x, at.y};
        Enter("MyRoom");
        Step(30);
    }
    float AlphaAt(int x, int y) {
        engine::SceneObject* piece = PieceAt(x, y);
        EXPECT_NE(piece, nullptr);
        return piece ? piece->GetComponent<engine::SpriteRenderer>()->color.a : -1;
    }
};

TEST_F(SeeThroughTest, ATallPieceInFrontTurnsSeeThrough) {
    struct Case {
        const char* name;
        int x, y;
        float shelf;
    };
    const Case cases[] = {
        {"right behind the shelf", -3, -3, SeeThroughFurniture::SeeThroughAlpha},
        {"in front of the shelf", -5, -5, 1},
        {"beside the shelf", -4, -2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenRoomWithHamsterAt(c.x, c.y);
        ASSERT_EQ(TheHamster().CurrentCell(), (engine::Vec3i{c.x, c.y, 0}));
        EXPECT_FLOAT_EQ(AlphaAt(-4, -4), c.shelf);
        EXPECT_FLOAT_EQ(AlphaAt(-2, -5), 1);
        Enter("Lobby");
    }

    // Once the hamster stands clear the shelf comes back.
    OpenRoomWithHamsterAt(-3, -3);
    ASSERT_LT(AlphaAt(-4, -4), 1);
    engine::IsoGrid grid;
    grid.origin = {0, 72};
    TheHamster().Object().SetPosition(grid.CellToWorld({-6, -6, 0}));
    Scene().Tweens().Kill(TheHamster().Object());
    Step(30);
    EXPECT_FLOAT_EQ(AlphaAt(-4, -4), 1);
}

}  // namespace
}  // namespace game::test
