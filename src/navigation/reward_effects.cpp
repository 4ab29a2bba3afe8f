/*
 * Builds the short-lived visual effects: particle bursts, a shake of the world's picture, images
 * flying along a curve, and a number counting up or down. The bursts are set up once and then left
 * to their particle system, while the shake and the flights advance their own clocks in Update and
 * work out each position afresh from the elapsed time. FlyGemsToCounter creates the flights and
 * staggers them, and each flight triggers its bump on landing. CountText keeps its state in a
 * shared block held by the tween's callback.
 */
#include "navigation/reward_effects.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>

#include "navigation/ui_effects.h"
#include "platform/easing.h"
#include "platform/engine.h"
#include "platform/particles.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace game {
namespace {

constexpr float TwoPi = 2 * std::numbers::pi_v<float>;

// Sets up what both bursts share: with no emission rate and no duration, all the particles come
// from the single burst, and the object removes itself afterwards. The callers then fill in the
// motion and the look.
engine::ParticleSystem& AddEffect(engine::Scene& scene, const char* name, engine::Vec3 at,
                                  engine::SceneObject* parent, const char* sprite, int count) {
    engine::SceneObject& o = scene.CreateObject(name, parent);
    o.SetPosition(at);
    auto& p = o.AddComponent<engine::ParticleSystem>();
    p.sprite = scene.GetEngine().GetResources().LoadSprite(sprite);
    // Clamped before the cast below, where a negative count would turn into a huge size_t.
    p.burstCount = std::max(count, 0);
    p.maxParticles = static_cast<size_t>(p.burstCount);
    p.emissionRate = 0;
    p.duration = 0;
    p.removeWhenPlayed = true;
    return p;
}

}  // namespace

engine::SceneObject& SparkleBurst(engine::Scene& scene, engine::Vec3 at,
                                  engine::SceneObject* parent, BurstLook look) {
    engine::ParticleSystem& p =
        AddEffect(scene, "Sparkles", at, parent, "Sprites/Effects/Sparkle", look.count);
    // Speeds, sizes and gravity all scale with look.size but lifetimes do not, so a burst of size
    // 2 reaches twice as far in the same time.
    p.startSpeed = {70 * look.size, 170 * look.size};
    p.lifetime = {0.45f, SparkleLife};
    p.startSize = {12 * look.size, 22 * look.size};
    p.gravity = {0, -160 * look.size};
    p.angularSpeed = {-200, 200};
    p.endSizeFactor = 0.25f;
    p.SetStartColor(look.color);
    return p.Object();
}

engine::SceneObject& SoftPuff(engine::Scene& scene, engine::Vec3 at, engine::SceneObject* parent,
                              BurstLook look) {
    engine::ParticleSystem& p =
        AddEffect(scene, "Puff", at, parent, "Sprites/Effects/Puff", look.count);
    // Low and sideways: the clouds roll out along the floor and drift up a little.
    p.direction = 90;
    p.spread = 360;
    p.emitRadius = 8 * look.size;
    p.startSpeed = {25 * look.size, 60 * look.size};
    // The upper bound is the published PuffLife, which callers may wait on; a longer life here
    // would break that.
    p.lifetime = {0.4f, PuffLife};
    p.startSize = {16 * look.size, 24 * look.size};
    p.gravity = {0, 40 * look.size};
    p.startRotation = {-15, 15};
    p.angularSpeed = {-40, 40};
    p.endSizeFactor = 1.6f;
    p.upright = true;  // a round cloud, lit from the top left whichever way it rolls
    p.SetStartColor(look.color);
    return p.Object();
}

// --- ViewShake ------------------------------------------------------------------------------

void ViewShake::Shake(float strength, float duration) {
    strength_ = strength;
    // A duration of zero or less makes IsShaking false at once, so Update returns before it could
    // divide by zero.
    duration_ = std::max(duration, 0.0f);
    time_ = 0;
}

void ViewShake::Update() {
    if (!IsShaking())
        return;
    // Stops exactly at duration_, so the fade below cannot go negative and swell again.
    time_ = std::min(duration_, time_ + DeltaTime());
    const float left = 1 - time_ / duration_;  // fades to nothing
    // Squared, so the wobble dies away quickly: with strength 4, halfway through left is 0.5 and
    // the amplitude is already down to 1.
    const float a = strength_ * left * left;
    // Two unrelated beats, so the wobble is neither a line nor a circle.
    const engine::Vec2 offset{a * std::sin(TwoPi * 11 * time_),
                              a * std::sin(TwoPi * 8 * time_ + 1.3f)};
    // On the last step time_ equals duration_, so IsShaking is false and a zero offset is written.
    // Later frames return early, so this is the write that puts the picture back.
    GetScene().SetWorldDrawOffset(IsShaking() ? offset : engine::Vec2{});
}

// --- FlyToCounter ---------------------------------------------------------------------------

void FlyToCounter::Start() {
    Object().SetPosition(from);
    // Invisible until the delay has passed, since Update returns without touching the scale before
    // then.
    Object().SetLocalScale({0, 0, 1});
}

