// The held piece's cursor image and the mark under it, through the real room scene: where a
// piece first shows when the room opens with it in hand, how it goes from cell to cell with the
// pointer, that a release puts the piece on the marked cell, and the mark's kind by what is in
// hand and what stands on the cell.

#include "game/room/room_test_kit.h"
#include "room/cell_highlight.h"

namespace game::test {
namespace {

using Mark = CellHighlight::Mark;

class PlacementCursorTest : public RoomTest {
  protected:
    // Opens the room holding `held` on a map of `cells`, the hamster kept at the anchor of
    // (hx, hy), the pointer where the shop's yes button was.
    void OpenRoom(const std::vector<Cell>& cells, int held, engine::Vec3i hamster = {-6, -6, 0}) {
        StoreMap(cells);
        Data().tutorialRoom = 13;
        Data().currentFurniture = held;
        if (held > 0)
            Data().furnitureNum[static_cast<size_t>(held)] = 1;
        const engine::Vec3 h = Anchor(hamster.x, hamster.y);
        (*Data().hamsterPos) = {h.x, h.y};
        runner->Move(-70, -42);
        Enter("MyRoom");
    }
    static engine::Vec3 Anchor(int x, int y) {
        engine::IsoGrid grid;
        grid.origin = {0, 72};
        return grid.CellToWorld({x, y, 0});
    }
    void ExpectCursorOver(int x, int y) {
        engine::SceneObject* cursor = Cursor();
        ASSERT_NE(cursor, nullptr);
        ASSERT_EQ(Room().CursorCell(), (engine::Vec3i{x, y, 0}));
        EXPECT_FLOAT_EQ(cursor->Position().x, Anchor(x, y).x);
        EXPECT_FLOAT_EQ(cursor->Position().y, Anchor(x, y).y + MyRoom::CursorLift);
    }
    CellHighlight& Highlight() { return *FindBehaviour<CellHighlight>("CellHighlight"); }
    bool HighlightShown() {
        return FindBehaviour<engine::SpriteRenderer>("CellHighlight")->enabled;
    }
};

// Opened after a purchase, the piece shows on a free cell near the floor's middle, clear of the
// hamster, and waits there while the pointer rests where the shop's button was.
TEST_F(PlacementCursorTest, ABoughtPieceLandsOnAFreeCellNearTheMiddle) {
    struct Case {
        const char* name;
        std::vector<Cell> cells;
        engine::Vec3i hamster;
        engine::Vec3i landing;
    };
    const Case cases[] = {
        {"an empty floor", {}, {-6, -6, 0}, {-4, -4, 0}},
        {"the middle taken: the free cell behind it", {{4, 4, 60}}, {-6, -6, 0}, {-3, -3, 0}},
        {"the hamster in the middle", {}, {-4, -4, 0}, {-3, -3, 0}},
        {"the middle and the cell behind taken",
         {{4, 4, 60}, {3, 3, 10}},
         {-6, -6, 0},
         {-5, -5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenRoom(c.cells, 1, c.hamster);
        Step();
        ExpectCursorOver(c.landing.x, c.landing.y);
        Step(60);
        ExpectCursorOver(c.landing.x, c.landing.y);
        EXPECT_EQ(Highlight().MarkedCell(), c.landing);
        EXPECT_EQ(Highlight().CurrentMark(), Mark::Free);
        Enter("Lobby");
    }
}

TEST_F(PlacementCursorTest, FollowsThePointerCellByCellAndDropsWhereItIsMarked) {
    OpenRoom({{4, 4, 60}}, 2);
    Step();
    // Anywhere inside a cell's diamond puts the piece over that cell's anchor.
    const struct {
        float dx, dy;
        int x, y;
    } moves[] = {{0, 0, -6, -6}, {10, 3, -6, -6}, {-14, -2, -2, -2}, {0, 0, -5, -3}};
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << m.x << "," << m.y);
        const engine::Vec3 a = Anchor(m.x, m.y);
        runner->Move(a.x + m.dx, a.y + m.dy);
        Step();
        ExpectCursorOver(m.x, m.y);
    }
    // Off the floor it follows the pointer itself, and nothing is marked.
    runner->Move(150, -150);
    Step();
    EXPECT_FALSE(Room().CursorCell().has_value());
    EXPECT_FLOAT_EQ(Cursor()->Position().x, 150);
    EXPECT_FLOAT_EQ(Cursor()->Position().y, -150);
    EXPECT_FALSE(HighlightShown());

    // A release lands the piece on the cell that was marked.
    const engine::Vec3 a = Anchor(-3, -5);
    runner->Move(a.x + 5, a.y - 2);
    Step();
    EXPECT_EQ(Highlight().MarkedCell(), (engine::Vec3i{-3, -5, 0}));
    TapAt(a.x + 5, a.y - 2);
    EXPECT_EQ(Room().furnitureMap[3][5], 20);
    engine::SceneObject* piece = PieceAt(-3, -5);
    ASSERT_NE(piece, nullptr);
    EXPECT_FLOAT_EQ(piece->Position().x, a.x);
    EXPECT_FLOAT_EQ(piece->Position().y, a.y);
    EXPECT_EQ(Cursor(), nullptr);
}

TEST_F(PlacementCursorTest, TheMarkSaysWhatAReleaseDoes) {
    struct Case {
        const char* name;
        int held;
        engine::Vec3i cell;
        Mark mark;
    };
    const std::vector<Cell> cells = {{4, 4, 60}};
    const Case cases[] = {
        {"a piece over a free cell", 1, {-3, -3, 0}, Mark::Free},
        {"a piece over a piece it would replace", 1, {-4, -4, 0}, Mark::Replace},
        {"the eraser over a piece", -1, {-4, -4, 0}, Mark::Remove},
        {"the eraser over a free cell", -1, {-3, -3, 0}, Mark::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenRoom(cells, c.held);
        const engine::Vec3 a = Anchor(c.cell.x, c.cell.y);
        runner->Move(a.x, a.y);
        Step(2);
        EXPECT_EQ(Highlight().CurrentMark(), c.mark);
        EXPECT_EQ(HighlightShown(), c.mark != Mark::None);
        if (c.mark != Mark::None) {
            const engine::Vec3 at =
                FindBehaviour<CellHighlight>("CellHighlight")->Object().Position();
            EXPECT_FLOAT_EQ(at.x, a.x);
            EXPECT_FLOAT_EQ(at.y, a.y);
        }
        Enter("Lobby");
    }

    // Nothing in hand: nothing marked. A piece being set: its cell stays marked.
    OpenRoom(cells, 0);
    Step(2);
    EXPECT_FALSE(HighlightShown());
    Enter("Lobby");
    OpenRoom(cells, 3);
    TapCell(-5, -4);
    runner->Move(150, -150);
    Step(2);
    ASSERT_TRUE(Room().isSetting);
    EXPECT_EQ(Highlight().MarkedCell(), (engine::Vec3i{-5, -4, 0}));
    EXPECT_EQ(Highlight().CurrentMark(), Mark::Free);
}

}  // namespace
}  // namespace game::test
