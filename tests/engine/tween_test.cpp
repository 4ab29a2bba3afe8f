// Tweens and easings, played through a real headless scene: timing within the frame, sequences,
// relative moves, shakes and punches coming to rest, jumps landing, kills, and objects that go
// away under a running tween.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/easing.h"
#include "platform/headless.h"
#include "platform/tween.h"

namespace engine {
namespace {

// The frame counts in these tests take sixty of these to a second, so Step(30) is half of a
// one-second tween and a 0.1 s tween lasts six steps.
constexpr float kDt = Engine::kFrameTime;

// ---- easings -------------------------------------------------------------------------------

TEST(EaseTest, EveryNamedEasingStartsAtZeroEndsAtOneAndClampsOutside) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(std::string(EaseName(e)));
        // Both ends are compared exactly rather than nearly, as an easing that stopped just short
        // of 1 would leave a value off its target.
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f);
        // Without a clamp a squared easing turns -0.5 into 0.25, which looks like real progress.
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f) << "progress before the start was mirrored";
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
        // NaN fails every ordered comparison, so a clamp made of < and > alone would let it
        // through; it has to count as the start.
        EXPECT_EQ(EaseValue(e, std::nanf("")), 0.0f);
        // Close to the ends the value is close to them: no jump at either end.
        EXPECT_NEAR(EaseValue(e, 1e-4f), 0.0f, 2e-3f);
        // The tolerance allows a slope of about 20 at the ends (2e-3 over 1e-4), so steep easings
        // pass and a jump does not.
        EXPECT_NEAR(EaseValue(e, 1 - 1e-4f), 1.0f, 2e-3f);
    }
}

