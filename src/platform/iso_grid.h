#pragma once
// The isometric floor grid of the room: 2:1 diamonds, cell (x, y) one step right-and-up per
// x and one step left-and-up per y, so a larger x + y lies further back (higher on screen).
//
// Grid coordinates (u, v) are continuous; cell (x, y) covers x <= u < x + 1, y <= v < y + 1
// (half-open, so every world point belongs to exactly one cell, borders included, negative
// cells too). The cell's bottom vertex is grid point (x, y), its top vertex (x + 1, y + 1).
//
// The anchor is where a piece on the cell stands: a fraction of the cell along u and v,
// (0.5, 0.5) being the middle of the diamond, which is what the room uses so that furniture and
// the hamster stand in the middle of their cell. `origin` is the world point of cell (0, 0)'s
// anchor, so the anchor of cell (x, y) is
//     origin + ((x - y) * cellSize.x / 2, (x + y) * cellSize.y / 2).
//
// A value type: copy it freely. Every call is a few arithmetic operations.

#include <array>

#include "platform/math.h"

namespace engine {

struct IsoGrid {
    Vec2 cellSize{64, 32};    // world units: the diamond's full width and height
    Vec2 origin{0, 0};        // world point of cell (0, 0)'s anchor
    Vec2 anchor{0.5f, 0.5f};  // where a piece stands within its cell, in cell fractions

    /// The world position of the cell's anchor (z is 0; the cell's z is ignored: the floor is
    /// flat).
    Vec3 CellToWorld(Vec3i cell) const;
    /// The middle of the cell's diamond (the same point as CellToWorld with the room's anchor).
    Vec3 CellCenterToWorld(Vec3i cell) const;
    /// The cell containing the world point (z of the result is 0).
    Vec3i WorldToCell(Vec2 world) const;
    Vec3i WorldToCell(Vec3 world) const { return WorldToCell(Vec2{world.x, world.y}); }
    /// The diamond's vertices in world units: bottom, right, top, left (for hit areas and
    /// floor drawing).
    std::array<Vec2, 4> CellCorners(Vec3i cell) const;

    /// World point of grid point (u, v).
    Vec2 GridToWorld(float u, float v) const;
};

}  // namespace engine
