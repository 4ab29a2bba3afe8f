#include "platform/iso_grid.h"

#include <cmath>
#include <limits>

namespace engine {

Vec2 IsoGrid::GridToWorld(float u, float v) const {
    // Measured from the anchor of cell (0, 0), which sits at grid point (anchor.x, anchor.y).
    const double du = static_cast<double>(u) - anchor.x;
    const double dv = static_cast<double>(v) - anchor.y;
    return {static_cast<float>(origin.x + (du - dv) * cellSize.x / 2),
            static_cast<float>(origin.y + (du + dv) * cellSize.y / 2)};
}

Vec3 IsoGrid::CellToWorld(Vec3i cell) const {
    const Vec2 p =
        GridToWorld(static_cast<float>(cell.x) + anchor.x, static_cast<float>(cell.y) + anchor.y);
    return {p.x, p.y, 0};
}

Vec3 IsoGrid::CellCenterToWorld(Vec3i cell) const {
    const Vec2 p =
        GridToWorld(static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f);
    return {p.x, p.y, 0};
}

namespace {

// floor(x) as an int, saturated at the int range; NaN (a point that is nowhere) is INT_MIN, far
// off every grid. Converting a double out of range is undefined.
int FloorToCell(double x) {
    if (std::isnan(x))
        return std::numeric_limits<int>::min();
    const double floored = std::floor(x);
    if (floored <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (floored >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(floored);
}

}  // namespace

Vec3i IsoGrid::WorldToCell(Vec2 world) const {
    // In double, so that a point on a border computed in floats lands exactly on the integer
    // grid line (half-units of the cell size are exact), and floor, not round or truncation,
    // so that negative cells are not pulled towards zero.
    const double a = (static_cast<double>(world.x) - origin.x) * 2 / cellSize.x;  // u - v
    const double b = (static_cast<double>(world.y) - origin.y) * 2 / cellSize.y;  // u + v
    const double u = (a + b) / 2 + anchor.x;
    const double v = (b - a) / 2 + anchor.y;
    return {FloorToCell(u), FloorToCell(v), 0};
}

std::array<Vec2, 4> IsoGrid::CellCorners(Vec3i cell) const {
    const float x = static_cast<float>(cell.x);
    const float y = static_cast<float>(cell.y);
    return {GridToWorld(x, y), GridToWorld(x + 1, y), GridToWorld(x + 1, y + 1),
            GridToWorld(x, y + 1)};
}

}  // namespace engine
