#pragma once
// Where the exchange wheel's upright outline is drawn, in rows (a renderer's pieces): an upright
// see-through picture is blended pixel by pixel, clear ones included, and the outline over the
// turning wheel is a thin ring in a picture as wide as the wheel, so it is drawn only about the
// ring. Where two rows meet off whole pixels (a window scale at which 4 units are not whole
// pixels) they may overlap or part by a pixel: over the turned picture's own outline, which
// shows the same there, that is a difference of anti-aliasing only.
//
// Units: the picture's own (the wheel's 400 across), its centre at the origin, y up.

#include <vector>

#include "platform/sprite_renderer.h"

namespace game {

// Upright rows about a circle: together they cover every point within `cover` of the centre
// and outside `hole`, inside the picture's box of half-width `box`, and none past `limit`.
// Rows are 8 units high from the box's edge, their ends on a 4-unit grid from it, so that
// rows of one picture meet at whole pixels at the game's scales. A row mirrored about the
// centre is on the grid only when the box is (the wheel's 400 is).
std::vector<engine::SpritePiece> RowsAbout(float cover, float limit, float hole, float box);

// The rows of the wheel's outline picture (the ring 197..200 and a pixel of its edge).
std::vector<engine::SpritePiece> WheelEdgeRows();

}  // namespace game
