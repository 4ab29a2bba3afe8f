#pragma once
// Cutting a collider's outline into the convex pieces Box2D takes. Private to the physics
// wrapper (box2d_world.cpp), like the Box2D types it uses. All lengths in metres.

#include <box2d/box2d.h>

#include <cstddef>
#include <vector>

namespace engine::detail {

/// One convex piece: 3 to b2_maxPolygonVertices corners in either winding, no two closer than
/// kWeldDistance, more than kMinArea of area, so that b2PolygonShape::Set always takes it.
struct ConvexPiece {
    b2Vec2 points[b2_maxPolygonVertices];
    int count = 0;
};

/// Box2D asserts on polygons it cannot hull. It merges corners closer than half a linear slop;
/// merging a little more eagerly here means it never has to.
constexpr float kWeldDistance = 0.55f * b2_linearSlop;
constexpr float kMinArea = 1e-6f;  // square metres; anything with less is dropped

/// Makes `out` from up to b2_maxPolygonVertices of `points` (a convex outline, either
/// winding), merging corners closer than kWeldDistance. False, with `out` unchanged, if what is
/// left has fewer than three corners or no area.
bool MakeConvexPiece(const b2Vec2* points, size_t count, ConvexPiece& out);

/// Appends to `pieces` the convex pieces that together cover `outline`: any simple polygon,
/// convex or not, in either winding. Consecutive corners closer than kWeldDistance are merged
/// first; an outline left with fewer than three corners or no area gives nothing. A convex
/// outline of more corners than Box2D takes becomes a fan; a hollow one is cut into ears, and
/// a self-crossing one, which has no ears left at some point, is covered by a fan from there.
/// `outline` is used as scratch. Cost: up to cubic in the corners (ear cutting), paid only when
/// a shape changes; no allocation once `pieces` has grown to size.
void CutIntoConvexPieces(std::vector<b2Vec2>& outline, std::vector<ConvexPiece>& pieces);

}  // namespace engine::detail
