// The isometric grid: anchors of the room's floor cells, and the cell of a world point exactly
// on borders and vertices and for negative cells.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "platform/iso_grid.h"

namespace engine {

void PrintTo(const Vec3i& c, std::ostream* os) {
    *os << "(" << c.x << ", " << c.y << ", " << c.z << ")";
}

namespace {

TEST(IsoGridTest, AnchorsSitTwoToOneWithTheBackCornerHighest) {
    const IsoGrid grid{{64, 32}, {10, 40}};
    EXPECT_EQ(grid.CellToWorld({0, 0, 0}), Vec3(10, 40, 0));
    EXPECT_EQ(grid.CellToWorld({1, 0, 0}), Vec3(42, 56, 0));
    EXPECT_EQ(grid.CellToWorld({0, 1, 0}), Vec3(-22, 56, 0));
    // The room floor: (-2, -2) is the back corner, (-6, -6) the front, (-6, -2) and (-2, -6)
    // the left and right corners.
    EXPECT_EQ(grid.CellToWorld({-2, -2, 0}), Vec3(10, -24, 0));
    EXPECT_EQ(grid.CellToWorld({-6, -6, 0}), Vec3(10, -152, 0));
    EXPECT_EQ(grid.CellToWorld({-6, -2, 0}), Vec3(-118, -88, 0));
    EXPECT_EQ(grid.CellToWorld({-2, -6, 0}), Vec3(138, -88, 0));
    // With the room's anchor a piece stands in the middle of its diamond.
    EXPECT_EQ(grid.CellCenterToWorld({-3, -5, 0}), grid.CellToWorld({-3, -5, 0}));
    const auto corners = grid.CellCorners({-3, -5, 0});
    const Vec3 centre = grid.CellCenterToWorld({-3, -5, 0});
    EXPECT_EQ(corners[0].x, centre.x);
    EXPECT_EQ(corners[0].y, centre.y - 16);
    EXPECT_EQ(corners[1].x, centre.x + 32);
    EXPECT_EQ(corners[2].y, centre.y + 16);
    EXPECT_EQ(corners[3].x, centre.x - 32);
}

TEST(IsoGridTest, EveryPointBelongsToExactlyOneCellBordersIncluded) {
    // Cell (0, 0) of this grid has its centre at (0, 0): vertices at (0, ∓16) and (±32, 0).
    // Each border belongs to the cell on its upper side (half-open in grid coordinates).
    const IsoGrid grid;
    struct Case {
        Vec2 point;
        Vec3i cell;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0, 0}},
        {{0, -16}, {0, 0, 0}},  // bottom vertex: its own
        {{32, 0}, {1, 0, 0}},
        {{-32, 0}, {0, 1, 0}},  // side vertices: the next
        {{0, 16}, {1, 1, 0}},
        {{16, -8}, {0, 0, 0}},  // lower edges: its own
        {{-16, -8}, {0, 0, 0}},
        {{16, 8}, {1, 0, 0}},  // upper edges: the next
        {{-16, 8}, {0, 1, 0}},
        {{16, 7.999f}, {0, 0, 0}},
        {{-16, 7.999f}, {0, 0, 0}},
        // Beside and below the bottom vertex: the cells in front.
        {{0.001f, -16}, {0, -1, 0}},
        {{-0.001f, -16}, {-1, 0, 0}},
        {{0, -16.001f}, {-1, -1, 0}},
        {{0.01f, -16.001f}, {0, -1, 0}},
        {{-0.01f, -16.001f}, {-1, 0, 0}},
        // Negative cells: floor, not truncation towards zero. Cell (-2, -2) has its middle at
        // (0, -64), its top vertex at (0, -48) and its bottom vertex at (0, -80).
        {{0, -17}, {-1, -1, 0}},
        {{0, -48}, {-1, -1, 0}},
        {{0, -49}, {-2, -2, 0}},
        {{0, -64}, {-2, -2, 0}},
        {{0, -80}, {-2, -2, 0}},
        {{0, -80.01f}, {-3, -3, 0}},
        {{-32, -0.001f}, {-1, 0, 0}},
        {{31.999f, 0}, {0, 0, 0}},
        {{-200, -150}, {-8, -2, 0}},
        {{200, -150}, {-2, -8, 0}},
    };
    for (const Case& c : cases) {
        const Vec3i got = grid.WorldToCell(c.point);
        EXPECT_EQ(got, c.cell) << "point (" << c.point.x << ", " << c.point.y << ") gave (" << got.x
                               << ", " << got.y << ")";
    }
}

TEST(IsoGridTest, RoundTripForEveryFloorCellAndItsCorners) {
    const IsoGrid grids[] = {
        {{64, 32}, {0, 0}},
        {{64, 32}, {3.5f, 211.25f}},
        {{64, 32}, {-17, -90}, {0, 0}},  // anchored on the bottom vertex
        {{60, 30}, {1, 1}},
    };
    for (const IsoGrid& grid : grids) {
        for (int x = -6; x <= -2; ++x) {
            for (int y = -6; y <= -2; ++y) {
                const Vec3i cell{x, y, 0};
                SCOPED_TRACE("cell " + std::to_string(x) + "," + std::to_string(y));
                EXPECT_EQ(grid.WorldToCell(grid.CellToWorld(cell)), cell);
                EXPECT_EQ(grid.WorldToCell(grid.CellCenterToWorld(cell)), cell);
                const auto corners = grid.CellCorners(cell);
                const Vec3 c = grid.CellCenterToWorld(cell);
                EXPECT_EQ(grid.WorldToCell(corners[0]), cell) << "the bottom vertex";
                // Just inside each vertex, towards the middle, is still this cell.
                for (const Vec2 corner : corners) {
                    const Vec2 inside{corner.x + (c.x - corner.x) * 0.01f,
                                      corner.y + (c.y - corner.y) * 0.01f};
                    EXPECT_EQ(grid.WorldToCell(inside), cell);
                }
                // Just outside the top vertex lies the cell behind, (x + 1, y + 1).
                EXPECT_EQ(grid.WorldToCell(Vec2{corners[2].x, corners[2].y + 0.01f}),
                          (Vec3i{x + 1, y + 1, 0}));
            }
        }
    }
}

TEST(IsoGridTest, WorldToCellIgnoresDepth) {
    const IsoGrid grid;
    EXPECT_EQ(grid.WorldToCell(Vec3{0, -64, 25}), (Vec3i{-2, -2, 0}));
    EXPECT_EQ(grid.CellToWorld({-2, -2, 7}).z, 0);
}

// A pointer far outside the view (or a NaN from a broken transform) has a cell far off the grid
// in the right direction, never a wrapped or undefined one that might land on the floor.
TEST(IsoGridTest, HugeAndNonFinitePointsGiveCellsFarOffTheGrid) {
    const IsoGrid grid;
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float nan = std::nanf("");
    struct Case {
        Vec2 point;
        Vec3i cell;
    };
    const Case cases[] = {
        {{0, 1e30f}, {kMax, kMax, 0}}, {{0, -1e30f}, {kMin, kMin, 0}},
        {{1e30f, 0}, {kMax, kMin, 0}}, {{-std::numeric_limits<float>::max(), 0}, {kMin, kMax, 0}},
        {{0, kInf}, {kMax, kMax, 0}},  {{kInf, kInf}, {kMax, kMin, 0}},  // v is inf - inf: nowhere
        {{nan, 0}, {kMin, kMin, 0}},   {{0, nan}, {kMin, kMin, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid.WorldToCell(c.point), c.cell) << c.point.x << ", " << c.point.y;
    }
}

}  // namespace
}  // namespace engine
