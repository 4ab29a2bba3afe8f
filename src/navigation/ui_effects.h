#pragma once
// Small UI behaviours the screens share.

#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {
class Scene;
class SceneObject;
class UIButton;
class UIImage;
class UIText;
}  // namespace engine

namespace game {

// Bobs its object above where it was placed and back, over and over while it is active: the
// start-up and title art float (eased both ways), the tutorial's pointing markers bounce (quick
// off the bottom, resting at the top). Moves the local position from where the creation step
// found it, so hours of bobbing never drift. Cost: one sine a frame.
class Bobbing : public engine::Behaviour {
  public:
    enum class Shape { Float, Bounce };
    Shape shape = Shape::Bounce;
    float height = 6;     // world units above the rest position
    float period = 0.9f;  // seconds for a rise and a fall

    void Start() override;
    void Update() override;

  private:
    float restY_ = 0;
    float time_ = 0;  // within the period
};

// Pops its object in whenever it comes into view (a panel moved in from where it was parked, or
// switched on): from a little smaller to a little past full size and back, in PopTime seconds.
class PopInWhenShown : public engine::Behaviour {
  public:
    static constexpr float PopTime = 0.18f;
    static constexpr float StartScale = 0.8f;

    void Update() override;

  private:
    bool shown_ = false;
    float time_ = PopTime;
};

// The veil behind a modal window: it dims the whole view, banner and menu bar included, while
// the window is in view, and is clear otherwise. It only dims: what answers a press around the
// window is the screen's own business. The veil's object must come before the window's in
// drawing order and after everything it dims.
class ModalVeil : public engine::Behaviour {
  public:
    static constexpr engine::Color VeilColor{0.2f, 0.12f, 0.05f, 0.45f};

    explicit ModalVeil(engine::UIImage& veil) : veil_(veil) {}
    const engine::SceneObject* window = nullptr;  // set once the window is made
    void Update() override;

  private:
    engine::UIImage& veil_;
};

// A veil as a new child of `parent` (which must draw after what it dims); make the window right
// after it and hand it to ShowModal.
ModalVeil& AddModalVeil(engine::Scene& scene, engine::SceneObject& parent);
// Ties `window` to its veil and gives it a pop-in.
void ShowModal(ModalVeil& veil, engine::SceneObject& window);

// Whether a point lies in the view.
bool InView(engine::Vec3 p);

// Bumps a counter when its text changes: its object grows by Bump and settles back in
// BumpTime seconds, so a player sees the value move.
class BumpOnChange : public engine::Behaviour {
  public:
    static constexpr float Bump = 0.2f;
    static constexpr float BumpTime = 0.2f;

    explicit BumpOnChange(const engine::UIText& text) : text_(text) {}
    /// Bumps again now, the text changed or not (a gem landing on its counter).
    void Replay() { time_ = 0; }
    void Start() override;
    void Update() override;

  private:
    const engine::UIText& text_;
    std::string last_;
    float time_ = BumpTime;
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