TEST(EaseTest, ShapesInTheMiddle) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The values follow from the formulas: out-quad at 0.5 is 1 - 0.5² = 0.75, in-out-quad at 0.25
    // is 2 × 0.25² = 0.125. Out-bounce first touches 1 at 1/2.75, and in-bounce is its mirror
    // image, so it touches 0 at 1 - 1/2.75.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutBounce, 1 / 2.75f, 1.0f},
        {Ease::InBounce, 1 - 1 / 2.75f, 0.0f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InOutSine, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
    }
    // Tweens below that set no easing rely on this default; their halfway values are out-quad's.
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST(EaseCurveTest, HermiteKeyframesLikeAnAnimationCurve) {
    // Flat tangents at both ends: the smoothstep 3s² − 2s³.
    const EaseCurve smooth({{0, 0, 0, 0}, {1, 1, 0, 0}});
    // A key is time, value, arriving slope and leaving slope. At 0.25 the smoothstep is 3 × 0.0625
    // - 2 × 0.015625 = 0.15625.
    EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-6f);
    // Slopes of 1 give the straight line.
    EXPECT_NEAR(EaseCurve::Linear().Evaluate(0.37f), 0.37f, 1e-6f);

    // Up and back down, as a jump curve might be drawn; clamped outside its keys.
    const EaseCurve hill({{0, 0, 0, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, 0}});
    EXPECT_FLOAT_EQ(hill.Evaluate(0.5f), 1.0f);
    EXPECT_NEAR(hill.Evaluate(0.25f), hill.Evaluate(0.75f), 1e-6f);
    // Slopes are per unit of time, so they are scaled by the half-long segment: midway up, the
    // values give 0.5 and the leaving slope adds 0.125 × 0.5 × 4 = 0.25, making 0.75. Were the
    // slope ignored, the result would be just 0.5.
    EXPECT_GT(hill.Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(hill.Evaluate(-3), 0.0f);
    EXPECT_FLOAT_EQ(hill.Evaluate(7), 0.0f);

    // An infinite tangent holds the value up to the next key.
    const float inf = INFINITY;
    // Put into the Hermite formula, an infinite slope gives infinity or NaN, so such a segment
    // needs a case of its own. At the next key's time that key's value already holds.
    const EaseCurve step({{0, 0, 0, inf}, {1, 1, inf, 0}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 0.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 1.0f);

    // As an easing, progress spans the keys, whatever their times.
    const EaseCurve wide({{0, 0, 0.5f, 0.5f}, {2, 1, 0.5f, 0.5f}});
    // EaseAt stretches 0..1 over the key times: 0.5 becomes time 1, where a line of slope 0.5 has
    // reached 0.5. Read as a plain time, 0.5 would give 0.25.
    EXPECT_NEAR(wide.EaseAt(0.5f), 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(wide.EaseAt(1.0f), 1.0f);
    // A curve without keys has no end value to clamp to, so it gives 0.
    EXPECT_FLOAT_EQ(EaseCurve().Evaluate(0.5f), 0.0f);
}

// ---- tweens in a scene -------------------------------------------------------------------

class Driver : public Behaviour {
  public:
    // Runs a test's function where game code runs in a frame, ahead of the tween phase. The check
    // is needed because calling an empty std::function throws, and the component is added before
    // the test sets the function.
    void Update() override {
        if (onUpdate)
            onUpdate();
    }
    std::function<void()> onUpdate;
};

class TweenTest : public ::testing::Test {
  protected:
    // Each test starts in an empty scene "T"; "Other" is there to be switched to.
    TweenTest() {
        engine.RegisterScene("T", [](Scene&) {});
        engine.RegisterScene("Other", [](Scene&) {});
        // ASSERT returns from the function it stands in, which a constructor does not allow, hence
        // EXPECT.
        EXPECT_TRUE(engine.StartWith("T"));
    }
    // Asked of the runner on every call rather than kept, since loading another scene changes the
    // answer.
    Scene& CurrentScene() { return runner.CurrentScene(); }
    TweenManager& Tw() { return CurrentScene().Tweens(); }
    // The object gets no parent, so its local position is also the world position the tests read
    // back.
    SceneObject& Make(const std::string& name, Vec3 at = {}) {
        SceneObject& o = CurrentScene().CreateObject(name);
        o.SetLocalPosition(at);
        return o;
    }

    // Must stay declared before engine, which is initialised from it; members are set up in the
    // order of their declaration.
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
};

TEST_F(TweenTest, MoveEasesOutByDefaultAndLandsExactlyOnTime) {
    SceneObject& o = Make("o", {0, 10, 2});
    bool done = false;
    Tw().Play(Tween::Move(o, {100, -20, 2}, 1.0f)).OnComplete([&] { done = true; });
    // The tween counts as running as soon as it is played, before any tween phase has advanced it.
    EXPECT_EQ(Tw().Count(), 1u);
    runner.Step(30);
    EXPECT_NEAR(o.Position().x, 75, 0.1) << "half way through, out-quad has covered 3/4";
    EXPECT_FALSE(done);
    runner.Step(30);
    // Sixty float time steps need not add up to exactly 1, yet the tween has to end on the
    // sixtieth step and put the object on the target itself.
    EXPECT_EQ(o.Position(), Vec3(100, -20, 2));
    EXPECT_TRUE(done);
    EXPECT_EQ(Tw().Count(), 0u);
    EXPECT_FALSE(Tw().IsTweening(o));
}

TEST_F(TweenTest, TweenMadeInAPerFrameStepAdvancesInThatFramesTweenPhase) {
    SceneObject& o = Make("o");
    auto& driver = Make("driver").AddComponent<Driver>();
    driver.onUpdate = [&] {
        // True in the second step alone: the first check finds the object still at 0, and the
        // tween is not played again later.
        if (engine.FrameCount() == 2)
            Tw().Play(Tween::MoveX(o, 60, 1.0f)).SetEase(Ease::Linear);
    };
    runner.Step(1);
    EXPECT_EQ(o.Position().x, 0);
    runner.Step(1);
    // Sixty units in one second is one unit a frame, so a tween that waited for the next phase
    // would still show 0 here.
    EXPECT_NEAR(o.Position().x, 60 * kDt, 1e-4) << "the new tween did not advance this frame";
}

TEST_F(TweenTest, ZeroDurationSetsAtOnceAloneAndWhenItsTurnComesInASequence) {
    SceneObject& text = Make("text");
    int completions = 0;
    // Play sets the scale before OnComplete can be attached, so the callback still has to arrive
    // afterwards; it is counted once the next step has run.
    Tw().Play(Tween::ScaleTo(text, 2.0f, 0)).OnComplete([&] { ++completions; });
    EXPECT_EQ(text.LocalScale(), Vec3(2, 2, 2)) << "not set at once";
    runner.Step(1);
    EXPECT_EQ(completions, 1);

    // The shake-then-reset of a prompt text: the reset waits for the shake.
    Tw().Sequence(text)
        .Append(Tween::ShakeScale(text, 0.5f, 1.0f, 10, 90, true))
        .Append(Tween::ScaleTo(text, 1.0f, 0));
    EXPECT_EQ(text.LocalScale(), Vec3(2, 2, 2)) << "a step of a sequence ran when it was made";
    runner.Step(10);
    // Ten frames are a sixth of a second, inside the half-second shake, which swings around the
    // scale of 2.
    EXPECT_NE(text.LocalScale(), Vec3(1, 1, 1));
    runner.Step(20);
    // The shake ends on frame 30 and the zero-length reset takes its turn in that same phase,
    // without costing a frame.
    EXPECT_EQ(text.LocalScale(), Vec3(1, 1, 1));
    EXPECT_EQ(Tw().Count(), 0u);

    // A zero-duration relative move in a sequence moves once.
    SceneObject& p = Make("p", {0, 5, 0});
    Tw().Sequence(p).AppendInterval(0.1f).Append(Tween::MoveYBy(p, 10, 0));
    EXPECT_EQ(p.Position().y, 5);
    runner.Step(10);
    EXPECT_EQ(p.Position().y, 15);
    runner.Step(10);
    // The interval ended after six frames and the move has long been applied; applied a second
    // time it would show 25 here.
    EXPECT_EQ(p.Position().y, 15);
}

TEST_F(TweenTest, RelativeMovesCountFromWhereTheObjectIsWhenTheirTurnComes) {
    // The pickaxe's drop: down 40 over 0.05 s, up 40 over 0.1 s.
    SceneObject& pick = Make("pick", {30, 150, 0});
    Tw().Sequence(pick)
        .Append(Tween::MoveYBy(pick, -40, 0.05f))
        .Append(Tween::MoveYBy(pick, 40, 0.1f));
    runner.Step(3);
    // Three frames are the whole 0.05 s downswing: 150 - 40 = 110.
    EXPECT_EQ(pick.Position().y, 110) << "the downswing did not reach 40 below";
    runner.Step(6);
    // The upswing counts from 110 and so ends at 150. Had it taken its start when the sequence was
    // built, it would have ended at 190.
    EXPECT_EQ(pick.Position(), Vec3(30, 150, 0)) << "the pickaxe did not come back up";

    // Moved by the game while waiting for its turn: the step starts from the new place.
    SceneObject& o = Make("o");
    Tw().Sequence(o).AppendInterval(0.5f).Append(Tween::MoveBy(o, {10, 0, 0}, 0.2f));
    runner.Step(10);
    // Ten frames in, the half-second interval is still running, so the move has not yet read its
    // start; it will go from 100 to 110.
    o.SetPosition({100, 0, 0});
    runner.Step(60);
    EXPECT_EQ(o.Position(), Vec3(110, 0, 0));

    // A standalone move starts playing in the tween phase: moved before it, it counts from
    // the new place.
    SceneObject& r = Make("r");
    Tw().Play(Tween::MoveBy(r, {0, 10, 0}, 0.1f));
    r.SetPosition({50, 50, 0});
    runner.Step(10);
    EXPECT_EQ(r.Position(), Vec3(50, 60, 0));

    // Two relative moves of a standalone kind on the same object add up.
    SceneObject& q = Make("q");
    Tw().Play(Tween::MoveBy(q, {5, 0, 0}, 0.1f));
    Tw().Play(Tween::MoveYBy(q, 7, 0.1f));
    runner.Step(12);
    // The first move's offset in y is 0, so the height must be wholly the second move's 7.
    EXPECT_NEAR(q.Position().y, 7, 1e-5);
}

TEST_F(TweenTest, JoinStartsWithThePreviousStepAndAppendAfterEverything) {
    SceneObject& a = Make("a");
    SceneObject& b = Make("b");
    SceneObject& c = Make("c");
    std::vector<std::string> order;
    Tw().Sequence(a)
        .Append(Tween::MoveX(a, 100, 0.5f).SetEase(Ease::Linear))
        .Join(Tween::ScaleTo(b, 2.0f, 0.25f).SetEase(Ease::Linear))
        .Append(Tween::MoveY(c, 50, 0.5f))
        .AppendCallback([&] { order.push_back("callback"); })
        .OnComplete([&] { order.push_back("complete"); });
    runner.Step(1);
    EXPECT_GT(a.Position().x, 0);
    EXPECT_GT(b.LocalScale().x, 1) << "the joined step started late";
    // 29 frames are 0.48 s: the joined 0.25 s step is over, while the 0.5 s step it was joined to
    // has one frame left, which holds back the appended one.
    runner.Step(28);
    EXPECT_EQ(b.LocalScale(), Vec3(2, 2, 2));
    EXPECT_EQ(c.Position().y, 0) << "the appended step started early";
    runner.Step(2);
    EXPECT_EQ(a.Position().x, 100);
    EXPECT_GT(c.Position().y, 0);
    // The callback was appended behind the move of c, so it waits for that move to end as well.
    EXPECT_TRUE(order.empty());
    runner.Step(30);
    EXPECT_EQ(c.Position().y, 50);
    // Both fall due at the same moment; an appended callback is a step of the sequence, so it
    // comes before the completion of the whole.
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "complete"}));

    // An append after a longer join waits for the join, not just for the step before it.
    SceneObject& d = Make("d");
    SceneObject& e = Make("e");
    const SequenceHandle s = Tw().Sequence(d)
                                 .Append(Tween::MoveX(d, 10, 0.2f))
                                 .Join(Tween::MoveX(e, 10, 0.5f))
                                 .Append(Tween::MoveY(d, 10, 0.1f));
    // The last step starts at 0.5, when the longer join ends: 0.5 + 0.1 = 0.6. Counted from the
    // end of the step before it, the total would be 0.5.
    EXPECT_NEAR(s.Duration(), 0.6f, 1e-6f);
    runner.Step(25);
    EXPECT_EQ(d.Position().y, 0);
    runner.Step(12);
    EXPECT_EQ(d.Position().y, 10);
}

