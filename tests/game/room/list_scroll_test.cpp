// Dragging the shop's list: the rows follow the pointer within their limits, a drag is never a
// tap on the tile it began on, a small wobble still is, presses outside the list's window (or
// on a panel over it) do not scroll, and the tiles answer taps again after a drag.

#include "game/room/room_test_kit.h"
#include "room/furniture_shop.h"

namespace game::test {
namespace {

class ListScrollTest : public RoomTest {
  protected:
    void SetUp() override {
        Data().seeds = 1e6;
        Data().tutorialRoom = 13;
        Enter("FurnitureShop");
        Step();
        Sounds();
    }
    FurnitureShop& Shop() { return *FindBehaviour<FurnitureShop>("Content"); }
    // Press at (x, y), move by dy in steps of 10 units a frame, release where it ended.
    void Drag(float x, float y, float dy) {
        runner->Press(x, y);
        Step();
        const int steps = static_cast<int>(std::abs(dy) / 10);
        for (int i = 1; i <= steps; ++i) {
            runner->Move(x, y + dy * static_cast<float>(i) / static_cast<float>(steps));
            Step();
        }
        runner->Release(x, y + dy);
        Step();
    }
    engine::Vec3 TileAt(int n) { return Tile(n)->Object().Position(); }
};

TEST_F(ListScrollTest, DraggingScrollsAndTapsNothing) {
    const engine::Vec3 start = TileAt(4);
    Drag(start.x, start.y, 150);
    EXPECT_FLOAT_EQ(List().Scroll(), 150);
    EXPECT_FLOAT_EQ(TileAt(4).y, start.y + 150);
    EXPECT_TRUE(Shop().selectable);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(FindBehaviour<engine::UIText>("Description")->text, "家具をタップしてね");

    // Back down past the top: the list stops at its resting place.
    Drag(0, 0, -400);
    EXPECT_FLOAT_EQ(List().Scroll(), 0);
    // Up past the end: the last row stops at the window's foot.
    Drag(0, -100, 1000);
    EXPECT_FLOAT_EQ(List().Scroll(), List().MaxScroll());
    EXPECT_GT(List().MaxScroll(), 0);

    // The tiles answer taps again.
    TapTile(15);
    EXPECT_FALSE(Shop().selectable);
    EXPECT_EQ(Shop().currentNum, 15);
}

TEST_F(ListScrollTest, SmallWobbleIsStillATap) {
    const engine::Vec3 at = TileAt(2);
    runner->Press(at.x, at.y);
    Step();
    runner->Move(at.x + 3, at.y + 5);
    Step();
    runner->Release(at.x + 3, at.y + 5);
    Step();
    EXPECT_FLOAT_EQ(List().Scroll(), 0);
    EXPECT_FALSE(Shop().selectable);
    EXPECT_EQ(Shop().currentNum, 2);
}

TEST_F(ListScrollTest, PressesOutsideTheWindowOrOnThePanelDoNotScroll) {
    Drag(0, 250, 100);  // the header
    EXPECT_FLOAT_EQ(List().Scroll(), 0);
    Drag(0, -250, 100);  // the description
    EXPECT_FLOAT_EQ(List().Scroll(), 0);

    TapTile(4);
    ASSERT_FALSE(Shop().selectable);
    const engine::Vec3 panel = Shop().ynPannel->Position();
    Drag(panel.x, panel.y + 60, 100);
    EXPECT_FLOAT_EQ(List().Scroll(), 0);
}

// The fades and the bar follow the scroll: the bottom fade while rows lie below, the top fade
// once rows lie above, the thumb from the bar's top to its foot; a list that fits shows none.
TEST_F(ListScrollTest, FadesAndBarShowWhereMoreRowsLie) {
    auto* hint = FindBehaviour<ListScrollHint>("ScrollHint");
    ASSERT_NE(hint, nullptr);
    ListScroll& list = List();
    const float max = list.MaxScroll();
    ASSERT_GT(max, 2 * ListScrollHint::FadeDistance);
    const float barTop = list.WindowTop() - ListScrollHint::BarInset;
    const float barFoot = list.WindowTop() - list.windowHeight + ListScrollHint::BarInset;
    const auto thumbTop = [&] {
        return hint->thumb->Object().Position().y + hint->thumb->size.y / 2;
    };
    const auto thumbFoot = [&] {
        return hint->thumb->Object().Position().y - hint->thumb->size.y / 2;
    };
    struct Case {
        float scroll;
        float topAlpha, bottomAlpha;
    };
    const Case cases[] = {
        {0, 0, 1}, {ListScrollHint::FadeDistance / 2, 0.5f, 1}, {max / 2, 1, 1}, {max, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scrolled " << c.scroll);
        list.SetScroll(c.scroll);
        Step();
        EXPECT_FLOAT_EQ(hint->topFade->color.a, c.topAlpha);
        EXPECT_FLOAT_EQ(hint->bottomFade->color.a, c.bottomAlpha);
        EXPECT_TRUE(hint->thumb->Object().ActiveInHierarchy());
        EXPECT_LT(hint->thumb->size.y, barTop - barFoot);
        EXPECT_LE(thumbTop(), barTop + 0.01f);
        EXPECT_GE(thumbFoot(), barFoot - 0.01f);
    }
    list.SetScroll(0);
    Step();
    EXPECT_FLOAT_EQ(thumbTop(), barTop);
    list.SetScroll(max);
    Step();
    EXPECT_FLOAT_EQ(thumbFoot(), barFoot);

    // Two owned pieces fit in the window: no fade, no bar.
    Data().furnitureNum[1] = 2;
    Data().furnitureNum[3] = 1;
    Enter("FurnitureSelect");
    Step(2);
    hint = FindBehaviour<ListScrollHint>("ScrollHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(List().MaxScroll(), 0);
    EXPECT_FLOAT_EQ(hint->topFade->color.a, 0);
    EXPECT_FLOAT_EQ(hint->bottomFade->color.a, 0);
    EXPECT_FALSE(hint->thumb->Object().ActiveInHierarchy());
    EXPECT_FALSE(hint->track->Object().ActiveInHierarchy());
}

}  // namespace
}  // namespace game::test
