#include "room/floor_paths.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "room/my_room.h"

namespace game {
namespace {

constexpr int FloorCells = MyRoom::FloorMax - MyRoom::FloorMin + 1;
// Sampling step of a straight-line test, world units: far below a cell's size, so a line can
// only graze a piece's cell by less than this.
constexpr float LineStep = 0.5f;
// Half the width of the walker's feet, world units: a line that only touches the shared corner
// of two pieces is no way between them.
constexpr float HalfWidth = 5;

int IndexOf(engine::Vec3i cell) {
    return (cell.x - MyRoom::FloorMin) * FloorCells + (cell.y - MyRoom::FloorMin);
}

engine::Vec3i CellAt(int index) {
    return {index / FloorCells + MyRoom::FloorMin, index % FloorCells + MyRoom::FloorMin, 0};
}

engine::Vec2 AnchorOf(const engine::IsoGrid& grid, engine::Vec3i cell) {
    const engine::Vec3 p = grid.CellToWorld(cell);
    return {p.x, p.y};
}

float Distance(engine::Vec2 a, engine::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The cells of a walk from `start` to `target` over free cells, both ends included, or empty.
std::vector<engine::Vec3i> CellPath(engine::Vec3i start, engine::Vec3i target,
                                    const CellTest& isFree) {
    if (!MyRoom::IsFloorCell(start) || !MyRoom::IsFloorCell(target))
        return {};
    const auto walkable = [&](engine::Vec3i c) {
        return MyRoom::IsFloorCell(c) && (c == start || isFree(c));
    };
    std::array<int, FloorCells * FloorCells> from;
    from.fill(-1);
    std::array<int, FloorCells * FloorCells> queue{};
    int head = 0, tail = 0;
    from[static_cast<size_t>(IndexOf(start))] = IndexOf(start);
    queue[static_cast<size_t>(tail++)] = IndexOf(start);
    while (head < tail) {
        const engine::Vec3i c = CellAt(queue[static_cast<size_t>(head++)]);
        if (c == target)
            break;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const engine::Vec3i n{c.x + dx, c.y + dy, 0};
                if ((dx == 0 && dy == 0) || !walkable(n))
                    continue;
                // Through a corner only between two free cells: never across a piece's edge.
                if (dx != 0 && dy != 0 &&
                    (!walkable({c.x + dx, c.y, 0}) || !walkable({c.x, c.y + dy, 0})))
                    continue;
                int& seen = from[static_cast<size_t>(IndexOf(n))];
                if (seen >= 0)
                    continue;
                seen = IndexOf(c);
                queue[static_cast<size_t>(tail++)] = IndexOf(n);
            }
        }
    }
    if (from[static_cast<size_t>(IndexOf(target))] < 0)
        return {};
    std::vector<engine::Vec3i> path;
    for (int i = IndexOf(target); i != IndexOf(start); i = from[static_cast<size_t>(i)])
        path.push_back(CellAt(i));
    path.push_back(start);
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

std::optional<engine::Vec3i> NearestFreeCell(const engine::IsoGrid& grid, engine::Vec3i from,
                                             const CellTest& isFree) {
    std::optional<engine::Vec3i> best;
    float bestDistance = std::numeric_limits<float>::infinity();
    const engine::Vec2 origin = AnchorOf(grid, from);
    for (int x = MyRoom::FloorMin; x <= MyRoom::FloorMax; ++x) {
        for (int y = MyRoom::FloorMin; y <= MyRoom::FloorMax; ++y) {
            const engine::Vec3i cell{x, y, 0};
            if (!isFree(cell))
                continue;
            const float d = Distance(origin, AnchorOf(grid, cell));
            const bool further = best && x + y > best->x + best->y;
            if (d < bestDistance || (d == bestDistance && further)) {
                bestDistance = d;
                best = cell;
            }
        }
    }
    return best;
}

bool ClearLine(const engine::IsoGrid& grid, engine::Vec2 a, engine::Vec2 b, engine::Vec3i allowed,
               const CellTest& isFree) {
    const float length = Distance(a, b);
    const int steps = std::max(1, static_cast<int>(std::ceil(length / LineStep)));
    // The line itself and its two edges, HalfWidth to either side.
    const engine::Vec2 side = length > 0 ? engine::Vec2{-(b.y - a.y) / length * HalfWidth,
                                                        (b.x - a.x) / length * HalfWidth}
                                         : engine::Vec2{0, 0};
    for (const float edge : {0.0f, 1.0f, -1.0f}) {
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            const engine::Vec3i cell = grid.WorldToCell(engine::Vec2{
                a.x + (b.x - a.x) * t + side.x * edge, a.y + (b.y - a.y) * t + side.y * edge});
            if (cell != allowed && !isFree(cell))
                return false;
        }
    }
    return true;
}

std::optional<std::vector<engine::Vec2>> WalkPoints(const engine::IsoGrid& grid, engine::Vec2 from,
                                                    engine::Vec3i start, engine::Vec3i target,
                                                    const CellTest& isFree) {
    const engine::Vec2 end = AnchorOf(grid, target);
    if (target == start || ClearLine(grid, from, end, start, isFree))
        return std::vector<engine::Vec2>{end};
    const std::vector<engine::Vec3i> cells = CellPath(start, target, isFree);
    if (cells.empty())
        return std::nullopt;

    std::vector<engine::Vec2> points;
    engine::Vec2 at = from;
    size_t next = 1;  // the first cell of the path not passed yet
    // Off its cell's middle the hamster may not see the next cell straight on: it steps to
    // the middle first.
    if (!ClearLine(grid, at, AnchorOf(grid, cells[next]), start, isFree)) {
        at = AnchorOf(grid, start);
        points.push_back(at);
    }
    while (next < cells.size()) {
        size_t furthest = next;
        for (size_t j = cells.size() - 1; j > next; --j) {
            if (ClearLine(grid, at, AnchorOf(grid, cells[j]), start, isFree)) {
                furthest = j;
                break;
            }
        }
        at = AnchorOf(grid, cells[furthest]);
        points.push_back(at);
        next = furthest + 1;
    }
    return points;
}

}  // namespace game
