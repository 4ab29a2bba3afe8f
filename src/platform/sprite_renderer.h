#pragma once
// A world sprite. Drawn at its object's world position, rotation and scale; world sprites are
// sorted by sortingOrder, then by scene order (later objects over earlier ones). An `upright`
// sprite keeps its object's position and scale but not its turn: for art that looks the same
// turned (a soft round glow, a wheel's outline), which then costs an upright copy to draw rather
// than a turned picture.
//
// A renderer with `pieces` draws only those convex pieces of its picture: an upright see-through
// picture, blended pixel by pixel (its clear pixels too), drawn only about what it shows (a
// thin ring), or only where no opaque picture drawn later covers it. Turned pieces are cut into
// bands across the screen, so that a software rasteriser visits little more than their area;
// an upright rectangle is left whole, an item of its own that a renderer copies as one.

#include <vector>

#include "platform/component.h"
#include "platform/resources.h"

namespace engine {

// A convex polygon of a sprite's picture, its corners in order (either way round) in the
// sprite's local units at scale 1 (the pivot at the origin, y up).
struct SpritePiece {
    std::vector<Vec2> corners;
};

class SpriteRenderer : public Component {
  public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(const Sprite* s, int order = 0) : sprite(s), sortingOrder(order) {}

    const Sprite* sprite = nullptr;  // null draws nothing
    Color color;                     // tint, alpha included
    int sortingOrder = 0;
    bool enabled = true;
    bool flipX = false;
    bool flipY = false;
    // The point of the picture that stays put when its object is scaled, in the object's local
    // units at scale 1: (0, 0), the object's origin, unless set (a rock worn smaller keeps its
    // foot on the floor). Drawing only: colliders keep to the object's own transform.
    Vec2 scaleAnchor;
    bool upright = false;
    std::vector<SpritePiece> pieces;  // empty: the whole picture
};

}  // namespace engine
