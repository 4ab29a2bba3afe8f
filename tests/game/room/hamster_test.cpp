// The room hamster through the real room scene with a scripted random source: where it walks,
// how long a walk and its rest take, staying put while a piece is in hand, sweeping after a
// tap, a room whose every target cell is taken, its pictures by direction, its drawing order
// and the position it keeps between visits.

#include <cmath>
#include <random>
#include <set>

#include "game/room/room_test_kit.h"
#include "platform/animator.h"
#include "platform/tween.h"
#include "room/floor_paths.h"

namespace game::test {
namespace {

class HamsterTest : public RoomTest {
  protected:
    // Opens the room on `cells` with the hamster standing at `at`.
    void OpenRoom(const std::vector<Cell>& cells, engine::Vec2 at, int held = 0) {
        StoreMap(cells);
        Data().tutorialRoom = 13;
        Data().currentFurniture = held;
        (*Data().hamsterPos) = {at.x, at.y};
        Enter("MyRoom");
    }
    engine::Vec3 Position() { return TheHamster().Object().Position(); }
    int AnimeType() { return TheHamster().animator->GetInteger("Anime_type"); }
    bool Walking() { return Scene().Tweens().IsTweening(TheHamster().Object()); }
    // The room's grid, also before the room is open.
    static engine::Vec3 CellWorld(int x, int y) {
        engine::IsoGrid grid;
        grid.origin = {0, 72};
        return grid.CellToWorld({x, y, 0});
    }
    // The walk's time: the distance to the target's coordinates taken as a point, over 10.
    static double WalkSeconds(engine::Vec2 from, int x, int y) {
        return std::hypot(from.x - static_cast<float>(x), from.y - static_cast<float>(y)) / 10;
    }
    static int Frames(double seconds) { return static_cast<int>(std::ceil(seconds * 60)); }
};

// The first-start pieces that lie in the hamster's target area.
const std::vector<RoomTest::Cell> Taken = {{3, 4, 50}, {4, 4, 60}, {4, 5, 53}, {6, 5, 22}};

TEST_F(HamsterTest, TargetsAreFreeCellsOfTheSixteen) {
    OpenRoom(Taken, {0, -56});
    std::set<std::pair<int, int>> seen;
    for (int frame = 0; frame < 60 * 600; ++frame) {
        const engine::Vec3i t = TheHamster().targetPoint;
        seen.insert({t.x, t.y});
        Step();
    }
    EXPECT_GT(seen.size(), 8u);  // it gets around
    for (auto [x, y] : seen) {
        SCOPED_TRACE(testing::Message() << "target " << x << "," << y);
        EXPECT_GE(x, -6);
        EXPECT_LE(x, -3);
        EXPECT_GE(y, -6);
        EXPECT_LE(y, -3);
        EXPECT_EQ(Room().CellValue({x, y, 0}), 0);
    }
}

TEST_F(HamsterTest, WalkThenRestThenWalkAgain) {
    const engine::Vec2 start{0, -24};  // the anchor of (-3, -3): free, with a clear way west
    // A taken cell is drawn again: (-4, -4) holds the low table.
    random.QueueInt(-4).QueueInt(-4).QueueInt(-5).QueueInt(-3);
    OpenRoom(Taken, start);
    EXPECT_EQ(random.Pending(), 0u);
    Hamster& h = TheHamster();
    EXPECT_EQ(h.targetPoint, (engine::Vec3i{-5, -3, 0}));
    EXPECT_TRUE(Walking());

    const double walk = WalkSeconds(start, -5, -3);
    random.QueueInt(-6).QueueInt(-6);
    Step(Frames(walk));
    EXPECT_FALSE(Walking());
    EXPECT_FLOAT_EQ(Position().x, CellWorld(-5, -3).x);
    EXPECT_FLOAT_EQ(Position().y, CellWorld(-5, -3).y);
    EXPECT_EQ(AnimeType(), Hamster::Standing);
    // A second's rest, then the next walk draws its target.
    Step(Frames(1.0) - 2);
    EXPECT_EQ(random.Pending(), 2u);
    Step(3);
    EXPECT_EQ(random.Pending(), 0u);
    EXPECT_EQ(h.targetPoint, (engine::Vec3i{-6, -6, 0}));
    EXPECT_TRUE(Walking());
}

TEST_F(HamsterTest, StaysOnItsCellWithAPieceInHand) {
    Data().furnitureNum[1] = 1;
    const engine::Vec3 middle = [&] {
        engine::IsoGrid grid;
        grid.origin = {0, 72};
        return grid.CellToWorld({-4, -3, 0});
    }();
    const engine::Vec2 offCentre{middle.x + 9, middle.y - 3};
    OpenRoom({}, offCentre, 1);
    Hamster& h = TheHamster();
    EXPECT_EQ(h.targetPoint, (engine::Vec3i{-4, -3, 0}));
    for (int walk = 0; walk < 3; ++walk) {
        Step(Frames(WalkSeconds(offCentre, -4, -3) + 1.0) + 1);
        EXPECT_EQ(h.targetPoint, (engine::Vec3i{-4, -3, 0}));
        EXPECT_FLOAT_EQ(Position().x, middle.x);
        EXPECT_FLOAT_EQ(Position().y, middle.y);
    }
}

// Standing still in front of a piece, the hamster's body covers the lower half of the piece's
// cell; with a piece in hand a tap there replaces the piece instead of making it sweep.
TEST_F(HamsterTest, WithAPieceInHandATapOverItGoesToTheCellBehind) {
    Data().furnitureNum[1] = 1;
    engine::IsoGrid grid;
    grid.origin = {0, 72};
    const engine::Vec3 front = grid.CellToWorld({-5, -5, 0});
    OpenRoom({{4, 4, 50}}, {front.x, front.y}, 1);
    Step(2);
    const engine::Vec3 behind = grid.CellToWorld({-4, -4, 0});
    TapAt(behind.x, behind.y - 6);  // on the piece's cell, inside the hamster's tap area
    EXPECT_FALSE(TheHamster().isBrooming);
    EXPECT_TRUE(Room().isSetting) << "the tap reached the piece";
    EXPECT_EQ(Room().furnitureMap[4][4], 10);

    // Nothing in hand: the hamster takes the tap again.
    Data().currentFurniture = 0;
    Room().isSetting = false;
    Step();
    TapHandler("Hamster.TapHamster");
    EXPECT_TRUE(TheHamster().isBrooming);
}

TEST_F(HamsterTest, TapStopsItToSweepUntilTheNextWalk) {
    const engine::Vec2 start{0, -56};
    random.QueueInt(-6).QueueInt(-6);
    OpenRoom({}, start);
    Step(60);
    ASSERT_TRUE(Walking());
    TapHandler("Hamster.TapHamster");
    Hamster& h = TheHamster();
    EXPECT_TRUE(h.isBrooming);
    EXPECT_FALSE(Walking());
    const engine::Vec3 stopped = Position();
    EXPECT_EQ(h.targetPoint, h.CurrentCell());
    Step();
    EXPECT_EQ(AnimeType(), Hamster::Broom);
    EXPECT_NE(h.spRenderer->sprite->path.find("Hamster_Broom"), std::string::npos);

    // It sweeps on the spot for the rest of the walk's time and its rest.
    const double walk = WalkSeconds(start, -6, -6);
    random.QueueInt(-3).QueueInt(-3);
    Step(Frames(walk + 1.0) - 62 - 2);
    EXPECT_TRUE(h.isBrooming);
    EXPECT_EQ(AnimeType(), Hamster::Broom);
    EXPECT_EQ(Position(), stopped);
    Step(4);
    EXPECT_FALSE(h.isBrooming);
    EXPECT_EQ(h.targetPoint, (engine::Vec3i{-3, -3, 0}));
    EXPECT_TRUE(Walking());
    EXPECT_NE(AnimeType(), Hamster::Broom);
}

TEST_F(HamsterTest, FullRoomKeepsItOnItsCell) {
    std::vector<Cell> full;
    for (int r = 3; r <= 6; ++r) {
        for (int c = 3; c <= 6; ++c)
            full.push_back({r, c, 10});
    }
    // Queued draws that must stay unused: with nowhere to go nothing is drawn.
    random.QueueInt(-3).QueueInt(-3);
    OpenRoom(full, {0, -56});
    Hamster& h = TheHamster();
    EXPECT_EQ(random.Pending(), 2u);
    EXPECT_EQ(h.targetPoint, h.CurrentCell());
    Step(60 * 30);
    EXPECT_EQ(random.Pending(), 2u);
    random.Clear();
}

TEST_F(HamsterTest, PictureFollowsTheWalkingDirection) {
    struct Case {
        float vx, vy;  // target minus hamster, world units
        int type;
    };
    const Case cases[] = {
        {100, 10, Hamster::WalkRight},   {-100, 10, Hamster::WalkLeft},
        {10, 100, Hamster::WalkUp},      {10, -100, Hamster::WalkDown},
        {1.5f, 0.5f, Hamster::Standing}, {0.5f, -2, Hamster::Standing},
        {3, 2.5f, Hamster::WalkRight},   {2.5f, -3, Hamster::WalkDown},
        {0, 0, Hamster::Standing},
    };
    OpenRoom({}, {0, -56});
    Hamster& h = TheHamster();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vx << "," << c.vy);
        Scene().Tweens().Kill(h.Object());
        h.targetPoint = {-4, -4, 0};
        const engine::Vec3 target = CellWorld(-4, -4);
        h.Object().SetPosition({target.x - c.vx, target.y - c.vy, 0});
        Step();
        EXPECT_EQ(AnimeType(), c.type);
    }
    h.isBrooming = true;
    Step();
    EXPECT_EQ(AnimeType(), Hamster::Broom);
}

