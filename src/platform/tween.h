#pragma once
// Tweens: timed changes of an object's position or scale, or of a number, played by the
// scene's TweenManager in the frame's tween phase.
//
//   TweenManager& tw = GetScene().Tweens();
//   tw.Play(Tween::ScaleTo(resultTextObj, 1.2f, 0.5f)).SetEase(Ease::InBounce);
//   tw.Sequence(rock)
//       .Append(Tween::PunchPosition(rock, {1.5f, 1.5f, 0}, 0.1f, 10, 1))
//       .Join(Tween::PunchScale(rock, {0.1f, 0.1f, 0}, 0.1f, 10, 1));
//   tw.Kill(hamster);  // stops where it is
//
// Units: seconds, world units, degrees. Moves ("Move", "MoveBy", "Jump") work on the world
// position; shakes and punches of position on the local position (offsets around where the
// object is); scale tweens on the local scale.
//
// Time: a tween made during a frame (per-frame step, tap handler, timed sequence) advances by
// one frame time in that same frame's tween phase. Start values are taken when a tween starts
// playing (for a step of a sequence: when its turn comes), so a relative move is relative to
// where the object is then and is never applied twice. A tween of zero duration sets its end
// value at once: when it is played, or for a step of a sequence, when its turn comes.
//
// Lifetime: tweens refer to objects by ObjectId. A tween whose object (or a sequence whose
// owner) has been removed ends silently, without its completion callback; a step of a sequence
// whose object has gone is skipped. Everything ends with the scene. Completion callbacks run in
// the tween phase (or inside Kill with complete = true) and may start or kill tweens. A
// callback that captures a behaviour lives as long as the tween's object, not the behaviour:
// remove such a behaviour on its own only after killing its object's tweens.
//
// Shakes and punches always come to rest exactly on the value they started from. They are
// offsets around where the object is: if the game sets the shaken value while they run (a
// rock's scale set on each tap), they go on around the new value and come to rest on it.
// Starting a shake or punch of an object's position (or scale) while another shake or punch
// of that same value is running first finishes the running one, so the object returns to
// where it was rather than to a point in the middle of the earlier shake.
//
// Cost: no heap allocation per tween per frame. Playing a tween reuses the storage of ended
// ones; only callbacks with large captures, curves and long sequences allocate, when made.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/easing.h"
#include "platform/math.h"
#include "platform/object_id.h"
#include "platform/random.h"

