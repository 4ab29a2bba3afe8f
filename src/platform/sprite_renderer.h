#pragma once
// A world sprite. Drawn at its object's world position, rotation and scale; world sprites are
// sorted by sortingOrder, then by scene order (later objects over earlier ones).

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
};

}  // namespace engine
