// Upright rows about a circle (the wheel's outline drawn in rows) and of a box outside one (the
// stand behind the wheel): they cover what their picture shows, stay clear of what they must
// not touch, and cost little more than it.

#include "exchange/wheel_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace game {
namespace {

using engine::SpritePiece;
using engine::Vec2;

// Checks the rows from RowsAbout and RowsOutside by brute force, with a table of cases for each. A
// test first walks the corners of the rows, adding up area and holding the edges to the box and
// the grid, then samples the box at points 1.5 apart and asks Inside whether some row holds each
// point that needs covering. Coverage and the area cap work as a pair: the first fails when rows
// are missing, the second when they spill too far or overlap, since shared ground is counted
// twice.
bool Inside(const SpritePiece& row, Vec2 p) {
    // Rows are upright rectangles: top-left, top-right, bottom-right, bottom-left.
    return p.x >= row.corners[0].x && p.x <= row.corners[1].x && p.y <= row.corners[0].y &&
           p.y >= row.corners[2].y;
}

TEST(WheelRowsTest, RowsCoverTheirCircleAndNothingTheyMustNot) {
    struct Case {
        const char* what;
        // Points at a distance from hole up to cover must lie in a row, and no corner may pass
        // limit, where 1e6 sets no real bound. The box is half the side of the square in which
        // rows may lie.
        float cover, limit, hole, box;
        double mostArea;  // the rows' area at most: little more than what they must cover
    };
    constexpr double kPi = 3.14159265358979;
    for (const Case& c : std::vector<Case>{
             {"the wheel's outline: a thin ring", 200.5f, 1e6f, 196.5f, 200,
              3.5 * kPi * (200 * 200 - 196.5 * 196.5)},
             {"a disc kept within a larger circle", 178.5f, 200, 0, 200, 1.1 * kPi * 178.5 * 178.5},
             {"a disc in a box of its own width", 110, 1e6f, 0, 112, 1.15 * kPi * 110 * 110},
             {"a wide ring", 150, 1e6f, 60, 152, 1.3 * kPi * (150 * 150 - 60 * 60)}}) {
        SCOPED_TRACE(c.what);
        const auto rows = RowsAbout(c.cover, c.limit, c.hole, c.box);
        double area = 0;
        for (const SpritePiece& row : rows) {
            ASSERT_EQ(row.corners.size(), 4u);
            area += (row.corners[1].x - row.corners[0].x) * (row.corners[0].y - row.corners[3].y);
            for (Vec2 p : row.corners) {
                // The point of an upright rectangle farthest from the origin is a corner, so four
                // corners within the limit keep the whole row within it.
                EXPECT_LE(std::hypot(p.x, p.y), c.limit + 1e-3f) << "past the limit";
                EXPECT_LE(std::max(std::abs(p.x), std::abs(p.y)), c.box + 1e-3f) << "off the box";
                // Edges sit at -box plus a multiple of 4: a box of 112 is 224 wide, 56 steps
                // exactly.
                EXPECT_EQ(std::fmod(p.x + c.box, 4.0f), 0.0f) << "off the grid";
                EXPECT_EQ(std::fmod(p.y + c.box, 4.0f), 0.0f) << "off the grid";
            }
        }
        EXPECT_LE(area, c.mostArea);
        // Samples lie 0.25 + 1.5k from the box's edge, which is never a multiple of 4, so none
        // falls on a grid line shared by two rows.
        for (float y = -c.box + 0.25f; y < c.box; y += 1.5f) {
            for (float x = -c.box + 0.25f; x < c.box; x += 1.5f) {
                const float r = std::hypot(x, y);
                if (r >= c.cover || r < c.hole)
                    continue;
                bool covered = false;
                for (const SpritePiece& row : rows)
                    covered = covered || Inside(row, {x, y});
                ASSERT_TRUE(covered) << "at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(WheelRowsTest, RowsOutsideACircleCoverAllButWhatItHides) {
    struct Case {
        const char* what;
        Vec2 half, centre;
        float radius;
        double mostArea;  // the rows' area at most
    };
    // In the first case the circle reaches down to 155 - 199 = -44, which leaves the strip down to
    // -80 open across the full width.
    for (const Case& c : std::vector<Case>{
             // The stand, its legs behind the wheel's lower half.
             {"a box under a large circle", {150, 80}, {0, 155}, 199, 0.75 * 300 * 160},
             {"a circle clear of the box: the box whole", {150, 80}, {0, 400}, 100, 300 * 160},
             {"a circle over all of the box: nothing", {50, 30}, {3, -2}, 120, 0},
             {"a circle off to one side", {100, 60}, {70, -10}, 45, 200 * 120}}) {
        SCOPED_TRACE(c.what);
        const auto rows = RowsOutside(c.half, c.centre, c.radius);
        double area = 0;
        for (const SpritePiece& row : rows) {
            ASSERT_EQ(row.corners.size(), 4u);
            area += (row.corners[1].x - row.corners[0].x) * (row.corners[0].y - row.corners[3].y);
            for (Vec2 p : row.corners) {
                EXPECT_LE(std::abs(p.x), c.half.x + 1e-3f) << "off the box";
                EXPECT_LE(std::abs(p.y), c.half.y + 1e-3f) << "off the box";
                // Edges on the box's own sides are exempt, as its size need not be a whole number
                // of steps: 60 high is 7.5 rows.
                if (std::abs(p.x) < c.half.x) {
                    EXPECT_EQ(std::fmod(p.x + c.half.x, 4.0f), 0.0f) << "off the grid";
                }
                if (std::abs(p.y) < c.half.y) {
                    EXPECT_EQ(std::fmod(p.y + c.half.y, 8.0f), 0.0f) << "off the rows";
                }
            }
        }
        EXPECT_LE(area, c.mostArea + 1e-3);
        for (float y = -c.half.y + 0.25f; y < c.half.y; y += 1.5f) {
            for (float x = -c.half.x + 0.25f; x < c.half.x; x += 1.5f) {
                bool covered = false;
                for (const SpritePiece& row : rows)
                    covered = covered || Inside(row, {x, y});
                const bool hidden = std::hypot(x - c.centre.x, y - c.centre.y) < c.radius;
                ASSERT_TRUE(covered || hidden) << "a hole at (" << x << ", " << y << ")";
            }
        }
    }
}

}  // namespace
}  // namespace game
