#pragma once
// Turned pictures painted straight into a software target.
//
// SDL's software renderer draws a turned textured quad through its generic triangle path,
// about sixteen times the cost of an upright blend per pixel and tens of microseconds of
// set-up for each small one; the mine's spinning fragments and sparks and the exchange's wheel
// were most of a busy picture. This paints such a quad (any parallelogram: a picture under an
// affine transform) in one pass: for each row the span of pixels whose centres fall inside,
// each taking the texel under its centre (as SDL's triangles do), tinted, and blended over the
// target as SDL's BLEND mode does, a row at a time (pixel_rows.h). A fifth to a third of SDL's
// cost (a 300 × 300 picture: 0.47 ms against 2.1 ms; fifty of 40 × 40: 0.51 against 1.8).
//
// Every pixel is computed from its own position only, so a clipped paint gives exactly the
// pixels of an unclipped one inside the clip (the partial repaint relies on it).
//
// Formats: those of pixel_rows.h (CanPaintPixels); the caller draws anything else through SDL.

#include <SDL.h>

namespace engine {

// Paints `source` mapped onto the parallelogram `corners` (screen pixels, in the order
// top-left, top-right, bottom-right, bottom-left of the picture; the fourth is implied by
// the other three) with texture coordinates `uv` at those corners, tinted by `tint`, within
// `clip`.
void PaintTurnedQuad(SDL_Surface& target, const SDL_Rect& clip, const SDL_Surface& source,
                     const SDL_FPoint corners[4], const SDL_FPoint uv[4], SDL_Color tint);

}  // namespace engine