// One tween to play on a fresh object, with the value to watch. The tween is built by a function
// because its object does not exist until the loop makes it.
struct OffsetCase {
    const char* name;
    std::function<Tween(SceneObject&)> make;
    bool onScale;
    float bound;  // largest offset allowed on any axis
};

TEST_F(TweenTest, ShakesAndPunchesComeToRestExactlyWhereTheyStarted) {
    // The bound is the strength on the strongest axis. The snapping shake of strength 1 is allowed
    // 1.5, as rounding to whole units can add up to half a unit.
    const OffsetCase cases[] = {
        {"shake position", [](SceneObject& o) { return Tween::ShakePosition(o, 0.25f, 20.0f); },
         false, 20.0f},
        {"shake position, no fade, snapping",
         [](SceneObject& o) { return Tween::ShakePosition(o, 0.5f, 1.0f, 10, 90, true, false); },
         false, 1.5f},
        {"shake scale", [](SceneObject& o) { return Tween::ShakeScale(o, 0.7f, 1.0f); }, true,
         1.0f},
        {"shake scale per axis",
         [](SceneObject& o) {
             return Tween::ShakeScale(o, 1.0f, Vec3{0.5f, 0.2f, 0}, 10, 180);
         },
         true, 0.5f},
        {"punch position",
         [](SceneObject& o) {
             return Tween::PunchPosition(o, {1.5f, 1.5f, 0}, 0.1f, 10, 1);
         },
         false, 1.5f},
        {"punch scale",
         [](SceneObject& o) {
             return Tween::PunchScale(o, {0.1f, 0.1f, 0}, 0.1f, 10, 1);
         },
         true, 0.1f},
        {"punch, springy and long",
         [](SceneObject& o) {
             return Tween::PunchPosition(o, {0, 30, 0}, 0.9f, 6, 0.3f, true);
         },
         false, 30.0f},
    };
    // Under a moved and turned parent, local and world places differ, so a tween that mixed them
    // up would miss its local start.
    SceneObject& parent = Make("parent", {-40, 25, 0});
    parent.SetLocalRotation(30);
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = CurrentScene().CreateObject(c.name, &parent);
        // Values such as 12.3 have no exact float, so adding an offset and taking it off again may
        // not give the same number back. The exact comparisons below need the rest value itself
        // restored.
        o.SetLocalPosition({12.3f, -7.7f, 0.5f});
        o.SetLocalScale({0.8f, 1.1f, 1});
        const Vec3 startPos = o.LocalPosition();
        const Vec3 startScale = o.LocalScale();
        const Vec3 start = c.onScale ? startScale : startPos;
        Tw().Play(c.make(o));
        float largest = 0;
        while (Tw().IsTweening(o)) {
            runner.Step(1);
            const Vec3 now = c.onScale ? o.LocalScale() : o.LocalPosition();
            const Vec3 d = now - start;
            largest = std::max({largest, std::abs(d.x), std::abs(d.y), std::abs(d.z)});
        }
        // A tween that does nothing would also end at rest, so at some frame the offset must
        // exceed a fifth of the bound.
        EXPECT_GT(largest, c.bound * 0.2f) << "it hardly moved";
        EXPECT_LE(largest, c.bound + 1e-3f);
        // Position and scale are both compared, whichever was shaken: the other one must not have
        // been touched.
        EXPECT_EQ(o.LocalPosition(), startPos);
        EXPECT_EQ(o.LocalScale(), startScale);
    }
}

