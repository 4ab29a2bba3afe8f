#pragma once
// Where the exchange wheel's upright outline is drawn, in rows (a renderer's pieces): an upright
// see-through picture is blended pixel by pixel, clear ones included, and the outline over the
// turning wheel is a thin ring in a picture as wide as the wheel, so it is drawn only about the
// ring.
//
// Units: the picture's own (the wheel's 400 across), its centre at the origin, y up.

#include <vector>

#include "platform/sprite_renderer.h"

namespace game {

// Upright rows about a circle: together they cover every point within `cover` of the centre
// and outside `hole`, inside the picture's box of half-width `box`, and none past `limit`.
// Rows are 8 units high from the box's edge, their ends on a 4-unit grid from it: whole pixels
// and texels at the 450 x 800 window's scale, where each row is then a plain copy. A row
// mirrored about the centre is on the grid only when the box is (the wheel's 400 is).
std::vector<engine::SpritePiece> RowsAbout(float cover, float limit, float hole, float box);

// The rows of the wheel's outline picture (the ring 197..200 and a pixel of its edge).
std::vector<engine::SpritePiece> WheelEdgeRows();

}  // namespace game