namespace engine {

class SceneObject;
class TweenManager;

namespace detail {

enum class TweenKind : uint8_t { To, Jump, Shake, Punch, Value, Interval, Callback };
enum class TweenProperty : uint8_t { None, WorldPosition, LocalPosition, LocalScale };

// The shake path is made of straight segments between random points; the points are drawn one
// at a time from the step's own generator as time moves on, so nothing is stored per point.
struct ShakePath {
    uint64_t seed = 0;
    uint64_t state = 0;
    int segment = -1;  // the path runs from `from` to `to` over this segment; -1: not built
    float angle = 0;   // direction of `to`, degrees
    Vec3 from;
    Vec3 to;
};

struct TweenStep {
    TweenKind kind = TweenKind::To;
    TweenProperty property = TweenProperty::None;
    uint8_t axes = 7;  // bit 0: x, bit 1: y, bit 2: z
    bool relative = false;
    bool snapping = false;
    bool fadeOut = true;
    bool started = false;
    bool done = false;
    bool cutShort = false;  // another shake of the same value took over: end at the next step
    ObjectId target;        // the owner for value tweens; none for intervals and callbacks
    Vec3 amount;            // end value, delta, punch vector or shake strength
    Vec3 start;             // taken when the step starts; for shakes and punches, the rest value
    Vec3 end;
    Vec3 written;  // what a shake or punch last wrote, to notice the game setting the value
    float duration = 0;
    float height = 0;
    int jumps = 1;
    int vibrato = 10;
    float randomness = 90;
    float elasticity = 1;
    double startTime = 0;  // within its sequence
    double valueFrom = 0;
    double valueTo = 0;
    Easing easing;
    ShakePath shake;
    std::function<double()> getter;
    std::function<void(double)> setter;
    std::function<void()> onComplete;  // a callback step's own action, too
};

}  // namespace detail

/// The description of one tween: what it changes, to what, over how long. A plain value, made
/// by the factory functions below and handed to TweenManager::Play or to a sequence; nothing
/// moves until then. Durations below zero count as zero.
class Tween {
  public:
    /// Moves the world position to `to` (all three axes).
    static Tween Move(SceneObject& object, Vec3 to, float duration);
    /// Moves one axis of the world position; the other axes are left to whatever moves them.
    static Tween MoveX(SceneObject& object, float x, float duration);
    static Tween MoveY(SceneObject& object, float y, float duration);
    /// Moves the world position by `delta` from where it is when the tween starts playing.
    static Tween MoveBy(SceneObject& object, Vec3 delta, float duration);
    static Tween MoveXBy(SceneObject& object, float dx, float duration);
    static Tween MoveYBy(SceneObject& object, float dy, float duration);
    /// Tweens the local scale to `to` (uniform: all three axes).
    static Tween ScaleTo(SceneObject& object, Vec3 to, float duration);
    static Tween ScaleTo(SceneObject& object, float uniform, float duration);
    /// Jumps the world position to `end` along `jumps` arcs of `height` world units (the
    /// height is measured above the straight line from the start to the end). Lands exactly on
    /// `end`. Default easing, like moves.
    static Tween Jump(SceneObject& object, Vec3 end, float height, int jumps, float duration,
                      bool snapping = false);
    /// Shakes the local position in the screen plane: `strength` world units (per axis, x and
    /// y; z is not shaken), `vibrato` direction changes per second, each new direction within
    /// `randomness` degrees (0 to 180) of the reverse of the last, getting weaker towards the
    /// end when `fadeOut`. Snapping rounds to whole units. Linear unless eased.
    static Tween ShakePosition(SceneObject& object, float duration, Vec3 strength, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true);
    static Tween ShakePosition(SceneObject& object, float duration, float strength,
                               int vibrato = 10, float randomness = 90, bool snapping = false,
                               bool fadeOut = true);
    /// Shakes the local scale the same way (`strength` in scale units, x and y).
    static Tween ShakeScale(SceneObject& object, float duration, Vec3 strength, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
    static Tween ShakeScale(SceneObject& object, float duration, float strength, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
    /// Punches the local position towards `punch` (world units) and springs back, swinging
    /// `vibrato` times per second; `elasticity` (0 to 1) is how far it swings past the start on
    /// the way back. Linear unless eased.
    static Tween PunchPosition(SceneObject& object, Vec3 punch, float duration, int vibrato = 10,
                               float elasticity = 1, bool snapping = false);
    /// Punches the local scale the same way (`punch` in scale units).
    static Tween PunchScale(SceneObject& object, Vec3 punch, float duration, int vibrato = 10,
                            float elasticity = 1);
    /// Tweens a number from getter() (read when the tween starts playing) to `to`, handing
    /// each value to setter. Lives as long as `owner`. Default easing.
    static Tween Value(SceneObject& owner, std::function<double()> getter,
                       std::function<void(double)> setter, double to, float duration);

    Tween& SetEase(Ease ease);
    /// The curve is copied (shared by the copies of this description).
    Tween& SetEase(const EaseCurve& curve);
    Tween& SetEase(std::shared_ptr<const EaseCurve> curve);
    Tween& SetSnapping(bool snap);
    /// Runs when this tween reaches its end (in a sequence: when this step does).
    Tween& OnComplete(std::function<void()> callback);

    float Duration() const { return step_.duration; }

  private:
    friend class TweenManager;
    friend class SequenceHandle;
    Tween() = default;
    detail::TweenStep step_;
};

/// A handle to a playing tween or sequence: an index and a generation, so it is safe to keep
/// and use after the tween has ended (every call is then a no-op). Must not outlive its scene.
class TweenHandle {
  public:
    TweenHandle() = default;

    /// True while the tween or sequence runs.
    bool IsActive() const;
    /// Stops it where it is; with `complete`, jumps to its end first (callbacks run).
    void Kill(bool complete = false);
    /// Runs once when the tween (or the whole sequence) has ended; not when it is killed
    /// without completing or its object is removed.
    TweenHandle& OnComplete(std::function<void()> callback);
    /// Easing of a single tween (for a sequence, set it on each step instead).
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetEase(const EaseCurve& curve);
    TweenHandle& SetEase(std::shared_ptr<const EaseCurve> curve);

  protected:
    friend class TweenManager;
    TweenHandle(TweenManager* manager, uint32_t index, uint32_t generation)
        : manager_(manager), index_(index), generation_(generation) {}

    TweenManager* manager_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

/// A sequence: steps that play one after another (Append) or together with the step appended
/// before them (Join). Build it in the frame it is made, before it starts playing (appending to
/// a sequence that has already advanced is a programming error: assertion).
class SequenceHandle : public TweenHandle {
  public:
    SequenceHandle() = default;

    /// Starts when everything appended or joined so far has ended.
    SequenceHandle& Append(Tween tween);
    /// Starts together with the last appended step (at the sequence start if there is none).
    SequenceHandle& Join(Tween tween);
    /// Runs `callback` once when its turn comes.
    SequenceHandle& AppendCallback(std::function<void()> callback);
    /// Waits `seconds` before the next appended step.
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& OnComplete(std::function<void()> callback) {
        TweenHandle::OnComplete(std::move(callback));
        return *this;
    }
    /// Seconds from the start of the sequence to the end of its last step.
    float Duration() const;

  private:
    friend class TweenManager;
    SequenceHandle(TweenManager* manager, uint32_t index, uint32_t generation)
        : TweenHandle(manager, index, generation) {}
    // A sequence has no easing of its own; each step carries its own.
    using TweenHandle::SetEase;
};

/// One per scene; owns every tween of its scene. Single-threaded (the frame loop's thread).
class TweenManager {
  public:
    /// Shakes draw from a private generator, never from the game's random source (game tests
    /// script that source draw by draw); the fixed seed makes every scene shake the same way.
    static constexpr uint64_t kDefaultSeed = 0x7eed5eedull;

    TweenManager();
    explicit TweenManager(uint64_t seed);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// The tween phase: advances every playing tween by `seconds` (negative or NaN counts as 0;
    /// never runs time backwards). Tweens made during this call start next time. Cost: linear
    /// in the number of playing tweens, no allocation.
    void Advance(float seconds);

    /// Plays `tween` from this frame's tween phase on. Zero duration: sets its end value now;
    /// its completion callbacks still run in the tween phase.
    TweenHandle Play(Tween tween);
    /// An empty sequence owned by `owner` (it ends when `owner` is removed); fill it with the
    /// handle's Append and Join in this frame. An empty sequence ends in the next tween phase.
    SequenceHandle Sequence(SceneObject& owner);

    /// Stops every tween of the object where it is: its own tweens, value tweens and sequences
    /// it owns, and its steps in other sequences (which play on without them). With
    /// `complete`, each jumps to its end first and completion callbacks run. Cost: linear in
    /// the number of playing tweens.
    void Kill(ObjectId object, bool complete = false);
    void Kill(const SceneObject& object, bool complete = false);
    /// Whether any of those is still playing. Cost: linear.
    bool IsTweening(ObjectId object) const;
    bool IsTweening(const SceneObject& object) const;
    /// Playing tweens; a sequence counts once.
    size_t Count() const { return alive_; }

    /// Restarts the shake generator (tests, tools).
    void Reseed(uint64_t seed) { random_.Seed(seed); }

  private:
    friend class TweenHandle;
    friend class SequenceHandle;

    struct Entry {
        uint32_t generation = 1;
        bool alive = false;
        bool sequence = false;
        bool begun = false;  // has advanced at least once
        ObjectId owner;
        double time = 0;
        double duration = 0;         // end of its last step
        double lastAppendStart = 0;  // where a Join starts
        size_t firstPending = 0;     // steps before this one are done
        std::vector<detail::TweenStep> steps;
        std::function<void()> onComplete;
    };

    uint32_t NewEntry(ObjectId owner, bool sequence);
    Entry* Live(uint32_t index, uint32_t generation) {
        if (index >= entries_.size())
            return nullptr;
        Entry& e = entries_[index];
        return e.alive && e.generation == generation ? &e : nullptr;
    }
    const Entry* Live(uint32_t index, uint32_t generation) const {
        return const_cast<TweenManager*>(this)->Live(index, generation);
    }
    // The step of a single tween (not a sequence), or null.
    detail::TweenStep* SoleStep(uint32_t index, uint32_t generation);
    void AddStep(uint32_t index, uint32_t generation, detail::TweenStep step, bool join);
    // Plays the entry's steps up to its time and ends it when they are all done.
    void RunSteps(uint32_t index, SceneObject* owner);
    void CompleteEntry(uint32_t index);
    void Retire(uint32_t index);
    void FinishEntry(uint32_t index);
    // Takes the start values of step `index` of entry `entry`.
    void BeginStep(detail::TweenStep& step, SceneObject& object, uint32_t entry, size_t index);
    void ApplyStep(detail::TweenStep& step, SceneObject& object, float progress);
    void ApplyEnd(detail::TweenStep& step, SceneObject& object);
    // Writes rest value + offset for a shake or punch (a zero offset: the rest value itself).
    void WriteOffset(detail::TweenStep& step, SceneObject& object, Vec3 offset);
    void FinishOtherOffsets(const detail::TweenStep& step, SceneObject& object, uint32_t entry,
                            size_t index);
    void Compact();

    // The shake or punch that last started on an object's local position ([0]) or scale ([1]).
    struct OffsetOwner {
        uint32_t objectGeneration = UINT32_MAX;
        uint32_t entry = 0;
        uint32_t entryGeneration = 0;
        uint32_t step = 0;
    };

    std::deque<Entry> entries_;        // stable addresses: callbacks may add entries
    std::vector<uint32_t> active_;     // playing entries in the order they were made
    std::vector<uint32_t> freeSlots_;  // entries ready for reuse
    size_t alive_ = 0;
    size_t retired_ = 0;  // since the last Compact
    int advancing_ = 0;
    std::vector<std::array<OffsetOwner, 2>> offsetOwners_;  // by ObjectId index
    SeededRandom random_;
};

}  // namespace engine