TEST_F(TweenTest, ASecondShakeOfTheSameValueStillEndsAtTheRestValue) {
    // Shown twice in a row, a panel must not stay at the scale the first shake had reached.
    SceneObject& panel = Make("panel");
    Tw().Play(Tween::ShakeScale(panel, 0.5f, 1.0f));
    runner.Step(7);
    ASSERT_NE(panel.LocalScale(), Vec3(1, 1, 1));
    Tw().Play(Tween::ShakeScale(panel, 0.5f, 1.0f));
    runner.Step(2);
    // Nine frames into its thirty the first shake could not have run out, so a count of one means
    // that the second took its place.
    EXPECT_EQ(Tw().Count(), 1u) << "the first shake kept fighting the second";
    runner.Step(38);
    EXPECT_EQ(panel.LocalScale(), Vec3(1, 1, 1));
    EXPECT_EQ(Tw().Count(), 0u);

    // A position shake and a scale shake of one object are independent.
    SceneObject& rock = Make("rock", {0, -100, 0});
    Tw().Play(Tween::ShakeScale(rock, 1.0f, 0.5f));
    Tw().Play(Tween::ShakePosition(rock, 0.5f, 1.0f));
    runner.Step(20);
    EXPECT_TRUE(Tw().IsTweening(rock));
    // Both shakes were played before any step. Had the second replaced the first, the scale would
    // never have left 1.
    EXPECT_NE(rock.LocalScale(), Vec3(1, 1, 1));
    runner.Step(45);
    EXPECT_EQ(rock.LocalScale(), Vec3(1, 1, 1));
    EXPECT_EQ(rock.Position(), Vec3(0, -100, 0));
}

