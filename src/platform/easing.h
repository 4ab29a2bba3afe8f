#pragma once
// Easing: how a tween's progress (0 at its start, 1 at its end) is shaped over its time.
//
// Named easings are the usual closed forms; every one maps 0 to exactly 0 and 1 to exactly 1,
// and progress outside [0, 1] is clamped (never mirrored). A curve is a list of keyframes
// joined by cubic Hermite segments, as drawn in an animation-curve editor; scene builders set
// one where the game asks for "a curve set in the scene" (the exchange hamster's jump).

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The easing a tween gets when none is named.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

inline constexpr std::array<Ease, 19> kAllEases = {
    Ease::Linear,    Ease::InSine,    Ease::OutSine,    Ease::InOutSine,   Ease::InQuad,
    Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,    Ease::InOutCubic,
    Ease::InQuart,   Ease::OutQuart,  Ease::InOutQuart, Ease::InBack,      Ease::OutBack,
    Ease::InOutBack, Ease::InBounce,  Ease::OutBounce,  Ease::InOutBounce,
};

/// Eased progress for progress t (clamped to [0, 1]). Back easings leave [0, 1] on the way.
/// Cost: a few multiplications (sine easings: one sin or cos).
float EaseValue(Ease ease, float t);
/// "OutQuad", "InBounce", ...; for logs and test names.
std::string_view EaseName(Ease ease);

/// One key of a curve: at `time` the curve has `value`; the tangents are slopes (value per unit
/// of time) arriving at and leaving the key. An infinite outTangent holds the value until the
/// next key (a step).
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class EaseCurve {
  public:
    EaseCurve() = default;
    /// Keys must be in increasing time order (assertion).
    explicit EaseCurve(std::vector<Keyframe> keys);

    /// The curve at `time`: Hermite between the keys around it, the first or last key's value
    /// outside them; 0 with no keys. Cost: a binary search and a cubic.
    float Evaluate(float time) const;
    /// The curve used as an easing: progress t (clamped to [0, 1]) spans the keys from the first
    /// key's time to the last's. A curve without keys eases linearly.
    float EaseAt(float t) const;

    const std::vector<Keyframe>& Keys() const { return keys_; }

    /// A straight line from (0, 0) to (1, 1).
    static EaseCurve Linear();

  private:
    std::vector<Keyframe> keys_;
};

/// A named easing or a shared curve (the curve wins when set). Copying shares the curve.
struct Easing {
    Ease named = kDefaultEase;
    std::shared_ptr<const EaseCurve> curve;

    Easing() = default;
    Easing(Ease e) : named(e) {}  // NOLINT: a named easing reads as an Easing
    explicit Easing(std::shared_ptr<const EaseCurve> c) : curve(std::move(c)) {}

    float Apply(float t) const { return curve ? curve->EaseAt(t) : EaseValue(named, t); }
};

}  // namespace engine
