// Particle effects in a real headless scene: the break effect's start colour set right after it
// is made, effects that remove themselves once played, world-space motion, emission rate and
// the cap, and independence from the game's random source.

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless.h"
#include "platform/particles.h"

namespace engine {
namespace {

class ParticlesTest : public ::testing::Test {
  protected:
    ParticlesTest() {
        engine.RegisterScene("P", [this](Scene& s) {
            effect = &s.AddTemplate("brokenEffect", [](SceneObject& root) {
                auto& ps = root.AddComponent<ParticleSystem>();
                ps.burstCount = 20;
                ps.duration = 0.1f;
                ps.lifetime = {0.3f, 0.5f};
                ps.removeWhenPlayed = true;
            });
        });
        EXPECT_TRUE(engine.StartWith("P"));
    }
    Scene& CurrentScene() { return runner.CurrentScene(); }

    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    const Template* effect = nullptr;
};

TEST_F(ParticlesTest, RemovesItsObjectOnceEveryParticleHasDied) {
    SceneObject& o = CurrentScene().Instantiate(*effect, {0, -100, 0});
    const ObjectId id = o.Id();
    auto& ps = *o.GetComponent<ParticleSystem>();
    runner.Step(1);
    EXPECT_EQ(ps.Particles().size(), 20u);
    runner.Step(16);  // 0.28 s: the shortest life is 0.3 s
    ASSERT_TRUE(id);
    EXPECT_EQ(ps.Particles().size(), 20u);
    EXPECT_FALSE(ps.IsEmitting());
    runner.Step(14);  // past the longest life
    EXPECT_FALSE(id) << "a played effect was not removed";

    // Without the flag it stays, and one that has not played yet is never removed.
    SceneObject& keep = CurrentScene().Instantiate(*effect, {0, 0, 0});
    keep.GetComponent<ParticleSystem>()->removeWhenPlayed = false;
    SceneObject& waiting = CurrentScene().Instantiate(*effect, {0, 0, 0});
    waiting.GetComponent<ParticleSystem>()->playOnStart = false;
    const ObjectId keepId = keep.Id();
    const ObjectId waitingId = waiting.Id();
    runner.Step(60);
    EXPECT_TRUE(keepId);
    EXPECT_TRUE(waitingId);
    EXPECT_TRUE(keep.GetComponent<ParticleSystem>()->Particles().empty());
    waiting.GetComponent<ParticleSystem>()->Play();
    runner.Step(40);
    EXPECT_FALSE(waitingId);
}

TEST_F(ParticlesTest, StartColourSetRightAfterCreationColoursEveryParticle) {
    const Color rock{0.4f, 0.8f, 0.9f, 1};
    // Set in the frame the effect is made, before its creation step.
    SceneObject& before = CurrentScene().Instantiate(*effect, {0, 0, 0});
    before.GetComponent<ParticleSystem>()->SetStartColor(rock);
    runner.Step(1);
    // Set after its creation step, when the burst is already out.
    SceneObject& after = CurrentScene().Instantiate(*effect, {50, 0, 0});
    runner.Step(1);
    auto& late = *after.GetComponent<ParticleSystem>();
    ASSERT_FALSE(late.Particles().empty());
    late.SetStartColor(rock);

    for (const auto* ps : {before.GetComponent<ParticleSystem>(), &late}) {
        ASSERT_EQ(ps->Particles().size(), 20u);
        for (const Particle& p : ps->Particles()) {
            EXPECT_FLOAT_EQ(p.color.r, rock.r);
            EXPECT_FLOAT_EQ(p.color.g, rock.g);
            EXPECT_FLOAT_EQ(p.color.b, rock.b);
            EXPECT_GT(p.color.a, 0.8f);
        }
    }
    // They fade out over their life, keeping the colour.
    runner.Step(15);
    for (const Particle& p : late.Particles()) {
        EXPECT_FLOAT_EQ(p.color.g, rock.g);
        EXPECT_LT(p.color.a, 0.9f);
        EXPECT_LT(p.size, p.startSize);
    }
}

TEST_F(ParticlesTest, ParticlesLiveInWorldSpaceAndFall) {
    SceneObject& rock = CurrentScene().CreateObject("rock");
    rock.SetPosition({30, -172, 0});
    SceneObject& fx = CurrentScene().Instantiate(*effect, {0, 0, 0}, &rock);
    fx.SetLocalPosition({0, 10, 0});
    auto& ps = *fx.GetComponent<ParticleSystem>();
    ps.spread = 0;
    ps.direction = 90;
    ps.startSpeed = {100, 100};
    runner.Step(1);
    for (const Particle& p : ps.Particles()) {
        EXPECT_NEAR(p.position.x, 30, 1e-3);
        EXPECT_GT(p.position.y, -162);  // thrown upwards from the effect's world position
    }
    rock.SetPosition({-200, 0, 0});  // the rock moves on: the particles stay
    std::vector<float> heights;
    for (int i = 0; i < 15; ++i) {
        runner.Step(1);
        heights.push_back(ps.Particles().front().position.y);
        EXPECT_NEAR(ps.Particles().front().position.x, 30, 1e-3);
    }
    EXPECT_GT(heights[3], heights[0]);
    EXPECT_LT(heights[14], heights[13]) << "gravity did not turn them";
}

TEST_F(ParticlesTest, EmissionRateAndCap) {
    SceneObject& o = CurrentScene().CreateObject("fountain");
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.burstCount = 0;
    ps.emissionRate = 30;
    ps.duration = 1;
    ps.lifetime = {5, 5};
    runner.Step(60);
    EXPECT_NEAR(static_cast<double>(ps.Particles().size()), 30, 1);
    runner.Step(30);
    EXPECT_NEAR(static_cast<double>(ps.Particles().size()), 30, 1) << "emitted after its duration";

    SceneObject& capped = CurrentScene().CreateObject("capped");
    auto& many = capped.AddComponent<ParticleSystem>();
    many.burstCount = 500;
    many.maxParticles = 64;
    runner.Step(1);
    EXPECT_EQ(many.Particles().size(), 64u);
}

TEST_F(ParticlesTest, OwnRandomnessLeavesTheGameSourceAloneAndRepeatsForASeed) {
    auto positions = [](HeadlessRunner& r) {
        r.GetEngine().RegisterScene("Q", [](Scene&) {});
        EXPECT_TRUE(r.GetEngine().StartWith("Q"));
        auto& ps = r.CurrentScene().CreateObject("fx").AddComponent<ParticleSystem>();
        ps.seed = 42;
        r.Step(10);
        std::vector<float> xs;
        for (const Particle& p : ps.Particles())
            xs.push_back(p.position.x);
        return xs;
    };
    HeadlessRunner::Options options;
    options.seed = 5;
    HeadlessRunner a(options);
    options.seed = 6;
    HeadlessRunner b(options);
    const auto xs = positions(a);
    EXPECT_EQ(xs, positions(b));
    EXPECT_FALSE(xs.empty());
    SeededRandom untouched(5);
    EXPECT_EQ(a.GetEngine().GetRandom().RangeInt(0, 1 << 30), untouched.RangeInt(0, 1 << 30));

    // Without a seed, two effects made at different places differ.
    SceneObject& one = CurrentScene().Instantiate(*effect, {0, 0, 0});
    SceneObject& two = CurrentScene().Instantiate(*effect, {10, 0, 0});
    runner.Step(1);
    EXPECT_NE(one.GetComponent<ParticleSystem>()->Particles().front().velocity.x,
              two.GetComponent<ParticleSystem>()->Particles().front().velocity.x);
}

}  // namespace
}  // namespace engine
