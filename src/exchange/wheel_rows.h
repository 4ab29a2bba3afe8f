#pragma once
// Upright pictures about the exchange wheel drawn in rows (a renderer's pieces): an upright
// see-through picture is blended pixel by pixel, clear ones included, so the outline over the
// turning wheel (a thin ring in a picture as wide as the wheel) is drawn only about the ring,
// and the stand behind the wheel only where the wheel's opaque disc leaves it showing.
//
// Units: the picture's own, its centre at the origin, y up.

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

// Rows of a box of half-size `half` that together cover every point of it outside the circle
// of `radius` about `centre`, on the same 8-unit rows and 4-unit grid from the box's edges as
// RowsAbout; what they leave out lies wholly within the circle. Only for a picture that an
// opaque one drawn over it always hides there.
std::vector<engine::SpritePiece> RowsOutside(engine::Vec2 half, engine::Vec2 centre, float radius);

}  // namespace game
