#pragma once
// UI elements. They live under an object carrying a Canvas and use world units: a UI element's
// object position is the centre of its rectangle, and `size` is the rectangle at scale 1. The
// canvas draws after the world, in hierarchy order. Only elements with blocksPointer take the
// pointer (buttons always do); texts and decorative images let it through. A modal element takes
// every press while it is shown, wherever it lands: only what draws over it (its own children)
// can still be reached.

#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/handler.h"
#include "platform/resources.h"

namespace engine {

/// The game's one outline and ink colour, dark brown #5a3a1a: text outlines, and the text
/// drawn on pale panels and banners.
inline constexpr Color kOutlineBrown{0.353f, 0.227f, 0.102f, 1};

// Marks the root of a UI tree.
class Canvas : public Component {};

class UIElement : public Component {
  public:
    // What the element draws, fixed by its class, so that the draw list need not ask the class
    // of every element every frame.
    enum class Look : uint8_t { Nothing, Text, Image, Slider };

    UIElement() = default;
    Look GetLook() const { return look_; }

    Vec2 size{100, 30};
    bool blocksPointer = false;
    bool modal = false;  // with blocksPointer: takes presses anywhere in the view

    // The element's rectangle in world units (centre and full size, object scale applied).
    Vec2 WorldSize() const;
    bool Contains(Vec2 world) const;

  protected:
    explicit UIElement(Look look) : look_(look) {}

  private:
    Look look_ = Look::Nothing;
};

enum class TextAlign { Left, Center, Right };

class UIText : public UIElement {
  public:
    UIText() : UIElement(Look::Text) {}
    UIText(std::string t, float fontSize_, Color c = {})
        : UIElement(Look::Text), text(std::move(t)), fontSize(fontSize_), color(c) {}

    // Setting the same string again is free: renderers cache the picture by content.
    void SetText(std::string t) {
        if (t != text)
            text = std::move(t);
    }

    std::string text;
    float fontSize = 20;  // world units from line to line, roughly the glyph height
    Color color;
    TextAlign align = TextAlign::Center;
    bool outline = false;  // a soft dark-brown outline for text over busy art
    Color outlineColor = kOutlineBrown;
    // Above 0: the letters are drawn evenly, at this factor times the mean of the element's x
    // and y scales (never below MinEvenScale of the factor), whatever its own scale does, so a
    // text whose scale is shaken pulses but never flattens. 0: drawn through its own scale.
    float evenScale = 0;
    static constexpr float MinEvenScale = 0.6f;
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

class UIImage : public UIElement {
  public:
    UIImage() : UIElement(Look::Image) {}
    UIImage(const Sprite* s, Vec2 sz, Color c = {}) : UIElement(Look::Image), sprite(s), color(c) {
        size = sz;
    }

    const Sprite* sprite = nullptr;  // null draws a plain rectangle of `color`
    Color color;
    FillMethod fillMethod = FillMethod::None;
    // A modal backdrop: while it is drawn, its colour veils the device's banner strip too,
    // which is drawn after the scene.
    bool overBanner = false;
    // 0..1: the part shown from the left (horizontal), bottom (vertical), or clockwise from
    // the top (radial).
    float fillAmount = 1;
};

// A panel is an image that blocks the pointer, so taps do not reach what lies beneath.
class UIPanel : public UIImage {
  public:
    UIPanel() { blocksPointer = true; }
    UIPanel(const Sprite* s, Vec2 sz, Color c = {}) : UIImage(s, sz, c) { blocksPointer = true; }
};

// Acts on release inside its rectangle when the press began on it. The look (an image, a text
// child) comes from other components; `interactable` false still blocks the pointer but never
// acts.
class UIButton : public UIElement {
  public:
    UIButton() { blocksPointer = true; }
    explicit UIButton(Handler h, Vec2 sz) : onTap(std::move(h)) {
        blocksPointer = true;
        size = sz;
    }
    bool interactable = true;
    Handler onTap;
};

// A horizontal bar showing value within [minValue, maxValue].
class UISlider : public UIElement {
  public:
    UISlider() : UIElement(Look::Slider) {}

    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    const Sprite* backSprite = nullptr;
    const Sprite* fillSprite = nullptr;
    const Sprite* handleSprite = nullptr;
    Color backColor{0.9f, 0.85f, 0.75f, 1};
    Color fillColor{1.0f, 0.7f, 0.4f, 1};

    float Normalized() const {
        if (maxValue <= minValue)
            return 0;
        const float t = (value - minValue) / (maxValue - minValue);
        return t < 0 ? 0 : (t > 1 ? 1 : t);
    }
};

}  // namespace engine
