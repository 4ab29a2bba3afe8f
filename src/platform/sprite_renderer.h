#pragma once
// A world sprite. Drawn at its object's world position, rotation and scale; world sprites are
// sorted by sortingOrder, then by scene order (later objects over earlier ones). An `upright`
// sprite keeps its object's position and scale but not its turn: for art that looks the same
// turned (a soft round glow, a wheel's outline), which then costs an upright copy to draw rather
// than a turned picture.

#include "platform/component.h"
#include "platform/resources.h"

namespace engine {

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
};

}  // namespace engine
