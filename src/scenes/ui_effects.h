#pragma once
// Small UI behaviours the screens share.

#include "platform/component.h"

namespace engine {
class UIButton;
class UIImage;
}  // namespace engine

namespace game {

// Bobs its object up and down around where it was placed: the tutorial's pointing markers.
class Bobbing : public engine::Behaviour {
  public:
    float amplitude = 6;  // world units
    float period = 0.9f;  // seconds per bob

    void Start() override;
    void Update() override;

  private:
    float baseY_ = 0;
    float time_ = 0;
};

// Greys a button's image while the button is not interactable, so a player sees when it works.
class DimWhenDisabled : public engine::Behaviour {
  public:
    DimWhenDisabled(engine::UIButton& button, engine::UIImage& image)
        : button_(button), image_(image) {}
    void Update() override;

  private:
    engine::UIButton& button_;
    engine::UIImage& image_;
};

}  // namespace game
