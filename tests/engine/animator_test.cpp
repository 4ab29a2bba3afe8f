// Animation controllers: transitions on bool, integer and trigger parameters, exit times,
// playback speed, and the sprite shown on the object's renderer, in a real headless scene.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/animator.h"
#include "platform/headless.h"
#include "platform/sprite_renderer.h"

namespace engine {
namespace {

using Cmp = AnimatorController::Test;

// Runs animators in a real headless engine on an empty scene. A test builds a controller, hands it
// to Animate, changes parameters and steps the runner, then reads the result from the returned
// animator and, through Shown, from the sprite on the renderer. The timings count game frames of
// 1/60 s.
class AnimatorTest : public ::testing::Test {
  protected:
    AnimatorTest() {
        for (int i = 0; i < 12; ++i)
            sprites[i].path = "frame" + std::to_string(i);
        engine.RegisterScene("A", [](Scene&) {});
        // EXPECT rather than ASSERT: the fatal form returns from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(engine.StartWith("A"));
    }

    // `renderer` is overwritten on each call, so Shown reads the object animated last; objects
    // from earlier calls stay in the scene.
    Animator& Animate(std::shared_ptr<AnimatorController> controller) {
        SceneObject& o = runner.CurrentScene().CreateObject("animated");
        renderer = &o.AddComponent<SpriteRenderer>();
        return o.AddComponent<Animator>(std::move(controller));
    }
    // Which of the test sprites the renderer shows, or -1.
    int Shown() const {
        // Compares addresses, not paths, so controllers must be given pointers into `sprites`.
        // Animate has to run first, since `renderer` starts null.
        for (int i = 0; i < 12; ++i) {
            if (renderer->sprite == &sprites[i])
                return i;
        }
        return -1;
    }

