#pragma once
/// Ways across the room's floor that keep clear of the furniture: which free cell lies nearest,
/// whether a straight walk between two points touches only free cells, and the corner points of
/// a walk that goes round the pieces in its way.
///
/// `isFree(cell)` says whether a floor cell may be walked on; cells off the floor never are.
/// The start cell of a walk is always allowed, even when a piece now stands on it, so the
/// hamster can step off a cell a piece was just put on.
///
/// Cost: the floor has 25 cells; a search is a breadth-first pass over them, a straight-line
/// test a few dozen cell look-ups. No allocation beyond the returned vector.

#include <functional>
#include <optional>
#include <vector>

#include "platform/iso_grid.h"
#include "platform/math.h"

namespace game {

using CellTest = std::function<bool(engine::Vec3i)>;

/// The free floor cell whose anchor lies nearest to `from`'s (itself when free); on a tie the
/// one further back (larger x + y), then the smaller x. Nothing when no floor cell is free.
std::optional<engine::Vec3i> NearestFreeCell(const engine::IsoGrid& grid, engine::Vec3i from,
                                             const CellTest& isFree);

/// Whether every cell a walker's feet cross on the straight segment from `a` to `b` (world
/// units) is free or is `allowed`.
bool ClearLine(const engine::IsoGrid& grid, engine::Vec2 a, engine::Vec2 b, engine::Vec3i allowed,
               const CellTest& isFree);

/// The points to walk through, in world units, from `from` (standing in cell `start`) to the
/// anchor of cell `target`, the last point being that anchor: straight to it when the way is
/// clear, else along free cells, steps through a corner only where both cells beside it are
/// free, with every corner point left out that a straight line can skip. Nothing when the
/// target cannot be reached over free cells.
std::optional<std::vector<engine::Vec2>> WalkPoints(const engine::IsoGrid& grid, engine::Vec2 from,
                                                    engine::Vec3i start, engine::Vec3i target,
                                                    const CellTest& isFree);

}  // namespace game
