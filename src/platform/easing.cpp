/*
 * Turns a time fraction into eased progress, either by a formula picked with an enum value or by a
 * curve through keyframes. EaseValue settles the two ends first, then evaluates one shape; the
 * back and bounce families are all built by mirroring and halving InBack and OutBounce. EaseAt
 * stretches 0..1 over the curve's own time span and hands over to Evaluate, which finds the
 * surrounding keys by binary search and joins them with a cubic, so the keys must be in time order
 * from construction on.
 */
#include "platform/easing.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The usual overshoot of the back easings (about 10 %).
constexpr float kBackOvershoot = 1.70158f;

// Four parabolas of equal steepness. Since n = d * d, each arc meets the next at exactly 1, so
// changing one constant alone breaks the joins.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        // Centres the arc on its low point: t = 0.5 becomes -1/22, giving 0.015625 + 0.75 =
        // 0.765625.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Negative until t is about 0.63, with a low near -0.1, so callers must accept values outside
// 0..1.
float InBack(float t) {
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

}  // namespace

float EaseValue(Ease ease, float t) {
    // The ends are returned exactly: a finished tween must land on its end value, and floating
    // closed forms (bounce, sine) miss 1 by an ulp or two.
    if (!(t > 0))
        return 0;  // also NaN
    if (t >= 1)
        return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // Both halves give 0.5 at the middle; t = 0.75 gives 1 - 2 * 0.0625 = 0.875.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f)
                return 4 * t * t * t;
            const float u = 1 - t;
            return 1 - 4 * u * u * u;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            const float u = 1 - t;
            return 1 - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f)
                return 8 * t * t * t * t;
            const float u = 1 - t;
            return 1 - 8 * u * u * u * u;
        }
        case Ease::InBack:
            return InBack(t);
        case Ease::OutBack:
            // Reversing both time and value turns the dip below 0 into an overshoot above 1.
            return 1 - InBack(1 - t);
        case Ease::InOutBack:
            return t < 0.5f ? InBack(2 * t) / 2 : 1 - InBack(2 - 2 * t) / 2;
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half is a bounce at half size, and they meet at 0.5: t = 0.75 gives (1 +
            // 0.765625) / 2, about 0.883.
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    return t;
}

std::string_view EaseName(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InQuart:
            return "InQuart";
        case Ease::OutQuart:
            return "OutQuart";
        case Ease::InOutQuart:
            return "InOutQuart";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::InBounce:
            return "InBounce";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::InOutBounce:
            return "InOutBounce";
    }
    return "?";
}

// Equal neighbouring times pass the check, which is gone when NDEBUG is defined.
EaseCurve::EaseCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    assert(std::is_sorted(keys_.begin(), keys_.end(),
                          [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; }) &&
           "EaseCurve: give the keys in increasing time order");
}

float EaseCurve::Evaluate(float time) const {
    if (keys_.empty())
        return 0;
    // Before the first key its value holds; the negated test sends NaN here too.
    if (!(time > keys_.front().time))
        return keys_.front().value;
    if (time >= keys_.back().time)
        return keys_.back().value;
    // The first key after `time`; there is one, and one before it.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    // Among keys of equal time this is the last, so such keys make a jump.
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;
    const float span = k1.time - k0.time;
    if (!(span > 0))
        return k1.value;
    // A non-finite tangent marks a step: the earlier value holds until the next key's time.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent))
        return k0.value;
    const float s = (time - k0.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights. Tangents are slopes per unit of time, hence the factor span: keys (0, 0)
    // and (2, 4) with slopes 4 and 0 give 1 + 2 = 3 at time 1.
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

// An empty curve acts as a clamped straight line, unlike Evaluate, which returns 0.
float EaseCurve::EaseAt(float t) const {
    if (keys_.empty())
        return std::clamp(t, 0.0f, 1.0f);
    if (!(t > 0))
        return keys_.front().value;
    if (t >= 1)
        return keys_.back().value;
    const float first = keys_.front().time;
    const float last = keys_.back().time;
    return Evaluate(first + (last - first) * t);
}

EaseCurve EaseCurve::Linear() {
    // With slope 1 at both keys the cubic terms cancel, leaving the time itself.
    return EaseCurve({{0, 0, 1, 1}, {1, 1, 1, 1}});
}

}  // namespace engine