    HeadlessRunner runner;
    // Bound to the engine inside `runner`, which therefore has to be declared first: members are
    // initialised in declaration order.
    Engine& engine = runner.GetEngine();
    Sprite sprites[12];
    SpriteRenderer* renderer = nullptr;
};

TEST_F(AnimatorTest, BoolParameterSwitchesBetweenIdleAndDigging) {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("isDig");
    const int idle = c->AddState("Idle", {&sprites[0]}, 1);
    const int dig = c->AddState("Dig", {&sprites[1], &sprites[2], &sprites[3]}, 12);
    c->AddTransition(idle, dig).WhenBool("isDig", true);
    c->AddTransition(dig, idle).WhenBool("isDig", false);
    Animator& a = Animate(c);

    runner.Step(1);
    EXPECT_TRUE(a.IsInState("Idle"));
    EXPECT_EQ(Shown(), 0);
    a.SetBool("isDig", true);
    EXPECT_TRUE(a.GetBool("isDig"));
    runner.Step(1);
    EXPECT_TRUE(a.IsInState("Dig"));
    EXPECT_EQ(Shown(), 1) << "a new state starts on its first frame";
    // 12 frames per second: a new picture every fifth frame of the game, round and round.
    runner.Step(4);
    EXPECT_EQ(Shown(), 1);
    runner.Step(1);
    EXPECT_EQ(Shown(), 2);
    // 15 frames after entry is 0.25 s, or three pictures at 12 per second, so the loop is back on
    // its first.
    runner.Step(10);
    EXPECT_EQ(Shown(), 1);
    a.SetBool("isDig", false);
    runner.Step(1);
    EXPECT_TRUE(a.IsInState("Idle"));
    EXPECT_EQ(Shown(), 0);
}

TEST_F(AnimatorTest, IntegerParameterPicksTheWalkWithoutRestartingIt) {
    // The room hamster sets "Anime_type" every frame.
    auto c = std::make_shared<AnimatorController>();
    c->AddInteger("Anime_type");
    for (int k = 0; k <= 5; ++k) {
        // Each state has its own pair of sprites, 2k and 2k + 1; k = 5 takes 10 and 11, the last
        // of the twelve. States are added in order, so a state's index equals k.
        const int s =
            c->AddState("type" + std::to_string(k), {&sprites[2 * k], &sprites[2 * k + 1]}, 6);
        // The condition stays true on every frame while the value is k, even when state k is
        // already playing. That case must not enter the state again.
        c->AddAnyStateTransition(s).WhenInt("Anime_type", Cmp::Equals, k);
    }
    Animator& a = Animate(c);
    runner.Step(1);
    for (int k : {3, 1, 5, 0, 4, 2}) {
        a.SetInteger("Anime_type", k);
        runner.Step(1);
        EXPECT_EQ(a.CurrentState(), k);
        EXPECT_EQ(Shown(), 2 * k);
        // Ten frames at 6 pictures per second is exactly one picture, so an undisturbed walk has
        // moved from 2k to 2k + 1.
        for (int i = 0; i < 10; ++i) {
            a.SetInteger("Anime_type", k);
            runner.Step(1);
        }
        EXPECT_EQ(Shown(), 2 * k + 1) << "setting the same value again restarted the walk";
    }
    EXPECT_EQ(a.GetInteger("Anime_type"), 2);
}

TEST_F(AnimatorTest, ComparisonsOnIntegers) {
    struct Case {
        Cmp test;
        int threshold;
        int value;
        bool moves;
    };
    const Case cases[] = {
        {Cmp::Greater, 2, 3, true},  {Cmp::Greater, 2, 2, false},  {Cmp::Less, 0, -1, true},
        {Cmp::Less, 0, 0, false},    {Cmp::NotEquals, 4, 5, true}, {Cmp::NotEquals, 4, 4, false},
        {Cmp::Equals, -7, -7, true}, {Cmp::Equals, -7, 7, false},
    };
    for (const Case& k : cases) {
        auto c = std::make_shared<AnimatorController>();
        // The starting value of 100 exposes a lost SetInteger: 100 > 2 holds, so the case "Greater
        // 2 on 2" would move when it must not.
        c->AddInteger("n", 100);
        const int from = c->AddState("From", {&sprites[0]});
        const int to = c->AddState("To", {&sprites[1]});
        c->AddTransition(from, to).WhenInt("n", k.test, k.threshold);
        Animator& a = Animate(c);
        a.SetInteger("n", k.value);
        runner.Step(1);
        EXPECT_EQ(a.IsInState("To"), k.moves)
            << "test " << static_cast<int>(k.test) << " " << k.threshold << " on " << k.value;
    }
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatUsesIt) {
    // The wheel hamster: runs while "isExchange", jumps once per "Jump", then runs again.
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("isExchange");
    c->AddTrigger("Jump");
    const int idle = c->AddState("Idle", {&sprites[0]});
    const int run = c->AddState("Run", {&sprites[1], &sprites[2]}, 10);
    // The last argument turns looping off, so the final picture is held until the exit time is
    // reached.
    const int jump = c->AddState("Jump", {&sprites[3], &sprites[4], &sprites[5]}, 10, false);
    c->AddTransition(idle, run).WhenBool("isExchange", true);
    c->AddTransition(run, jump).WhenTrigger("Jump");
    c->AddTransition(jump, run).AfterExitTime();
    Animator& a = Animate(c);
    runner.Step(1);

    a.SetTrigger("Jump");  // no transition from Idle uses it: it waits
    runner.Step(3);
    EXPECT_TRUE(a.IsInState("Idle"));
    a.SetBool("isExchange", true);
    // One transition per frame: Idle goes to Run here although the trigger for Jump is already
    // waiting, and the jump follows a frame later.
    runner.Step(1);
    EXPECT_TRUE(a.IsInState("Run"));
    runner.Step(1);
    EXPECT_TRUE(a.IsInState("Jump")) << "the waiting trigger was lost";

    // Three frames at 10 per second: 0.3 s = 18 game frames, holding the last one, then back.
    runner.Step(16);
    EXPECT_TRUE(a.IsInState("Jump"));
    EXPECT_EQ(Shown(), 5);
    runner.Step(1);
    EXPECT_TRUE(a.IsInState("Jump")) << "left before the last frame had its time";
    runner.Step(1);
    EXPECT_TRUE(a.IsInState("Run"));
    runner.Step(30);
    EXPECT_TRUE(a.IsInState("Run")) << "the trigger was not consumed";

    a.SetTrigger("Jump");
    // Cleared before a frame runs, so the transition to Jump never sees it.
    a.ResetTrigger("Jump");
    runner.Step(2);
    EXPECT_TRUE(a.IsInState("Run"));
}

TEST_F(AnimatorTest, PlaybackSpeedScalesTimeAndExitTimes) {
    auto c = std::make_shared<AnimatorController>();
    const int once =
        c->AddState("Once", {&sprites[0], &sprites[1], &sprites[2], &sprites[3]}, 6, false);
    const int after = c->AddState("After", {&sprites[9]});
    c->AddTransition(once, after).AfterExitTime();
    Animator& a = Animate(c);
    a.speed = 2;  // four frames at 6 per second: 2/3 s, so 20 game frames at double speed
    // A picture lasts 10 game frames at normal speed and 5 at double speed, so the second one has
    // just begun.
    runner.Step(5);
    EXPECT_EQ(Shown(), 1);
    // 19 frames in all make 38/60 s of animation time, just short of the 40/60 s that the four
    // pictures take.
    runner.Step(14);
    EXPECT_EQ(Shown(), 3);
    EXPECT_TRUE(a.IsInState("Once"));
    runner.Step(1);
    EXPECT_TRUE(a.IsInState("After"));

    // Play takes effect at once: the first sprite is back before another frame runs.
    a.Play("Once");
    EXPECT_EQ(Shown(), 0);
    a.speed = 0;
    runner.Step(100);
    EXPECT_TRUE(a.IsInState("Once")) << "speed 0 must hold the frame";
    EXPECT_EQ(Shown(), 0);
    // The state time is still 0 after the replay at speed 0, so any backward movement would show
    // as a value other than 0.
    a.speed = -3;
    runner.Step(10);
    EXPECT_EQ(a.StateTime(), 0) << "a negative speed ran time backwards";
}

#ifndef NDEBUG
TEST_F(AnimatorTest, UnknownParameterIsAProgrammingErrorNamingIt) {
    // This style runs the test binary afresh for each death check instead of carrying on from a
    // plain fork, which is unreliable once threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("isDig");
    c->AddState("Idle", {&sprites[0]});
    Animator& a = Animate(c);
    // The statement runs in a child process, so the animator and controller here stay unchanged
    // for the next checks. The second argument is a pattern that the child's error output has to
    // match.
    EXPECT_DEATH(a.SetBool("isDgi", true), "isDgi");
    // Here the name exists but with another type, and the message has to give the declared one.
    EXPECT_DEATH(a.SetInteger("isDig", 1), "isDig\" is a bool");
    EXPECT_DEATH(c->AddTransition(0, 0).WhenTrigger("Jump"), "Jump");
}
#endif

}  // namespace
}  // namespace engine
