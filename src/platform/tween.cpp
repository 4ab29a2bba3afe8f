/*
 * Plays changes of object positions, scales and plain numbers over time. The builders on Tween
 * only describe a step; the manager keeps one step per tween, or several per sequence, in reusable
 * entries that handles address by index and generation. Advance adds the frame time to the live
 * entries and runs the steps that are due: a step reads its start value when it first plays,
 * writes eased values after that and lands on an exact end. Callbacks may kill or add entries in
 * the middle of a pass, so the running loops look their entry up again by generation, and storage
 * is released only in Compact.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "platform/scene_object.h"

namespace engine {

using detail::TweenKind;
using detail::TweenProperty;
using detail::TweenStep;

namespace {

constexpr uint8_t kAllAxes = 7;
constexpr uint8_t kScreenAxes = 3;  // shakes move in the screen plane
// A frame time far beyond any tween; keeps an infinite step from turning into NaN later.
constexpr float kLongestAdvance = 1e6f;

// NaN fails the comparison and so becomes 0 as well.
float NonNegative(float seconds) {
    return seconds > 0 ? seconds : 0;
}

Vec3 Read(const SceneObject& o, TweenProperty p) {
    switch (p) {
        case TweenProperty::WorldPosition:
            return o.Position();
        case TweenProperty::LocalPosition:
            return o.LocalPosition();
        case TweenProperty::LocalScale:
            return o.LocalScale();
        case TweenProperty::None:
            break;
    }
    return {};
}

// The mask has bit 1 for x, 2 for y and 4 for z. Axes outside it are read back from the object at
// this moment, so a MoveX and a MoveY running together on one object do not undo each other.
void Write(SceneObject& o, TweenProperty p, Vec3 v, uint8_t axes, bool snap) {
    // Rounding comes before the mask is applied, so an axis this tween does not drive keeps its
    // fraction.
    if (snap)
        v = {std::round(v.x), std::round(v.y), std::round(v.z)};
    if (axes != kAllAxes) {
        const Vec3 now = Read(o, p);
        if (!(axes & 1))
            v.x = now.x;
        if (!(axes & 2))
            v.y = now.y;
        if (!(axes & 4))
            v.z = now.z;
    }
    switch (p) {
        case TweenProperty::WorldPosition:
            o.SetPosition(v);
            break;
        case TweenProperty::LocalPosition:
            o.SetLocalPosition(v);
            break;
        case TweenProperty::LocalScale:
            o.SetLocalScale(v);
            break;
        case TweenProperty::None:
            break;
    }
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

// MakeShake leaves the axes field alone, so a shake's mask comes from its kind; a z strength
// therefore has no effect.
uint8_t AxesOf(const TweenStep& s) {
    return s.kind == TweenKind::Shake ? kScreenAxes : s.axes;
}

// These kinds add a passing offset to a rest value and end where they began, so two of them on one
// value would disturb each other; see FinishOtherOffsets.
bool IsOffset(TweenKind k) {
    return k == TweenKind::Shake || k == TweenKind::Punch;
}

// SplitMix64: the shake path's own generator, one 64-bit word of state per step.
uint64_t NextBits(uint64_t& state) {
    // The state only moves on by a fixed step and the mixing works on a copy, so putting an
    // earlier state back replays the same numbers. SeekShake depends on this.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// In [0, 1).
float NextUnit(uint64_t& state) {
    // The shift leaves 24 bits, which a float holds exactly, and the factor is 2 to the power of
    // -24. The largest result is 16777215/16777216, so rounding cannot produce 1.
    return static_cast<float>(NextBits(state) >> 40) * (1.0f / 16777216.0f);
}

// Vibrato counts segments per second: 10 over half a second gives 5. At least two are needed,
// because both ends of the path are zero and a single segment would have no point in between to
// move to.
int ShakeSegments(const TweenStep& s) {
    return std::max(2, static_cast<int>(std::lround(s.vibrato * s.duration)));
}

// Point k (1 .. segments - 1) of the path, at `angle` degrees; weaker towards the end when
// fading out, and exactly zero at the end point.
Vec3 ShakePoint(const TweenStep& s, int k, int segments, float angle) {
    // SeekShake asks for the point after the current segment, which on the last segment is the end
    // of the path.
    if (k >= segments)
        return {};
    // With 5 segments and fading on, points 1 to 4 weigh 0.8, 0.6, 0.4 and 0.2.
    const float weight =
        s.fadeOut ? static_cast<float>(segments - k) / static_cast<float>(segments) : 1.0f;
    const float r = DegToRad(angle);
    return {std::cos(r) * s.amount.x * weight, std::sin(r) * s.amount.y * weight, 0};
}

// Moves the path to `segment`, drawing the points on the way. Time only moves forward in
// practice, so this is one step at most; an easing that turns back simply redraws the path
// from its seed, which gives the same points again.
void SeekShake(TweenStep& s, int segment, int segments) {
    detail::ShakePath& path = s.shake;
    // BeginStep sets the segment to -1, meaning that no point has been drawn yet.
    if (path.segment < 0 || segment < path.segment) {
        path.state = path.seed;
        path.segment = 0;
        path.from = {};
        path.angle = NextUnit(path.state) * 360.0f;
        path.to = ShakePoint(s, 1, segments, path.angle);
    }
    while (path.segment < segment) {
        ++path.segment;
        path.from = path.to;
        // Each point lies opposite the one before, turned by up to `randomness` degrees either
        // way. At 0 the shake goes back and forth along one line; at 180 the next point may lie in
        // any direction.
        path.angle += 180.0f + (NextUnit(path.state) * 2 - 1) * s.randomness;
        path.to = ShakePoint(s, path.segment + 1, segments, path.angle);
    }
}

Vec3 ShakeOffset(TweenStep& s, float e) {
    const int segments = ShakeSegments(s);
    const float along = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(segments);
    // With 5 segments, progress 0.5 gives 2.5 along the path: segment 2, halfway from point 2 to
    // point 3. At progress 1 the clamp keeps the last segment with a fraction of 1, which is
    // exactly its zero end point.
    const int segment = std::clamp(static_cast<int>(along), 0, segments - 1);
    SeekShake(s, segment, segments);
    return Lerp(s.shake.from, s.shake.to, along - static_cast<float>(segment));
}

// A damped swing: full strength up to the first peak, then dying away linearly to exactly zero
// at the end; swings past the start are scaled by the elasticity.
Vec3 PunchOffset(const TweenStep& s, float e) {
    e = std::clamp(e, 0.0f, 1.0f);
    // A vibrato of 10 over half a second gives 10 half swings. An even or odd count both end on a
    // zero of the sine.
    const int halfSwings =
        std::max(2, static_cast<int>(std::lround(2.0f * s.vibrato * s.duration)));
    float swing = std::sin(std::numbers::pi_v<float> * static_cast<float>(halfSwings) * e);
    if (swing < 0)
        swing *= s.elasticity;
    // The first peak is half of one half swing in: 0.05 of the way with 10 half swings. The next
    // peak, at 0.15, points backwards and has an envelope of 0.85 / 0.95, about 0.89, before the
    // elasticity. As there are at least two half swings, the peak is at most 0.25 and the division
    // below is never by zero.
    const float peak = 0.5f / static_cast<float>(halfSwings);
    const float envelope = e <= peak ? 1.0f : (1.0f - e) / (1.0f - peak);
    return s.amount * (swing * envelope);
}

}  // namespace

// ---- descriptions ------------------------------------------------------------------------

namespace {

// Only describes the move. The target is kept as an id, so an object that has gone by the time the
// step plays is noticed instead of being reached through an old pointer, and the start value is
// left for BeginStep to read.
TweenStep MakeTo(SceneObject& o, TweenProperty p, uint8_t axes, bool relative, Vec3 amount,
                 float duration) {
    TweenStep s;
    s.kind = TweenKind::To;
    s.property = p;
    s.axes = axes;
    s.relative = relative;
    s.target = o.Id();
    s.amount = amount;
    s.duration = NonNegative(duration);
    return s;
}

TweenStep MakeShake(SceneObject& o, TweenProperty p, float duration, Vec3 strength, int vibrato,
                    float randomness, bool snapping, bool fadeOut) {
    TweenStep s;
    s.kind = TweenKind::Shake;
    s.property = p;
    s.target = o.Id();
    s.amount = strength;
    s.duration = NonNegative(duration);
    s.vibrato = std::max(1, vibrato);
    // A spread of 180 degrees either way already covers the full circle.
    s.randomness = std::clamp(randomness, 0.0f, 180.0f);
    s.snapping = snapping;
    s.fadeOut = fadeOut;
    // Linear progress spaces the points of the path evenly in time; SetEase can still replace it.
    s.easing = Easing(Ease::Linear);
    return s;
}

TweenStep MakePunch(SceneObject& o, TweenProperty p, Vec3 punch, float duration, int vibrato,
                    float elasticity, bool snapping) {
    TweenStep s;
    s.kind = TweenKind::Punch;
    s.property = p;
    s.target = o.Id();
    s.amount = punch;
    s.duration = NonNegative(duration);
    s.vibrato = std::max(1, vibrato);
    s.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    s.snapping = snapping;
    s.easing = Easing(Ease::Linear);
    return s;
}

}  // namespace

// Ends in a return, so it has to be the last statement of a function that returns a Tween.
#define HM_TWEEN_FROM(expr) \
    Tween t;                \
    t.step_ = (expr);       \
    return t

Tween Tween::Move(SceneObject& o, Vec3 to, float duration) {
    HM_TWEEN_FROM(MakeTo(o, TweenProperty::WorldPosition, kAllAxes, false, to, duration));
}
Tween Tween::MoveX(SceneObject& o, float x, float duration) {
    // The mask 1 leaves only x to be written, so the zeros given for y and z never reach the
    // object.
    HM_TWEEN_FROM(MakeTo(o, TweenProperty::WorldPosition, 1, false, {x, 0, 0}, duration));
}
Tween Tween::MoveY(SceneObject& o, float y, float duration) {
    HM_TWEEN_FROM(MakeTo(o, TweenProperty::WorldPosition, 2, false, {0, y, 0}, duration));
}
Tween Tween::MoveBy(SceneObject& o, Vec3 delta, float duration) {
    HM_TWEEN_FROM(MakeTo(o, TweenProperty::WorldPosition, kAllAxes, true, delta, duration));
}
Tween Tween::MoveXBy(SceneObject& o, float dx, float duration) {
    HM_TWEEN_FROM(MakeTo(o, TweenProperty::WorldPosition, 1, true, {dx, 0, 0}, duration));
}
Tween Tween::MoveYBy(SceneObject& o, float dy, float duration) {
    HM_TWEEN_FROM(MakeTo(o, TweenProperty::WorldPosition, 2, true, {0, dy, 0}, duration));
}
Tween Tween::ScaleTo(SceneObject& o, Vec3 to, float duration) {
    HM_TWEEN_FROM(MakeTo(o, TweenProperty::LocalScale, kAllAxes, false, to, duration));
}
Tween Tween::ScaleTo(SceneObject& o, float uniform, float duration) {
    return ScaleTo(o, Vec3{uniform, uniform, uniform}, duration);
}

Tween Tween::Jump(SceneObject& o, Vec3 end, float height, int jumps, float duration,
                  bool snapping) {
    Tween t;
    // Starts as a plain absolute move to the landing point; ApplyStep adds the arc on top of that
    // line.
    t.step_ = MakeTo(o, TweenProperty::WorldPosition, kAllAxes, false, end, duration);
    t.step_.kind = TweenKind::Jump;
    t.step_.height = height;
    // The count multiplies the progress, so with zero jumps there would be no arc.
    t.step_.jumps = std::max(1, jumps);
    t.step_.snapping = snapping;
    return t;
}

Tween Tween::ShakePosition(SceneObject& o, float duration, Vec3 strength, int vibrato,
                           float randomness, bool snapping, bool fadeOut) {
    HM_TWEEN_FROM(MakeShake(o, TweenProperty::LocalPosition, duration, strength, vibrato,
                            randomness, snapping, fadeOut));
}
Tween Tween::ShakePosition(SceneObject& o, float duration, float strength, int vibrato,
                           float randomness, bool snapping, bool fadeOut) {
    return ShakePosition(o, duration, Vec3{strength, strength, strength}, vibrato, randomness,
                         snapping, fadeOut);
}
Tween Tween::ShakeScale(SceneObject& o, float duration, Vec3 strength, int vibrato,
                        float randomness, bool fadeOut) {
    HM_TWEEN_FROM(MakeShake(o, TweenProperty::LocalScale, duration, strength, vibrato, randomness,
                            false, fadeOut));
}
Tween Tween::ShakeScale(SceneObject& o, float duration, float strength, int vibrato,
                        float randomness, bool fadeOut) {
    return ShakeScale(o, duration, Vec3{strength, strength, strength}, vibrato, randomness,
                      fadeOut);
}
Tween Tween::PunchPosition(SceneObject& o, Vec3 punch, float duration, int vibrato,
                           float elasticity, bool snapping) {
    HM_TWEEN_FROM(
        MakePunch(o, TweenProperty::LocalPosition, punch, duration, vibrato, elasticity, snapping));
}
Tween Tween::PunchScale(SceneObject& o, Vec3 punch, float duration, int vibrato, float elasticity) {
    HM_TWEEN_FROM(
        MakePunch(o, TweenProperty::LocalScale, punch, duration, vibrato, elasticity, false));
}

#undef HM_TWEEN_FROM

Tween Tween::Value(SceneObject& owner, std::function<double()> getter,
                   std::function<void(double)> setter, double to, float duration) {
    Tween t;
    t.step_.kind = TweenKind::Value;
    // No property of the owner is changed. Its id ties the tween to the owner's lifetime and lets
    // Kill and IsTweening find it by object.
    t.step_.target = owner.Id();
    t.step_.valueTo = to;
    t.step_.duration = NonNegative(duration);
    t.step_.getter = std::move(getter);
    t.step_.setter = std::move(setter);
    return t;
}

Tween& Tween::SetEase(Ease ease) {
    step_.easing = Easing(ease);
    return *this;
}
Tween& Tween::SetEase(const EaseCurve& curve) {
    // The curve is copied, so the caller's own may go away while the tween plays.
    step_.easing = Easing(std::make_shared<const EaseCurve>(curve));
    return *this;
}
Tween& Tween::SetEase(std::shared_ptr<const EaseCurve> curve) {
    // A null curve falls back to the default easing.
    step_.easing = curve ? Easing(std::move(curve)) : Easing();
    return *this;
}
Tween& Tween::SetSnapping(bool snap) {
    step_.snapping = snap;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    step_.onComplete = std::move(callback);
    return *this;
}

// ---- handles -----------------------------------------------------------------------------

bool TweenHandle::IsActive() const {
    return manager_ && manager_->Live(index_, generation_) != nullptr;
}

// Killing a tween that has already ended does nothing. With `complete` the remaining steps jump to
// their end values and their callbacks run; without it the object stays where it is and no
// callback runs.
void TweenHandle::Kill(bool complete) {
    if (!manager_ || !manager_->Live(index_, generation_))
        return;
    if (complete) {
        manager_->CompleteEntry(index_);
    } else {
        manager_->Retire(index_);
    }
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (manager_) {
        // This is the entry's own callback, separate from the one a step carries from
        // Tween::OnComplete. FinishEntry runs it once the steps are through, and a second call
        // here replaces the first.
        if (auto* e = manager_->Live(index_, generation_))
            e->onComplete = std::move(callback);
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenStep* s = manager_ ? manager_->SoleStep(index_, generation_) : nullptr) {
        s->easing = Easing(ease);
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(const EaseCurve& curve) {
    return SetEase(std::make_shared<const EaseCurve>(curve));
}

TweenHandle& TweenHandle::SetEase(std::shared_ptr<const EaseCurve> curve) {
    if (TweenStep* s = manager_ ? manager_->SoleStep(index_, generation_) : nullptr) {
        s->easing = curve ? Easing(std::move(curve)) : Easing();
    }
    return *this;
}

SequenceHandle& SequenceHandle::Append(Tween tween) {
    if (manager_)
        manager_->AddStep(index_, generation_, std::move(tween.step_), false);
    return *this;
}

SequenceHandle& SequenceHandle::Join(Tween tween) {
    if (manager_)
        manager_->AddStep(index_, generation_, std::move(tween.step_), true);
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
    TweenStep s;
    s.kind = TweenKind::Callback;
    // The callback travels in the step's completion slot; RunSteps and CompleteEntry treat this
    // kind apart because it has no object to resolve.
    s.onComplete = std::move(callback);
    if (manager_)
        manager_->AddStep(index_, generation_, std::move(s), false);
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    TweenStep s;
    s.kind = TweenKind::Interval;
    s.duration = NonNegative(seconds);
    if (manager_)
        manager_->AddStep(index_, generation_, std::move(s), false);
    return *this;
}

float SequenceHandle::Duration() const {
    const auto* e = manager_ ? manager_->Live(index_, generation_) : nullptr;
    return e ? static_cast<float>(e->duration) : 0.0f;
}

// ---- the manager -------------------------------------------------------------------------

TweenManager::TweenManager() : TweenManager(kDefaultSeed) {}
TweenManager::TweenManager(uint64_t seed) : random_(seed) {}
TweenManager::~TweenManager() = default;

// Null for a sequence, so changing the easing through a handle affects only single tweens.
TweenStep* TweenManager::SoleStep(uint32_t index, uint32_t generation) {
    Entry* e = Live(index, generation);
    if (!e || e->sequence || e->steps.empty())
        return nullptr;
    return &e->steps.front();
}

uint32_t TweenManager::NewEntry(ObjectId owner, bool sequence) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    // The generation is deliberately not reset: Retire has already raised it, so handles to the
    // slot's previous tween stay invalid.
    Entry& e = entries_[index];
    e.alive = true;
    e.sequence = sequence;
    e.begun = false;
    e.owner = owner;
    e.time = 0;
    e.duration = 0;
    e.lastAppendStart = 0;
    e.firstPending = 0;
    e.steps.clear();  // keeps its capacity: replaying costs no allocation
    e.onComplete = nullptr;
    active_.push_back(index);
    ++alive_;
    return index;
}

TweenHandle TweenManager::Play(Tween tween) {
    const ObjectId target = tween.step_.target;
    const uint32_t index = NewEntry(target, false);
    Entry& e = entries_[index];
    // Taken before any getter or setter runs. If one of them kills this tween, the slot's
    // generation moves on, and the returned handle must still name the old one.
    const uint32_t generation = e.generation;
    e.duration = tween.step_.duration;
    e.steps.push_back(std::move(tween.step_));
    if (e.duration <= 0) {
        // Set at once; the entry still ends (and calls back) in the tween phase, so that a
        // completion callback attached to the returned handle runs too.
        TweenStep& s = e.steps.front();
        if (SceneObject* o = target.Get()) {
            BeginStep(s, *o, index, 0);
            if (Live(index, generation))
                ApplyEnd(s, *o);
        }
        s.done = true;
    }
    return TweenHandle(this, index, generation);
}

SequenceHandle TweenManager::Sequence(SceneObject& owner) {
    const uint32_t index = NewEntry(owner.Id(), true);
    return SequenceHandle(this, index, entries_[index].generation);
}

void TweenManager::AddStep(uint32_t index, uint32_t generation, TweenStep step, bool join) {
    Entry* e = Live(index, generation);
    if (!e)
        return;
    assert(!e->begun &&
           "Sequence: append and join in the frame the sequence is made, before it plays");
    // With asserts compiled out, a late step is dropped, as the sequence's times are already being
    // played.
    if (e->begun)
        return;
    // Append 1 s, Join 2 s, then Append again: the first two start at 0 and the third at 2,
    // because the duration follows the longest step. Starts never decrease this way, which lets
    // RunSteps stop at the first step that is not due.
    const double start = join ? e->lastAppendStart : e->duration;
    if (!join)
        e->lastAppendStart = start;
    step.startTime = start;
    e->duration = std::max(e->duration, start + step.duration);
    e->steps.push_back(std::move(step));
}

void TweenManager::Advance(float seconds) {
    assert(advancing_ == 0 && "TweenManager::Advance: called from inside a tween callback");
    // Clamped, never mirrored: a negative step would play tweens backwards.
    const float dt = seconds > 0 ? std::min(seconds, kLongestAdvance) : 0.0f;
    // Being a destructor, the clean-up also runs when a callback throws. Until then active_ only
    // grows, so the positions the loop counts stay valid.
    struct Pass {
        TweenManager& m;
        explicit Pass(TweenManager& manager) : m(manager) { ++m.advancing_; }
        ~Pass() {
            if (--m.advancing_ == 0)
                m.Compact();
        }
    } pass(*this);

    // Entries made by callbacks during this pass are added beyond `count` and start next time.
    const size_t count = active_.size();
    for (size_t k = 0; k < count; ++k) {
        const uint32_t index = active_[k];
        Entry& e = entries_[index];
        if (!e.alive)
            continue;
        SceneObject* owner = e.owner.Get();
        if (!owner) {
            Retire(index);  // its object is gone: end silently
            continue;
        }
        // From here on AddStep refuses further steps.
        e.begun = true;
        e.time += dt;
        RunSteps(index, owner);
    }
}

// Plays the due steps in the order of their start. A long frame can end one step and carry the
// excess into the next: with steps of 1 s each, a time of 1.2 finishes the first and puts the
// second at 0.2.
void TweenManager::RunSteps(uint32_t index, SceneObject* owner) {
    const uint32_t generation = entries_[index].generation;
    for (size_t i = entries_[index].firstPending;; ++i) {
        Entry* e = Live(index, generation);
        if (!e)
            return;  // killed by a callback
        if (i >= e->steps.size())
            break;
        TweenStep& s = e->steps[i];
        if (s.done)
            continue;
        if (e->time < s.startTime)
            break;  // steps are kept in order of their start
        if (s.kind == TweenKind::Interval) {
            // An interval does not hold later steps back by itself; their start times already
            // include it.
            if (e->time >= s.startTime + s.duration)
                s.done = true;
            continue;
        }
        if (s.kind == TweenKind::Callback) {
            // Marked before the call, so a callback that completes its own sequence does not run a
            // second time.
            s.done = true;
            auto callback = std::move(s.onComplete);
            if (callback)
                callback();
            continue;
        }
        SceneObject* object = s.target == e->owner ? owner : s.target.Get();
        if (!object) {
            s.done = true;  // its object went away: skip it
            continue;
        }
        if (!s.started) {
            BeginStep(s, *object, index, i);
            // The getter of a value tween runs inside BeginStep and may have killed this entry.
            if (!Live(index, generation))
                return;
        }
        const double local = e->time - s.startTime;
        if (s.cutShort || s.duration <= 0 || local >= s.duration) {
            ApplyEnd(s, *object);
            if (!Live(index, generation))
                return;
            s.done = true;
            auto callback = std::move(s.onComplete);
            if (callback)
                callback();
        } else {
            ApplyStep(s, *object, static_cast<float>(local / s.duration));
        }
    }
    // The loop breaks only right after a successful look-up, so the entry is still this one.
    Entry& e = entries_[index];
    // Skips just the finished steps at the front. One that ended behind a longer joined step is
    // passed over by its done flag until the longer one ends.
    while (e.firstPending < e.steps.size() && e.steps[e.firstPending].done)
        ++e.firstPending;
    // A sequence also waits out its trailing interval; a single tween ends with its step,
    // which may have been cut short by a newer shake.
    if (e.firstPending == e.steps.size() && (!e.sequence || e.time >= e.duration)) {
        FinishEntry(index);
    }
}

// Start values are read on first play rather than when the tween is described, so an appended step
// sets out from wherever the earlier ones left the object.
void TweenManager::BeginStep(TweenStep& s, SceneObject& object, uint32_t entry, size_t index) {
    s.started = true;
    switch (s.kind) {
        case TweenKind::To:
            s.start = Read(object, s.property);
            s.end = s.relative ? s.start + s.amount : s.amount;
            break;
        case TweenKind::Jump:
            s.start = Read(object, s.property);
            s.end = s.amount;
            break;
        case TweenKind::Shake:
        case TweenKind::Punch:
            // Must come before the read: it puts the value back to rest. Otherwise the new step
            // would take a displaced value for its rest value and leave the object there at the
            // end.
            FinishOtherOffsets(s, object, entry, index);
            s.start = Read(object, s.property);
            s.end = s.start;
            s.written = s.start;
            s.shake.seed = (static_cast<uint64_t>(random_.Next()) << 32) | random_.Next();
            s.shake.segment = -1;
            break;
        case TweenKind::Value:
            s.valueFrom = s.getter ? s.getter() : 0.0;
            break;
        case TweenKind::Interval:
        case TweenKind::Callback:
            break;
    }
}

// Say the rest x is 10 and this step last wrote 12. If the game then sets x to 50, the next offset
// of 1 writes 51 and the end of the step leaves 50.
void TweenManager::WriteOffset(TweenStep& s, SceneObject& object, Vec3 offset) {
    const uint8_t axes = AxesOf(s);
    const Vec3 now = Read(object, s.property);
    // Anything but what this step wrote last was set by the game: that is the new rest value.
    if ((axes & 1) && now.x != s.written.x)
        s.start.x = now.x;
    if ((axes & 2) && now.y != s.written.y)
        s.start.y = now.y;
    if ((axes & 4) && now.z != s.written.z)
        s.start.z = now.z;
    Vec3 v = s.start + offset;
    // A zero offset is not rounded, so a rest value of 10.4 comes back as 10.4 and not as 10.
    if (s.snapping && (offset.x != 0 || offset.y != 0 || offset.z != 0))
        v = {std::round(v.x), std::round(v.y), std::round(v.z)};
    Write(object, s.property, v, axes, false);
    // Read back from the object instead of copied from v: a setter and getter that do not
    // round-trip exactly would otherwise look like a change made by the game.
    s.written = Read(object, s.property);
}

void TweenManager::ApplyStep(TweenStep& s, SceneObject& object, float progress) {
    // An easing result outside 0 to 1 carries a move, a jump or a value past its ends; shakes and
    // punches clamp it.
    const float e = s.easing.Apply(progress);
    switch (s.kind) {
        case TweenKind::To:
            Write(object, s.property, Lerp(s.start, s.end, e), s.axes, s.snapping);
            break;
        case TweenKind::Jump: {
            Vec3 p = Lerp(s.start, s.end, e);
            // Each jump is a parabola that is zero at both ends and reaches the full height
            // midway. With 2 jumps, progress 0.25 gives q = 0.5 and a factor of 1, and progress
            // 0.5 gives q = 0, back on the straight line.
            const float along = e * static_cast<float>(s.jumps);
            const float q = along - std::floor(along);
            p.y += s.height * 4.0f * q * (1.0f - q);
            Write(object, s.property, p, kAllAxes, s.snapping);
            break;
        }
        case TweenKind::Shake:
            WriteOffset(s, object, ShakeOffset(s, e));
            break;
        case TweenKind::Punch:
            WriteOffset(s, object, PunchOffset(s, e));
            break;
        case TweenKind::Value:
            if (s.setter)
                s.setter(s.valueFrom + (s.valueTo - s.valueFrom) * e);
            break;
        case TweenKind::Interval:
        case TweenKind::Callback:
            break;
    }
}

void TweenManager::ApplyEnd(TweenStep& s, SceneObject& object) {
    switch (s.kind) {
        case TweenKind::To:
        case TweenKind::Jump:
            // Exactly the end, whatever the easing's last value and without snapping drift.
            Write(object, s.property, s.end, s.axes, false);
            break;
        case TweenKind::Shake:
        case TweenKind::Punch:
            // For a step cut short by a newer one, the value has usually moved since its last
            // write. It is then taken as the rest value and written back unchanged, so the newer
            // offset is not disturbed.
            WriteOffset(s, object, {});
            break;
        case TweenKind::Value:
            if (s.setter)
                s.setter(s.valueTo);
            break;
        case TweenKind::Interval:
        case TweenKind::Callback:
            break;
    }
}

void TweenManager::FinishOtherOffsets(const TweenStep& step, SceneObject& object, uint32_t entry,
                                      size_t index) {
    // Only the latest shake or punch of a value can be running uncut (each new one cuts the one
    // before), so one record per object and value finds it; a stale record fails the checks.
    const ObjectId id = step.target;
    if (id.index >= offsetOwners_.size())
        offsetOwners_.resize(id.index + 1);
    // Two records per object: the first for positions, the second for the scale, so a position
    // shake and a scale punch can run side by side.
    OffsetOwner& owner = offsetOwners_[id.index][step.property == TweenProperty::LocalScale];
    // Object indices are reused, so the generation tells whether the record was made for this
    // object or for an earlier one at the same index.
    if (owner.objectGeneration == id.generation) {
        if (Entry* e = Live(owner.entry, owner.entryGeneration);
            e && owner.step < e->steps.size()) {
            TweenStep& other = e->steps[owner.step];
            if (&other != &step && other.started && !other.done && !other.cutShort &&
                IsOffset(other.kind) && other.target == id && other.property == step.property) {
                // Back to its rest value now, so the new one starts from there; it ends (and
                // calls back) the next time it is played.
                WriteOffset(other, object, {});
                other.cutShort = true;
            }
        }
    }
    // Recorded even when nothing was cut, so that the next shake or punch of this value finds this
    // step.
    owner = {id.generation, entry, entries_[entry].generation, static_cast<uint32_t>(index)};
}

void TweenManager::FinishEntry(uint32_t index) {
    Entry& e = entries_[index];
    if (!e.alive)
        return;
    // The callback is moved out and the entry retired before the call. The tween thus counts as
    // ended inside its own callback, where killing it does nothing and starting a new one is fine.
    auto callback = std::move(e.onComplete);
    Retire(index);
    if (callback)
        callback();
}

void TweenManager::Retire(uint32_t index) {
    Entry& e = entries_[index];
    if (!e.alive)
        return;
    e.alive = false;
    // Raising the generation invalidates the handles and also stops a RunSteps or CompleteEntry
    // loop that is still working on this entry.
    ++e.generation;
    --alive_;
    ++retired_;
    // The storage (steps, callbacks) is released in Compact, never under a running step.
}

// Takes the unfinished steps to their ends in order, regardless of time, then finishes the entry.
// If the owner is gone the entry retires without any callback.
void TweenManager::CompleteEntry(uint32_t index) {
    const uint32_t generation = entries_[index].generation;
    SceneObject* owner = entries_[index].owner.Get();
    if (!owner) {
        Retire(index);
        return;
    }
    for (size_t i = entries_[index].firstPending;; ++i) {
        Entry* e = Live(index, generation);
        if (!e)
            return;
        if (i >= e->steps.size())
            break;
        TweenStep& s = e->steps[i];
        if (s.done)
            continue;
        // Set before any user code runs, so a nested completing kill from a callback does not play
        // this step again.
        s.done = true;
        if (s.kind == TweenKind::Interval)
            continue;
        if (s.kind != TweenKind::Callback) {
            SceneObject* object = s.target == e->owner ? owner : s.target.Get();
            if (!object)
                continue;
            // A step that has not started still has to begin, because a relative move only learns
            // its end from the value it starts at.
            if (!s.started) {
                BeginStep(s, *object, index, i);
                if (!Live(index, generation))
                    return;
            }
            ApplyEnd(s, *object);
            if (!Live(index, generation))
                return;
        }
        auto callback = std::move(s.onComplete);
        if (callback)
            callback();
    }
    FinishEntry(index);
}

// Entries owned by the object end as a whole. A sequence owned by another object loses only the
// steps aimed at this one; the other steps keep their start times, so a gap remains where the
// removed steps were.
void TweenManager::Kill(ObjectId object, bool complete) {
    // Tweens started by callbacks during a completing kill are not part of this kill.
    const size_t count = active_.size();
    for (size_t k = 0; k < count; ++k) {
        const uint32_t index = active_[k];
        Entry& e = entries_[index];
        if (!e.alive)
            continue;
        if (e.owner == object) {
            if (complete) {
                CompleteEntry(index);
            } else {
                Retire(index);
            }
            continue;
        }
        // A single tween is owned by its target, so the owner test above has already settled it.
        if (!e.sequence)
            continue;
        const uint32_t generation = e.generation;
        for (size_t i = e.firstPending;; ++i) {
            Entry* live = Live(index, generation);
            if (!live || i >= live->steps.size())
                break;
            TweenStep& s = live->steps[i];
            if (s.done || s.target != object)
                continue;
            s.done = true;
            if (!complete)
                continue;
            if (SceneObject* o = object.Get()) {
                if (!s.started)
                    BeginStep(s, *o, index, i);
                if (!Live(index, generation))
                    break;
                ApplyEnd(s, *o);
                if (!Live(index, generation))
                    break;
            }
            auto callback = std::move(s.onComplete);
            if (callback)
                callback();
        }
    }
}

void TweenManager::Kill(const SceneObject& object, bool complete) {
    Kill(object.Id(), complete);
}

bool TweenManager::IsTweening(ObjectId object) const {
    for (const uint32_t index : active_) {
        const Entry& e = entries_[index];
        if (!e.alive)
            continue;
        if (!e.sequence) {
            // A tween of zero duration is done as soon as it is made, though its entry lives on
            // until the next Advance; it does not count as tweening.
            if (e.owner == object && !e.steps.empty() && !e.steps.front().done)
                return true;
            continue;
        }
        // The owner of a live sequence counts as tweening throughout, including during intervals
        // and while steps for other objects play.
        if (e.owner == object)
            return true;
        for (size_t i = e.firstPending; i < e.steps.size(); ++i) {
            if (!e.steps[i].done && e.steps[i].target == object)
                return true;
        }
    }
    return false;
}

bool TweenManager::IsTweening(const SceneObject& object) const {
    return IsTweening(object.Id());
}

void TweenManager::Compact() {
    if (retired_ == 0)
        return;
    retired_ = 0;
    // The survivors keep their order, so tweens go on playing in the order they were started.
    std::erase_if(active_, [this](uint32_t index) {
        Entry& e = entries_[index];
        if (e.alive)
            return false;
        e.steps.clear();
        e.onComplete = nullptr;
        // Slots become free only here, so NewEntry cannot hand one out while a loop further up the
        // call stack still works on it.
        freeSlots_.push_back(index);
        return true;
    });
}

}  // namespace engine
