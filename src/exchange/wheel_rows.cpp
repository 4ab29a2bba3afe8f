/*
 * Cuts a picture into horizontal strips by walking its box from the lowest y upwards and finding
 * where circles cross each row. Strip ends are then rounded to the grid, and the direction
 * matters: outward where coverage is promised, inward where a limit must hold.
 */
#include "exchange/wheel_rows.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr float kRow = 8;
constexpr float kGrid = 4;

engine::SpritePiece Row(float x0, float x1, float y0, float y1) {
    // Corners in the order of a sprite's quad, which SDL's software renderer copies as rows.
    return {{{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}}};
}

}  // namespace

std::vector<engine::SpritePiece> RowsAbout(float cover, float limit, float hole, float box) {
    std::vector<engine::SpritePiece> rows;
    // On the grid from the box's edge, where the picture's pixels begin.
    auto down = [box](float x) { return std::floor((x + box) / kGrid) * kGrid - box; };
    auto up = [box](float x) { return std::ceil((x + box) / kGrid) * kGrid - box; };
    for (float y0 = -box; y0 < box; y0 += kRow) {
        const float y1 = std::min(y0 + kRow, box);
        // The circle is widest at the row's y nearest the centre, so `cover` is measured there;
        // `limit` and `hole` use the farthest y, where they are narrowest. A row from -4 to 4
        // crosses the centre, so nearY is 0, not 4.
        const float nearY = y0 < 0 && y1 > 0 ? 0 : std::min(std::abs(y0), std::abs(y1));
        const float farY = std::max(std::abs(y0), std::abs(y1));
        if (nearY >= cover)
            continue;
        const float need = std::sqrt(cover * cover - nearY * nearY);
        // A row reaching past the limit gets no room, so x1 falls to 0 or below and the row is
        // dropped.
        const float room = limit > farY ? std::sqrt(limit * limit - farY * farY) : 0;
        float x1 = std::min(up(need), box);
        if (x1 > room)
            x1 = down(room);
        const float x0 = hole > farY ? down(std::sqrt(hole * hole - farY * farY)) : 0;
        if (x1 <= x0)
            continue;
        // A hole splits the row into mirrored halves; otherwise one strip spans the centre.
        if (x0 > 0) {
            rows.push_back(Row(-x1, -x0, y0, y1));
            rows.push_back(Row(x0, x1, y0, y1));
        } else {
            rows.push_back(Row(-x1, x1, y0, y1));
        }
    }
    return rows;
}

std::vector<engine::SpritePiece> WheelEdgeRows() {
    // The huge limit never trims. The row from 0 to 8 gives strips 196 to 200 and their mirror;
    // the lowest row, beyond the hole, is one strip from -60 to 60.
    return RowsAbout(200.5f, 1e6f, 196.5f, 200);
}

std::vector<engine::SpritePiece> RowsOutside(engine::Vec2 half, engine::Vec2 centre, float radius) {
    std::vector<engine::SpritePiece> rows;
    auto down = [&](float x) { return std::floor((x + half.x) / kGrid) * kGrid - half.x; };
    auto up = [&](float x) { return std::ceil((x + half.x) / kGrid) * kGrid - half.x; };
    for (float y0 = -half.y; y0 < half.y; y0 += kRow) {
        const float y1 = std::min(y0 + kRow, half.y);
        // Within the circle all across the row: the chord at the row's edge farthest from
        // the centre.
        const float farY = std::max(std::abs(y0 - centre.y), std::abs(y1 - centre.y));
        const float chord = farY < radius ? std::sqrt(radius * radius - farY * farY) : 0;
        // Rounding shrinks the gap: with half.x 100, centre 0 and chord 50, it runs from -48 to
        // 48. A zero chord leaves no gap, so the full row is kept.
        const float gap0 = std::max(up(centre.x - chord), -half.x);
        const float gap1 = std::min(down(centre.x + chord), half.x);
        if (gap1 <= gap0) {
            rows.push_back(Row(-half.x, half.x, y0, y1));
            continue;
        }
        if (gap0 > -half.x)
            rows.push_back(Row(-half.x, gap0, y0, y1));
        if (gap1 < half.x)
            rows.push_back(Row(gap1, half.x, y0, y1));
    }
    return rows;
}

}  // namespace game
