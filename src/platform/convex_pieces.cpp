/*
 * Breaks an outline into convex pieces that Box2D can take. CutIntoConvexPieces welds close
 * corners, makes the winding counterclockwise, then chooses: a small convex outline is one piece,
 * a larger one a fan, and a hollow one is clipped ear by ear. Each candidate passes through
 * MakeConvexPiece, which drops slivers. The winding has to be settled before the turn tests,
 * because they take a left turn for an outward corner.
 */
#include "platform/convex_pieces.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

// Shoelace sum, positive for counterclockwise corners: (0,0), (1,0), (1,1), (0,1) gives +1, and
// the reverse order -1.
float SignedArea(const b2Vec2* p, size_t n) {
    float twice = 0;
    for (size_t i = 0, j = n - 1; i < n; j = i++)
        twice += p[j].x * p[i].y - p[i].x * p[j].y;
    return twice * 0.5f;
}

float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
    return b2Cross(a - o, b - o);
}

// Needs a, b, c counterclockwise. The border counts as inside, so a corner touching an ear's edge
// blocks that ear.
bool InTriangle(b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

bool Close(b2Vec2 a, b2Vec2 b) {
    return b2DistanceSquared(a, b) <= kWeldDistance * kWeldDistance;
}

void Add(const b2Vec2* points, size_t count, std::vector<ConvexPiece>& pieces) {
    ConvexPiece piece;
    if (MakeConvexPiece(points, count, piece))
        pieces.push_back(piece);
}

}  // namespace

bool MakeConvexPiece(const b2Vec2* points, size_t count, ConvexPiece& out) {
    b2Vec2 kept[b2_maxPolygonVertices];
    size_t n = 0;
    for (size_t i = 0; i < count && n < b2_maxPolygonVertices; ++i) {
        bool far = true;
        // Compares with every kept corner, not just the last, as close ones need not be
        // neighbours.
        for (size_t j = 0; far && j < n; ++j)
            far = !Close(points[i], kept[j]);
        if (far)
            kept[n++] = points[i];
    }
    if (n < 3)
        return false;
    if (std::abs(SignedArea(kept, n)) <= kMinArea)
        return false;
    std::copy(kept, kept + n, out.points);
    out.count = static_cast<int>(n);
    return true;
}

void CutIntoConvexPieces(std::vector<b2Vec2>& p, std::vector<ConvexPiece>& pieces) {
    // Consecutive corners that Box2D would merge are merged first, the closing one included.
    size_t n = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        // n never runs ahead of i, so compacting in place overwrites only corners already read.
        if (n == 0 || !Close(p[i], p[n - 1]))
            p[n++] = p[i];
    }
    while (n > 1 && Close(p[0], p[n - 1]))
        --n;
    p.resize(n);
    if (n < 3)
        return;
    const float area = SignedArea(p.data(), n);
    if (std::abs(area) <= kMinArea)
        return;
    if (area < 0)
        std::reverse(p.begin(), p.end());  // mirrored or drawn clockwise

    // Slight right turns are tolerated, so that rounding on a straight edge doesn't send a convex
    // outline to the ear cutting.
    bool convex = true;
    for (size_t i = 0; convex && i < n; ++i)
        convex = Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) >= -kMinArea;
    if (convex) {
        if (n <= b2_maxPolygonVertices) {
            Add(p.data(), n, pieces);
            return;
        }
        // A fan of pieces that share the first corner.
        b2Vec2 piece[b2_maxPolygonVertices];
        for (size_t i = 1; i + 1 < n;) {
            // Neighbouring fan pieces share the corner at end, which leaves no gap. With a limit
            // of 8 and ten corners, the pieces are 0 with 1 to 7, then 0 with 7 to 9.
            const size_t end = std::min(i + b2_maxPolygonVertices - 2, n - 1);
            size_t k = 0;
            piece[k++] = p[0];
            for (size_t j = i; j <= end; ++j)
                piece[k++] = p[j];
            Add(piece, k, pieces);
            i = end;
        }
        return;
    }

    // Hollow outline: cut off ears (corners whose triangle holds no other corner) one by one.
    while (p.size() > 3) {
        const size_t count = p.size();
        bool cut = false;
        for (size_t i = 0; i < count && !cut; ++i) {
            const b2Vec2 a = p[(i + count - 1) % count], b = p[i], e = p[(i + 1) % count];
            const float turn = Cross(a, b, e);
            if (std::abs(turn) <= kMinArea * 1e-3f) {  // a corner on a straight edge adds nothing
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                cut = true;
                continue;
            }
            if (turn < 0)
                continue;  // a dent, not an ear
            bool empty = true;
            for (size_t j = 0; empty && j < count; ++j) {
                if (j == i || j == (i + 1) % count || j == (i + count - 1) % count)
                    continue;
                empty = !InTriangle(p[j], a, b, e);
            }
            if (!empty)
                continue;
            const b2Vec2 ear[3] = {a, b, e};
            Add(ear, 3, pieces);
            // The corner goes even if Add dropped the ear as too small, so the outline shrinks on
            // each cut and the loop ends.
            p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        if (!cut) {
            // Only a self-crossing outline has no ear; cover what is left as a fan.
            for (size_t i = 1; i + 1 < p.size(); ++i) {
                const b2Vec2 tri[3] = {p[0], p[i], p[i + 1]};
                Add(tri, 3, pieces);
            }
            return;
        }
    }
    Add(p.data(), p.size(), pieces);
}

}  // namespace engine::detail
