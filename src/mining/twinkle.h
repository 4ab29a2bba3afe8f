#pragma once
// A pulsing glint: swells and shrinks its object's scale and fades its sprite in time with it,
// so that a crystal fragment catches the eye among the plain ones. Driven by its own frame
// count, never by the game's random source, so that it adds no draws to a scripted round.
//
// The sprite it fades is its object's, found once in the creation step: the object must keep
// that sprite renderer for as long as it lives.
//
// Cost: a sine a frame. Lifetime: that of its object.

#include <cstdint>

#include "platform/component.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class Twinkle : public engine::Behaviour {
  public:
    float minScale = 0.5f;
    float maxScale = 1.2f;
    int32_t periodFrames = 30;
    float turnPerFrame = 3;  // degrees

    void Start() override;
    void Update() override;

  private:
    int32_t frame_ = 0;
    engine::SpriteRenderer* sprite_ = nullptr;
};

}  // namespace game