void FlyToCounter::Update() {
    time_ += DeltaTime();
    const float t = time_ - delay;
    if (t < 0)
        return;
    const float rad = engine::DegToRad(angle);
    // The end of the spring and the start of the flight: SpringReach units from the start, so an
    // angle of 90 puts it 46 units above.
    const engine::Vec3 out{from.x + SpringReach * std::cos(rad),
                           from.y + SpringReach * std::sin(rad), 0};
    if (t < SpringTime) {
        const float k = engine::EaseValue(engine::Ease::OutQuad, t / SpringTime);
        Object().SetPosition({from.x + (out.x - from.x) * k, from.y + (out.y - from.y) * k, 0});
        Object().SetLocalScale({k, k, 1});
        return;
    }
    // Reached on the Update after landing, so the picture is removed one frame after it touched
    // the counter and the bump is replayed only once.
    if (landed_) {
        Destroy(Object());
        return;
    }
    const float u = std::min(1.0f, (t - SpringTime) / FlightTime);
    if (u >= 1) {
        // One frame on the counter, as it bumps.
        landed_ = true;
        Object().SetPosition(to);
        if (bump)
            bump->Replay();
        return;
    }
    // A curve that carries on outward before it turns to the counter.
    const float k = engine::EaseValue(engine::Ease::InQuad, u);
    // The control point lies as far beyond out as out is from the start. From (0, 0) at 90
    // degrees, out is (0, 46) and bend is (0, 92), which keeps the path straight on as it leaves
    // the spring.
    const engine::Vec3 bend{out.x + (out.x - from.x), out.y + (out.y - from.y), 0};
    // Weights of a quadratic Bezier curve, which add up to 1: at k = 0.5 they are 0.25, 0.5 and
    // 0.25.
    const float w0 = (1 - k) * (1 - k), w1 = 2 * k * (1 - k), w2 = k * k;
    Object().SetPosition(
        {w0 * out.x + w1 * bend.x + w2 * to.x, w0 * out.y + w1 * bend.y + w2 * to.y, 0});
    // Shrinks towards 0.65 of full size as it nears the counter.
    const float s = 1 - 0.35f * k;
    Object().SetLocalScale({s, s, 1});
}

// The bump pointer is kept by every flight and used on landing, so a non-null one must outlive the
// last gem, which lands about 0.66 seconds after its own delay.
void FlyGemsToCounter(engine::Scene& scene, engine::SceneObject& canvas, engine::Vec3 from,
                      engine::Vec3 to, const engine::Sprite* gem, float size, int count, int first,
                      int total, BumpOnChange* bump) {
    constexpr float Stagger = 0.015f;  // seconds between one gem's leaving and the next
    // i is the place in the whole burst, so calls for different pictures can share one ring: with
    // a total of 8, five gems from first 0 and three from first 5 fill all eight directions, 45
    // degrees apart.
    for (int i = first; i < first + count; ++i) {
        engine::SceneObject& o = scene.CreateObject("FlyingGem", &canvas);
        o.SetPosition(from);
        o.SetLocalScale({0, 0, 1});
        o.AddComponent<engine::UIImage>(gem, engine::Vec2{size, size});
        auto& fly = o.AddComponent<FlyToCounter>();
        fly.from = from;
        fly.to = to;
        // Evenly round, starting straight up, with a little turn per ring so kinds interleave.
        fly.angle = 90 + 360.0f * static_cast<float>(i) / static_cast<float>(std::max(total, 1));
        fly.delay = Stagger * static_cast<float>(i);
        fly.bump = bump;
    }
}

// --- CountText ------------------------------------------------------------------------------

void CountText(engine::UIText& text, double from, double to, float seconds,
               std::function<std::string(double)> format) {
    struct Count {
        std::function<std::string(double)> format;
        double shown = 0;
        std::string shownText;
    };
    // Shared because the callback runs long after this function has returned and must remember the
    // last number shown between calls.
    auto count = std::make_shared<Count>();
    count->format = std::move(format);
    count->shown = from;
    count->shownText = count->format(from);
    text.SetText(count->shownText);
    engine::UIText* target = &text;
    text.GetScene()
        .Tweens()
        .Play(engine::Tween::Value(
            text.Object(), [from] { return from; },
            [target, from, to, count](double v) {
                // Short of the end, never on it: the final text shows only once the count is done.
                const double whole = v == to ? to : to > from ? std::floor(v) : std::ceil(v);
                // Formats only when the whole number changes. Counting 10 to 20, a value of 19.7
                // shows 19; counting 20 to 10, a value of 10.3 shows 11.
                if (whole != count->shown) {
                    count->shown = whole;
                    count->shownText = count->format(whole);
                }
                // Every frame: the screen may have written its own text since.
                target->SetText(count->shownText);
            },
            to, seconds))
        .SetEase(engine::Ease::OutQuad);
}

}  // namespace game
