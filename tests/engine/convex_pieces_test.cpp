// Cutting collider outlines into the convex pieces Box2D takes: every piece is one Box2D
// accepts, and together they cover exactly the outline's area.

#include "platform/convex_pieces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace engine::detail {
namespace {

// Cuts outlines into pieces and measures what comes out instead of comparing exact cuts, since a
// concave outline can be cut rightly in several ways. Area is the signed shoelace sum, positive
// for anticlockwise corners with y up; j trails i by one and starts at the last corner, so the
// closing edge counts. The other helpers build outlines, and the first test checks the corner
// count, area, convexity and spacing of every piece before adding up the areas.
float Area(const b2Vec2* p, size_t n) {
    float twice = 0;
    for (size_t i = 0, j = n - 1; i < n; j = i++)
        twice += p[j].x * p[i].y - p[i].x * p[j].y;
    return twice * 0.5f;
}

std::vector<b2Vec2> RegularPolygon(int corners, float radius) {
    std::vector<b2Vec2> p;
    for (int i = 0; i < corners; ++i) {
        const float a =
            2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(corners);
        p.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return p;
}

// Outer and inner corners take turns at steps of pi / points: five points give ten corners, 36
// degrees apart.
std::vector<b2Vec2> Star(int points, float outer, float inner) {
    std::vector<b2Vec2> p;
    for (int i = 0; i < 2 * points; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        const float a =
            std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(points);
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

std::vector<b2Vec2> Reversed(std::vector<b2Vec2> p) {
    return {p.rbegin(), p.rend()};
}

TEST(ConvexPieces, EveryOutlineIsCoveredByPiecesBox2DTakes) {
    const float weld = kWeldDistance;
    struct Case {
        const char* name;
        std::vector<b2Vec2> outline;
        int pieces;  // -1: any number
        float area;  // that the pieces cover together
    };
    // The areas are worked out by hand. The L is a 2 x 2 square less a 1 x 1 corner, so 3. Twelve
    // corners on radius 1 give 12 / 2 * sin 30 = 3. The star is ten triangles of outer * inner *
    // sin 36 / 2. In the merged case the top edge is weld / 2 longer than the bottom, which adds
    // weld / 4.
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1},
        {"square drawn clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, 1},
        {"repeated and nearly closing corners are merged",
         {{0, 0}, {1, 0}, {1, 0}, {1 + weld / 2, 1}, {0, 1}, {weld / 3, 0}},
         1,
         1 + weld / 4},
        {"twelve corners: a fan of an eight and a six", RegularPolygon(12, 1), 2, 3},
        {"eight corners: one piece", RegularPolygon(8, 1), 1, 2 * std::numbers::sqrt2_v<float>},
        {"a corner on a straight edge", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, 1, 2},
        {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, -1, 3},
        {"L drawn clockwise", Reversed({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}), -1, 3},
        {"five-pointed star", Star(5, 1, 0.4f), -1,
         5 * 1 * 0.4f * std::sin(std::numbers::pi_v<float> / 5)},
        {"two corners", {{0, 0}, {1, 0}}, 0, 0},
        {"all on one line", {{0, 0}, {1, 0}, {2, 0}}, 0, 0},
        {"too small to hold", {{0, 0}, {1e-4f, 0}, {1e-4f, 1e-4f}, {0, 1e-4f}}, 0, 0},
        {"nothing", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<b2Vec2> outline = c.outline;
        std::vector<ConvexPiece> pieces;
        CutIntoConvexPieces(outline, pieces);
        if (c.pieces >= 0) {
            EXPECT_EQ(pieces.size(), static_cast<size_t>(c.pieces));
        }
        float covered = 0;
        for (const ConvexPiece& piece : pieces) {
            const size_t n = static_cast<size_t>(piece.count);
            ASSERT_GE(n, 3u);
            ASSERT_LE(n, static_cast<size_t>(b2_maxPolygonVertices));
            const float area = Area(piece.points, n);
            EXPECT_GT(std::abs(area), kMinArea);
            for (size_t i = 0; i < n; ++i) {
                const b2Vec2 a = piece.points[i], b = piece.points[(i + 1) % n],
                             e = piece.points[(i + 2) % n];
                // The cross product of two edges in a row has the sign of the area when the corner
                // turns the piece's own way, so pieces of either direction pass the same check.
                // The slack of kMinArea lets nearly straight corners through.
                EXPECT_GE(b2Cross(b - a, e - b) * (area > 0 ? 1 : -1), -kMinArea)
                    << "not convex at corner " << i;
                // Every pair is compared, not just neighbours.
                for (size_t j = i + 1; j < n; ++j)
                    EXPECT_GT(b2Distance(a, piece.points[j]), weld);
            }
            covered += std::abs(area);
        }
        EXPECT_NEAR(covered, c.area, 1e-4f);
    }
}

TEST(ConvexPieces, APieceKeepsAtMostTheCornersBox2DTakesAndMergesCloseOnes) {
    const std::vector<b2Vec2> ten = RegularPolygon(10, 1);
    ConvexPiece piece;
    ASSERT_TRUE(MakeConvexPiece(ten.data(), ten.size(), piece));
    EXPECT_EQ(piece.count, b2_maxPolygonVertices);

    // The first two corners are half a weld distance apart, so four corners become three and still
    // make a triangle.
    const b2Vec2 doubled[] = {{0, 0}, {kWeldDistance / 2, 0}, {1, 0}, {0, 1}};
    ASSERT_TRUE(MakeConvexPiece(doubled, 4, piece));
    EXPECT_EQ(piece.count, 3);

    ConvexPiece untouched;
    const b2Vec2 flat[] = {{0, 0}, {1, 0}, {2, 0}};
    EXPECT_FALSE(MakeConvexPiece(flat, 3, untouched));
    // A refused outline leaves the piece as it was, with its count still 0.
    EXPECT_EQ(untouched.count, 0);
}

}  // namespace
}  // namespace engine::detail