TEST_F(TweenTest, ShakesAndPunchesFollowAValueTheGameSetsWhileTheyRun) {
    // The mine rock: each tap sets its scale to the mining progress and punches it, faster
    // than a punch lasts.
    SceneObject& rock = Make("rock", {0, -100, 0});
    auto& miner = Make("miner").AddComponent<Driver>();
    float progress = 1.0f;
    miner.onUpdate = [&] {
        // A tap comes every third frame while a punch lasts six, so punches overlap until progress
        // reaches about 1.6.
        if (engine.FrameCount() % 3 != 0 || progress >= 1.6f)
            return;
        progress += 0.1f;
        // This writes over the offset of the punch still running, so the punches must take the new
        // scale as their rest value and not go back to the one they began with.
        rock.SetLocalScale({progress, progress, 1});
        Tw().Sequence(rock)
            .Append(Tween::PunchPosition(rock, {1.5f, 1.5f, 0}, 0.1f, 10, 1))
            .Join(Tween::PunchScale(rock, {0.1f, 0.1f, 0}, 0.1f, 10, 1));
    };
    runner.Step(40);
    EXPECT_EQ(Tw().Count(), 0u);
    // Compared with progress rather than 1.6, since repeatedly adding 0.1f need not give exactly
    // that.
    EXPECT_EQ(rock.LocalScale(), Vec3(progress, progress, 1)) << "a punch undid the game's scale";
    EXPECT_EQ(rock.Position(), Vec3(0, -100, 0));

    // Moved by the game during a shake: it shakes on around the new place and stops there.
    SceneObject& box = Make("box", {10, 10, 0});
    Tw().Play(Tween::ShakePosition(box, 0.5f, 4.0f));
    runner.Step(10);
    box.SetLocalPosition({-50, 20, 0});
    runner.Step(1);
    // A shake still centred on the old place would be about 60 units away from here.
    EXPECT_LT((box.LocalPosition() - Vec3(-50, 20, 0)).Length(), 4.01f);
    runner.Step(30);
    EXPECT_EQ(box.LocalPosition(), Vec3(-50, 20, 0));
}

TEST_F(TweenTest, ShakesAreDeterministicAndLeaveTheGameRandomSourceAlone) {
    auto path = [](HeadlessRunner& r) {
        r.GetEngine().RegisterScene("S", [](Scene&) {});
        EXPECT_TRUE(r.GetEngine().StartWith("S"));
        SceneObject& o = r.CurrentScene().CreateObject("o");
        r.CurrentScene().Tweens().Play(Tween::ShakePosition(o, 0.5f, 10.0f));
        std::vector<float> xs;
        // Thirty frames cover the whole half second, so the paths are compared from the first
        // offset to the rest.
        for (int i = 0; i < 30; ++i) {
            r.Step(1);
            xs.push_back(o.Position().x);
        }
        return xs;
    };
    HeadlessRunner::Options options;
    options.seed = 7;
    HeadlessRunner first(options);
    options.seed = 99;
    HeadlessRunner second(options);
    // The two runners differ in nothing but their seeds, so equal paths mean that the seed has no
    // part in a shake.
    EXPECT_EQ(path(first), path(second)) << "shakes depend on the game's random source";
    SeededRandom untouched(7);
    // The first runner has played a full shake by now; its next number must still be the first one
    // that a fresh source with seed 7 gives.
    EXPECT_EQ(first.GetEngine().GetRandom().RangeInt(0, 1000000), untouched.RangeInt(0, 1000000))
        << "a shake drew from the game's random source";
}

