#pragma once
// The payoffs the screens share: a sparkle burst, a soft puff, a light shake of the world's
// picture, gems flying to their counter, and a number counting to its final text.
//
// None of them changes what the game decides: they never draw from the game's random source
// (a burst uses its particle system's own generator, seeded from the frame and the place; the
// shake and the flights follow fixed curves), and they touch nothing but pictures and the
// texts they count on. Each is short-lived and goes by itself: a burst is one object with a
// few dozen particles at most, a flight one image, a count one value tween.

#include <functional>
#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {
class Scene;
class SceneObject;
class UIText;
struct Sprite;
}  // namespace engine

namespace game {

class BumpOnChange;

// --- bursts ---------------------------------------------------------------------------------

/// How a burst looks. Sizes in world units; `color` tints the sprite (alpha included).
struct BurstLook {
    int count = 14;
    engine::Color color{1, 1, 1, 1};
    float size = 1;  // a factor on the burst's own sizes and speeds
};

/// The warm gold the payoff sparkles are tinted with.
constexpr engine::Color SparkleGold{1, 0.84f, 0.42f, 1};

/// The longest a sparkle or a puff lives, in seconds: both are gone by then.
constexpr float SparkleLife = 0.75f;
constexpr float PuffLife = 0.6f;

/// A burst of outlined stars thrown out from `at` (world position), falling a little as they
/// twinkle out. With `parent` null it draws in the world, over every sprite and under the UI;
/// with a canvas (or an object under one) it draws among the UI, over what came before it
/// there. Returns the effect's object, which removes itself once played.
engine::SceneObject& SparkleBurst(engine::Scene& scene, engine::Vec3 at,
                                  engine::SceneObject* parent = nullptr, BurstLook look = {});

/// A soft puff of little clouds spreading low from `at` and fading as they swell, for a piece
/// set down or taken away. Drawn and removed like SparkleBurst.
engine::SceneObject& SoftPuff(engine::Scene& scene, engine::Vec3 at,
                              engine::SceneObject* parent = nullptr, BurstLook look = {8});

// --- the world's picture shaking ------------------------------------------------------------

/// Shakes the picture of the world (never the UI) for a moment: a fading wobble of `strength`
/// world units, written to the scene's world draw offset each frame and put back to none at
/// the end. Lives on any object of the scene (the camera's); one per scene.
class ViewShake : public engine::Behaviour {
  public:
    static constexpr float Strength = 4;      // world units
    static constexpr float Duration = 0.25f;  // seconds

    /// Starts (or restarts) a shake.
    void Shake(float strength = Strength, float duration = Duration);
    bool IsShaking() const { return time_ < duration_; }

    void Update() override;

  private:
    float strength_ = 0;
    float duration_ = 0;
    float time_ = 0;
};

// --- gems flying to a counter ---------------------------------------------------------------

/// One gem picture flying from where it was won to its counter: it springs out from `from` in
/// the direction `angle` (degrees), then swoops along a curve onto `to`, where it bumps the
/// counter (when one is given) and goes. Positions in world units, under the canvas it lives
/// in. Cost: one image and a few multiplications a frame.
class FlyToCounter : public engine::Behaviour {
  public:
    static constexpr float SpringTime = 0.16f;  // seconds
    static constexpr float FlightTime = 0.5f;   // seconds, after the spring
    static constexpr float SpringReach = 46;    // world units

    engine::Vec3 from;
    engine::Vec3 to;
    float angle = 90;
    float delay = 0;  // seconds before it springs out
    BumpOnChange* bump = nullptr;

    void Start() override;
    void Update() override;

    /// Seconds from its creation to its landing.
    float LandsAfter() const { return delay + SpringTime + FlightTime; }

  private:
    float time_ = 0;
    bool landed_ = false;
};

/// `count` gems of the picture `gem` flying from `from` to `to` under `canvas`, spread round
/// evenly; `first` and `total` place them within a larger burst (gem i of `total` leaves at
/// i x 360 / total degrees and a little after the one before). `size`: the pictures' width.
void FlyGemsToCounter(engine::Scene& scene, engine::SceneObject& canvas, engine::Vec3 from,
                      engine::Vec3 to, const engine::Sprite* gem, float size, int count, int first,
                      int total, BumpOnChange* bump);

// --- numbers counting -----------------------------------------------------------------------

/// Counts `text` from `from` to `to` over `seconds`, showing format(value) for the whole
/// values on the way (easing out, so it slows as it nears the end) and format(to) at the end,
/// which must be the game's own text for the amount. Runs as a value tween of the text's
/// object, in the frame's tween phase, after every per-frame step: a screen that writes the
/// text itself each frame is overwritten until the count ends, and then shows its own text
/// again. Each change of the shown number costs one formatting.
void CountText(engine::UIText& text, double from, double to, float seconds,
               std::function<std::string(double)> format);

}  // namespace game