TEST_F(HamsterTest, StartsOnTheFloor) {
    struct Case {
        engine::Vec2 kept;
        int x, y;  // the floor cell it starts on
    };
    // A new run's (0, -170) lies under the floor's front corner.
    const Case cases[] = {{{0, -170}, -6, -6}, {{0, 250}, -2, -2}, {{-250, -56}, -6, -2}};
    Data().furnitureNum[1] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kept.x << "," << c.kept.y);
        OpenRoom({}, c.kept, 1);  // with a piece in hand it stays where it starts
        EXPECT_EQ(TheHamster().CurrentCell(), (engine::Vec3i{c.x, c.y, 0}));
        EXPECT_FLOAT_EQ(Position().x, CellWorld(c.x, c.y).x);
        EXPECT_FLOAT_EQ(Position().y, CellWorld(c.x, c.y).y);
        Enter("Lobby");
    }
    // On the floor, it starts exactly where it was.
    OpenRoom({}, {9, -50}, 1);
    EXPECT_NEAR(Position().x, 9, 0.5);
    EXPECT_NEAR(Position().y, -50, 0.5);
}

TEST_F(HamsterTest, DrawsByItsCellAndKeepsItsPlaceBetweenVisits) {
    OpenRoom({}, {0, -56});
    Step(200);
    Hamster& h = TheHamster();
    const engine::Vec3i cell = h.CurrentCell();
    EXPECT_EQ(h.spRenderer->sortingOrder, -(cell.x + cell.y));
    // Stored in its per-frame step, before that frame's part of the walk.
    const engine::Vec3 p = Position();
    EXPECT_NEAR((*Data().hamsterPos)[0], p.x, 1.0);
    EXPECT_NEAR((*Data().hamsterPos)[1], p.y, 1.0);

    Enter("Lobby");
    Step(10);
    Enter("MyRoom");
    // The state record carried the same position: the hamster starts where it was left.
    const engine::Vec3 again = TheHamster().Object().Position();
    const double drift = std::hypot(again.x - p.x, again.y - p.y);
    EXPECT_LT(drift, 1.0);  // at most the first frame of its next walk
}