TEST_F(TweenTest, JumpsLandOnTheirEndAndRiseToTheirHeight) {
    struct Case {
        Vec3 start;
        Vec3 end;
        float height;
        int jumps;
        Easing easing;
    };
    const EaseCurve curve({{0, 0, 0, 2}, {1, 1, 0.5f, 0}});
    const Case cases[] = {
        {{0, -120, 0}, {0, -120, 0}, 100, 1, Ease::Linear},  // the wheel hamster, on the spot
        {{-50, 0, 0}, {70, 30, 0}, 40, 3, kDefaultEase},
        {{5, 5, 1}, {-5, -5, 1}, 100, 1, Easing(std::make_shared<const EaseCurve>(curve))},
    };
    for (const Case& c : cases) {
        SceneObject& o = Make("jumper", c.start);
        Tween jump = Tween::Jump(o, c.end, c.height, c.jumps, 0.6f);
        // An Easing carries either a curve or a named ease; the curve pointer is null for the
        // named ones, which tells them apart.
        if (c.easing.curve) {
            jump.SetEase(c.easing.curve);
        } else {
            jump.SetEase(c.easing.named);
        }
        Tw().Play(jump);
        float highest = -1e9f;
        // 36 frames are exactly the jump's 0.6 s, so the landing is checked on the very frame it
        // is due.
        for (int i = 0; i < 36; ++i) {
            runner.Step(1);
            // Height is measured from the higher end. The second case goes from 0 to 30, so its
            // highest point must lie between 32 and 40.4 above 30.
            const float line = std::max(c.start.y, c.end.y);
            highest = std::max(highest, o.Position().y - line);
        }
        EXPECT_EQ(o.Position(), c.end) << "the jump did not land on its end";
        // Places are sampled once a frame and may miss the top, and between ends of unequal height
        // the arc's base lies below the higher end, so four fifths of the height is enough.
        EXPECT_GT(highest, c.height * 0.8f);
        EXPECT_LT(highest, c.height * 1.01f);
        EXPECT_EQ(Tw().Count(), 0u);
    }
}

TEST_F(TweenTest, TweensOfRemovedObjectsEndSilently) {
    SceneObject& mover = Make("mover");
    SceneObject& owner = Make("owner");
    SceneObject& walker = Make("walker");
    SceneObject& stays = Make("stays");
    int callbacks = 0;
    Tw().Play(Tween::Move(mover, {100, 0, 0}, 1.0f)).OnComplete([&] { ++callbacks; });
    // Owner's sequence has a step that moves another object. The sequence belongs to owner, so it
    // has to end with owner even though stays lives on.
    Tw().Sequence(owner)
        .Append(Tween::MoveX(owner, 10, 0.5f))
        .Append(Tween::MoveX(stays, 10, 0.5f))
        .OnComplete([&] { ++callbacks; });
    bool otherDone = false;
    // The reverse case: the sequence's own object stays, and the object of its first step is
    // removed. That step ends without its callback and the next one still plays.
    Tw().Sequence(stays)
        .Append(Tween::MoveY(walker, 10, 0.2f).OnComplete([&] { ++callbacks; }))
        .Append(Tween::ScaleTo(stays, 3.0f, 0.2f))
        .OnComplete([&] { otherDone = true; });
    double seeds = 0;
    Tw().Play(Tween::Value(
        walker, [&] { return seeds; }, [&](double v) { seeds = v; }, 500, 1.0f));
    // Five frames are less than the shortest step here, 0.2 s, so nothing has completed when the
    // objects go.
    runner.Step(5);
    CurrentScene().Destroy(mover);
    CurrentScene().Destroy(owner);
    CurrentScene().Destroy(walker);
    runner.Step(1);
    // Read one step after the removal, so that a last change in the frame of the removal does not
    // count against the tween.
    const double seedsWhenRemoved = seeds;
    runner.Step(60);
    EXPECT_EQ(callbacks, 0) << "a tween of a removed object called back";
    EXPECT_TRUE(otherDone) << "a sequence whose step lost its object did not play on";
    EXPECT_EQ(stays.LocalScale(), Vec3(3, 3, 3));
    EXPECT_EQ(stays.Position().x, 0) << "the removed owner's sequence went on";
    EXPECT_EQ(seeds, seedsWhenRemoved) << "a value tween outlived its owner";
    EXPECT_EQ(Tw().Count(), 0u);

    // Leaving the scene ends everything.
    SceneObject& again = Make("again");
    Tw().Play(Tween::Move(again, {1, 1, 0}, 5.0f)).OnComplete([&] { ++callbacks; });
    engine.LoadScene("Other");
    // 400 frames outlast the five-second tween, so its callback would have come had the scene
    // change not ended it.
    runner.Step(400);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(TweenTest, KillStopsWhereItIsOrCompletesOnRequest) {
    // The room hamster stopped by a tap.
    SceneObject& hamster = Make("hamster", {0, -170, 0});
    int completed = 0;
    Tw().Play(Tween::Move(hamster, {64, -138, 0}, 2.0f)).OnComplete([&] { ++completed; });
    runner.Step(20);
    const Vec3 stoppedAt = hamster.Position();
    ASSERT_NE(stoppedAt, Vec3(0, -170, 0));
    Tw().Kill(hamster);
    EXPECT_FALSE(Tw().IsTweening(hamster));
    runner.Step(200);
    EXPECT_EQ(hamster.Position(), stoppedAt);
    // A plain Kill leaves the object where it is and does not count as completing, so OnComplete
    // stays silent.
    EXPECT_EQ(completed, 0);

    // Completing jumps to the end (a shake to its rest value) and calls back.
    SceneObject& box = Make("box", {3, 4, 0});
    Tw().Play(Tween::ShakePosition(box, 1.0f, 5.0f)).OnComplete([&] { ++completed; });
    Tw().Play(Tween::ScaleTo(box, 2.0f, 1.0f));
    runner.Step(10);
    Tw().Kill(box, true);
    // No step lies between Kill and these checks: the end values are set and the callback is made
    // inside the call. Kill takes both tweens of the box, and one of them has a callback.
    EXPECT_EQ(box.Position(), Vec3(3, 4, 0));
    EXPECT_EQ(box.LocalScale(), Vec3(2, 2, 2));
    EXPECT_EQ(completed, 1);

    // Killing one object's step in another object's sequence leaves the rest playing.
    SceneObject& a = Make("a");
    SceneObject& b = Make("b");
    bool sequenceDone = false;
    Tw().Sequence(a)
        .Append(Tween::MoveX(a, 10, 0.2f))
        .Join(Tween::MoveX(b, 10, 0.2f))
        .OnComplete([&] { sequenceDone = true; });
    runner.Step(5);
    const float bStopped = b.Position().x;
    Tw().Kill(b);
    runner.Step(20);
    // The sequence belongs to a, so killing b's tweens ends just the joined step: b stays where
    // five of its twelve frames took it.
    EXPECT_EQ(b.Position().x, bStopped);
    EXPECT_EQ(a.Position().x, 10);
    EXPECT_TRUE(sequenceDone);
}

TEST_F(TweenTest, ValueTweenCountsFromTheValueWhenItStarts) {
    SceneObject& game = Make("Wheel");
    double displaySeed = 100;
    std::vector<double> shown;
    Tw().Play(Tween::Value(
        game, [&] { return displaySeed; },
        [&](double v) {
            displaySeed = v;
            shown.push_back(v);
        },
        1100, 1.0f));
    displaySeed = 200;  // changed in the same frame, before the tween phase
    runner.Step(1);
    // Counted from 200, the first out-quad frame gives about 200 + 900 × 0.033 = 230. With the
    // start read when the tween was played, it would be about 133.
    EXPECT_GT(shown.front(), 200);
    EXPECT_LT(shown.front(), 300);
    runner.Step(59);
    EXPECT_EQ(displaySeed, 1100);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    runner.Step(5);
    // One write a frame for sixty frames; the five extra steps must not add another.
    EXPECT_EQ(shown.size(), 60u);
}

TEST_F(TweenTest, HandlesStaySafeAfterTheirTweenEnded) {
    SceneObject& o = Make("o");
    TweenHandle old = Tw().Play(Tween::MoveX(o, 10, 0.1f));
    runner.Step(10);
    EXPECT_FALSE(old.IsActive());
    // The slot is reused by the next tween; the old handle must not reach it.
    TweenHandle next = Tw().Play(Tween::MoveX(o, -10, 0.5f));
    // None of these calls through the old handle may stop the new tween, hang a callback on it or
    // change its easing.
    old.Kill();
    old.OnComplete([] { FAIL() << "an old handle reached a new tween"; });
    old.SetEase(Ease::InBounce);
    EXPECT_TRUE(next.IsActive());
    runner.Step(40);
    EXPECT_EQ(o.Position().x, -10);
    // A handle that was never given a tween takes the same calls as one whose tween has ended:
    // they do nothing.
    TweenHandle none;
    none.Kill(true);
    EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenTest, AdvanceClampsBadTimeSteps) {
    SceneObject& o = Make("o");
    Tw().Play(Tween::MoveX(o, 10, 1.0f));
    // Calls the tween phase directly, as a step of the runner would pass a regular time step.
    Tw().Advance(-1.0f);
    Tw().Advance(std::nanf(""));
    EXPECT_EQ(o.Position().x, 0) << "a negative or NaN step moved the tween";
    // Unlike the two bad steps, an infinite one counts as time past the end, so the tween lands
    // exactly and is removed.
    Tw().Advance(INFINITY);
    EXPECT_EQ(o.Position().x, 10);
    EXPECT_EQ(Tw().Count(), 0u);
}

TEST_F(TweenTest, CallbacksMayStartTweensWhichBeginInTheNextPhase) {
    SceneObject& o = Make("o");
    int laps = 0;
    // A std::function rather than auto, so that the lambda can name itself and hand itself to the
    // next tween.
    std::function<void()> lap = [&] {
        ++laps;
        if (laps < 3)
            Tw().Play(Tween::MoveXBy(o, 6, 0.1f)).SetEase(Ease::Linear).OnComplete(lap);
    };
    Tw().Play(Tween::MoveXBy(o, 6, 0.1f)).SetEase(Ease::Linear).OnComplete(lap);
    runner.Step(6);
    EXPECT_EQ(laps, 1);
    // At one unit a frame, a follow-up tween that advanced in the phase that made it would already
    // show 7.
    EXPECT_EQ(o.Position().x, 6) << "the follow-up tween advanced in the phase that made it";
    runner.Step(12);
    EXPECT_EQ(laps, 3);
    EXPECT_NEAR(o.Position().x, 18, 1e-4);
}

TEST_F(TweenTest, CallbacksMayKillOrCompleteTheTweensThatCallThem) {
    SceneObject& a = Make("a");
    SceneObject& b = Make("b");
    SceneObject& c = Make("c");
    int calls = 0;
    // The kill comes from a callback of the sequence being played, which must then stop without
    // starting its second step.
    Tw().Sequence(a)
        .Append(Tween::MoveX(a, 10, 0.1f).OnComplete([&] { Tw().Kill(a); }))
        .Append(Tween::MoveX(a, 20, 0.1f).OnComplete([&] { ++calls; }));
    // Completing from within the sequence's own first step has to put b at 30 and call OnComplete
    // once, though the sequence is still being played.
    Tw().Sequence(b)
        .AppendCallback([&] { Tw().Kill(b, true); })
        .Append(Tween::MoveY(b, 30, 1.0f))
        .OnComplete([&] { ++calls; });
    double shown = 0;
    Tw().Play(Tween::Value(
        c, [&] { return shown; },
        [&](double v) {
            shown = v;
            if (v > 5)
                Tw().Kill(c);
        },
        10, 1.0f));
    runner.Step(60);
    EXPECT_EQ(a.Position().x, 10) << "the rest of a killed sequence played";
    EXPECT_EQ(b.Position().y, 30);
    // The one call is the completion of b's sequence; the second step of a's never ran.
    EXPECT_EQ(calls, 1);
    EXPECT_GT(shown, 5);
    // The setter kills its own tween at the first value above 5, which out-quad reaches on frame
    // 18 with 5.1. A tween that went on would have ended at 10.
    EXPECT_LT(shown, 10);
    EXPECT_EQ(Tw().Count(), 0u);
}

TEST_F(TweenTest, SingleAxisMovesLeaveTheOtherAxesToOtherTweens) {
    SceneObject& parent = Make("parent", {10, 10, 0});
    // The targets are world positions: under this parent a world x of 50 is a local 20, since 10 +
    // 2 × 20 = 50.
    parent.SetLocalScale({2, 2, 1});
    SceneObject& o = CurrentScene().CreateObject("o", &parent);
    Tw().Play(Tween::MoveX(o, 50, 0.5f));
    Tw().Play(Tween::MoveY(o, -30, 0.25f));
    runner.Step(31);
    EXPECT_NEAR(o.Position().x, 50, 1e-4);
    // The move in y ended after 15 frames and the one in x ran on for 15 more; writing x must keep
    // the y already reached.
    EXPECT_NEAR(o.Position().y, -30, 1e-4);
}

}  // namespace
}  // namespace engine