// Over many walks on rooms of every kind the hamster never stands in a cell that holds a piece:
// not at the end of a walk, not on the way (it goes round), not where it starts.
TEST_F(HamsterTest, NeverSetsFootOnAPieceOverManyWalks) {
    const std::vector<Cell> firstStart = {{2, 2, 40}, {2, 3, 20}, {2, 4, 13}, {2, 6, 30},
                                          {3, 2, 13}, {3, 4, 50}, {4, 4, 60}, {4, 5, 53},
                                          {5, 2, 33}, {6, 2, 43}, {6, 5, 22}};
    // A wall across the middle with one gap, and a ring round the floor's middle cell.
    const std::vector<Cell> wall = {{4, 2, 10}, {4, 3, 10}, {4, 4, 10}, {4, 5, 10}};
    const std::vector<Cell> ring = {{3, 3, 10}, {3, 4, 10}, {3, 5, 10}, {4, 3, 10},
                                    {4, 5, 10}, {5, 3, 10}, {5, 4, 10}, {5, 5, 10}};
    const std::vector<std::vector<Cell>> rooms = {firstStart, wall, ring, Taken};
    const engine::Vec2 starts[] = {{0, -56}, {0, -170}, {-40, -20}, {30, 10}};
    int walks = 0;
    for (size_t room = 0; room < rooms.size(); ++room) {
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(testing::Message() << "room " << room << ", seed " << seed);
            std::mt19937 draws(seed);
            random.Clear();
            for (int i = 0; i < 4000; ++i)
                random.QueueInt(std::uniform_int_distribution<int>(-6, -3)(draws));
            OpenRoom(rooms[room], starts[seed - 1]);
            engine::Vec3i target = TheHamster().targetPoint;
            for (int frame = 0; frame < 60 * 120; ++frame) {
                Step();
                const engine::Vec3i cell = TheHamster().CurrentCell();
                ASSERT_EQ(Room().CellValue(cell), 0)
                    << "in cell " << cell.x << "," << cell.y << " at frame " << frame;
                if (TheHamster().targetPoint != target) {
                    target = TheHamster().targetPoint;
                    ++walks;
                    ASSERT_EQ(Room().CellValue(target), 0);
                }
            }
            Enter("Lobby");
        }
    }
    random.Clear();
    EXPECT_GT(walks, 100);
}

// A piece put down where the hamster stands (or dropped over a piece onto its cell) sends it
// off that cell at once, to the nearest free one, while the piece is still being set; it then
// stays there for as long as the piece is in hand.
TEST_F(HamsterTest, StepsOffACellAPieceIsPutOn) {
    Data().furnitureNum[1] = 1;
    const engine::Vec3 here = CellWorld(-4, -3);
    OpenRoom({{4, 4, 50}}, {here.x, here.y}, 1);
    Step(5);
    ASSERT_EQ(TheHamster().CurrentCell(), (engine::Vec3i{-4, -3, 0}));
    TapCell(-4, -3);
    ASSERT_TRUE(Room().isSetting);
    Step(Frames(Hamster::HopSeconds) + 2);
    const engine::Vec3i now = TheHamster().CurrentCell();
    EXPECT_NE(now, (engine::Vec3i{-4, -3, 0}));
    EXPECT_EQ(Room().CellValue(now), 0);
    // One step away: a neighbour of its old cell.
    EXPECT_LE(std::abs(now.x + 4) + std::abs(now.y + 3), 2);
    EXPECT_FLOAT_EQ(Position().x, CellWorld(now.x, now.y).x);
    EXPECT_FLOAT_EQ(Position().y, CellWorld(now.x, now.y).y);
    Step(60 * 20);
    EXPECT_EQ(TheHamster().CurrentCell(), now) << "with the piece in hand it stays put";
}

TEST_F(HamsterTest, StartsBesideAPieceThatStandsWhereItWasKept) {
    const engine::Vec3 table = CellWorld(-4, -4);
    Data().furnitureNum[1] = 1;
    OpenRoom({{4, 4, 60}}, {table.x, table.y}, 1);
    const engine::Vec3i cell = TheHamster().CurrentCell();
    EXPECT_NE(cell, (engine::Vec3i{-4, -4, 0}));
    EXPECT_EQ(Room().CellValue(cell), 0);
    EXPECT_LE(std::abs(cell.x + 4) + std::abs(cell.y + 4), 2);
}

// The ways the walks take: straight when nothing is in the way, round a piece otherwise, never
// through a corner between two pieces, nothing when the target is walled off.
TEST(FloorPathsTest, WalksRoundPiecesAndNeverThroughThem) {
    engine::IsoGrid grid;
    grid.origin = {0, 72};
    const auto anchor = [&](int x, int y) {
        const engine::Vec3 p = grid.CellToWorld({x, y, 0});
        return engine::Vec2{p.x, p.y};
    };
    struct Case {
        const char* name;
        std::set<std::pair<int, int>> taken;
        engine::Vec3i from, to;
        int points;  // 0: no way, -1: round about (more than one point)
    };
    const Case cases[] = {
        {"nothing in the way", {}, {-6, -6, 0}, {-2, -2, 0}, 1},
        {"a piece in the middle", {{-4, -4}}, {-6, -6, 0}, {-2, -2, 0}, 2},
        {"a wall with a gap at its end",
         {{-4, -6}, {-4, -5}, {-4, -4}, {-4, -3}},
         {-6, -4, 0},
         {-2, -4, 0},
         -1},
        {"two pieces corner to corner", {{-4, -3}, {-3, -4}}, {-4, -4, 0}, {-3, -3, 0}, -1},
        {"walled off",
         {{-4, -6}, {-4, -5}, {-4, -4}, {-4, -3}, {-4, -2}},
         {-6, -4, 0},
         {-2, -4, 0},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CellTest isFree = [&](engine::Vec3i cell) {
            return MyRoom::IsFloorCell(cell) && !c.taken.count({cell.x, cell.y});
        };
        const engine::Vec2 from = anchor(c.from.x, c.from.y);
        const auto points = WalkPoints(grid, from, c.from, c.to, isFree);
        ASSERT_EQ(points.has_value(), c.points != 0);
        if (!points)
            continue;
        if (c.points > 0)
            EXPECT_EQ(static_cast<int>(points->size()), c.points);
        else
            EXPECT_GT(points->size(), 2u);
        const engine::Vec2 end = anchor(c.to.x, c.to.y);
        EXPECT_FLOAT_EQ(points->back().x, end.x);
        EXPECT_FLOAT_EQ(points->back().y, end.y);
        engine::Vec2 at = from;
        for (const engine::Vec2& p : *points) {
            EXPECT_TRUE(ClearLine(grid, at, p, c.from, isFree));
            at = p;
        }
    }
}

}  // namespace
}  // namespace game::test
