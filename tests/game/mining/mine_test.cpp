// The mining rock in the real mine scene: wear and break, the payouts and their "+N" texts,
// where fragments and pops appear, the digging hamster, the totals, the sounds and the first
// tutorial step.

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/mining/mining_test_kit.h"
#include "platform/draw_list.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace game::test {
namespace {

TEST_F(MineTest, SixtyTapsWearTheRockAndTheSixtyFirstBreaksIt) {
    StartMine();
    Mine& mine = TheMine();
    engine::SceneObject& rock = mine.Object();
    for (int i = 0; i < 60; ++i)
        TapRock();
    // Sixty single-precision subtractions of 0.01 leave a hair above 0.4.
    EXPECT_EQ(mine.miningProgress, 0.40000057f);
    EXPECT_EQ(Data().amethyst, 120);
    EXPECT_EQ(CountObjects("BrokenEffect"), 0u);
    const std::vector<std::string> ordinary = Sounds();
    EXPECT_EQ(ordinary, std::vector<std::string>(60, "Sounds/Mining"));

    Step(60);  // the touch effects of the sixty taps play out, and the punch
    ASSERT_EQ(CountObjects("MiningEffect"), 0u);
    EXPECT_EQ(rock.LocalScale().x, 0.40000057f) << "the rock's scale is what is left of it";
    TapRock();
    EXPECT_EQ(mine.miningProgress, 1.0f);
    EXPECT_EQ(Data().amethyst, 140) << "the breaking tap pays ten times the yield";
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sounds/Mining", "Sounds/Break"}));
    EXPECT_EQ(CountObjects("MiningEffect"), 0u) << "a break makes no touch effect";
    EXPECT_EQ(CountObjects("BrokenEffect"), 1u);
    EXPECT_EQ(Scene().Find("BrokenEffect")->Parent(), nullptr) << "it outlives a hidden rock";
    EXPECT_EQ(LastPop()->GetComponent<engine::UIText>()->text, "+20");
    EXPECT_EQ(LastPop()->GetComponent<engine::UIText>()->fontSize, 50);

    // Hidden for half a second (the tap's two frames are already past), then whole again.
    auto* sprite = rock.GetComponent<engine::SpriteRenderer>();
    EXPECT_FALSE(sprite->enabled);
    Step(28);
    EXPECT_FALSE(sprite->enabled);
    Step();
    EXPECT_TRUE(sprite->enabled);
    EXPECT_EQ(rock.Position(), Mine::HomePosition);
    EXPECT_EQ(rock.LocalScale().x, 1.0f) << "whole again";

    // A tap while the rock is hidden is an ordinary tap on the new rock.
    TapRock();
    EXPECT_FLOAT_EQ(mine.miningProgress, 0.99f);
}

// The minigame hides the rock; the burst of a break just before plays out all the same and is
// gone long before the round ends, instead of waiting, frozen, to play over the rock after it.
TEST_F(MineTest, ABreakJustBeforeACrystalTapPlaysOutDuringTheRound) {
    StartMine();
    TheMine().miningProgress = 0.40000057f;
    TapRock();
    ASSERT_EQ(CountObjects("BrokenEffect"), 1u);
    OpenRound(0, {0, 1.5f, 3, 4.5f});
    Step(60);
    EXPECT_TRUE(Game().minigameRunnig);
    EXPECT_EQ(CountObjects("BrokenEffect"), 0u);
}

struct PayoutCase {
    int upgrade;
    double amethyst, topaz, emerald, sapphire, ruby;  // added by an ordinary tap
    const char* text;                                 // the "+N" text of an ordinary tap
    const char* breakText;                            // and of a breaking one
    engine::Color Mine::*colour;
};

class MinePayoutTest : public MineTest, public ::testing::WithParamInterface<PayoutCase> {};

TEST_P(MinePayoutTest, EveryTapPaysEveryKindAndShowsOne) {
    const PayoutCase& c = GetParam();
    StartMine(22, c.upgrade, (c.upgrade + 4) / 4);
    TapRock();
    GameData& d = Data();
    EXPECT_EQ(d.amethyst, c.amethyst);
    EXPECT_EQ(d.topaz, c.topaz);
    EXPECT_EQ(d.emerald, c.emerald);
    EXPECT_EQ(d.sapphire, c.sapphire);
    EXPECT_EQ(d.ruby, c.ruby);
    EXPECT_EQ(d.diamond, 0) << "no level yields diamonds by tapping";
    auto* pop = LastPop()->GetComponent<engine::UIText>();
    EXPECT_EQ(pop->text, c.text);
    EXPECT_EQ(pop->fontSize, 20);
    EXPECT_EQ(pop->color, TheMine().*c.colour);

    TheMine().miningProgress = 0.405f;  // the next tap breaks the rock
    TapRock();
    EXPECT_EQ(d.amethyst, 11 * c.amethyst);
    EXPECT_EQ(d.ruby, 11 * c.ruby);
    pop = LastPop()->GetComponent<engine::UIText>();
    EXPECT_EQ(pop->text, c.breakText);
    EXPECT_EQ(pop->fontSize, 50);
    EXPECT_EQ(pop->color, TheMine().*c.colour);
}

INSTANTIATE_TEST_SUITE_P(
    Upgrades, MinePayoutTest,
    ::testing::Values(PayoutCase{1, 2, 0, 0, 0, 0, "+2", "+20", &Mine::ColAm},
                      PayoutCase{3, 8, 0, 0, 0, 0, "+8", "+80", &Mine::ColAm},
                      PayoutCase{4, 16, 1, 0, 0, 0, "+1", "+10", &Mine::ColTp},
                      PayoutCase{8, 256, 20, 1, 0, 0, "+1", "+10", &Mine::ColEm},
                      PayoutCase{12, 4096, 410, 32, 1, 0, "+1", "+10", &Mine::ColSp},
                      PayoutCase{15, 32768, 3913, 433, 27, 0, "+27", "+270", &Mine::ColSp},
                      PayoutCase{16, 65536, 8300, 1031, 81, 1, "+1", "+10", &Mine::ColRb}));

TEST_F(MineTest, FragmentAndPopAppearAtTheDrawnPointAndThePopRisesForASecond) {
    StartMine();
    // theta = pi/2, r2 = 0.5: straight above the centre, half of 144 x 0.99 up.
    TapDraws d;
    d.theta = kPi / 2;
    d.r1 = 1;
    d.r2 = 0.5f;
    random.QueueFloat(d.theta).QueueFloat(d.r1).QueueFloat(d.r2);
    runner->Press(0, -100);
    Step();
    const float expectedY = -100 + 0.5f * 144 * 0.99f * std::sin(d.theta);
    const float expectedX = 1 * 144 * 0.99f * std::cos(d.theta);
    ASSERT_EQ(Fragments().size(), 1u);
    const engine::Vec3 fragmentAt = Fragments()[0]->Object().Position();
    EXPECT_FLOAT_EQ(fragmentAt.x, expectedX);
    EXPECT_FLOAT_EQ(fragmentAt.y, expectedY);
    EXPECT_EQ(Fragments()[0]->Object().Rotation(), 0) << "created unrotated";

    engine::SceneObject* pop = LastPop();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->Parent(), Scene().Find("Canvas"));
    EXPECT_FLOAT_EQ(pop->LocalPosition().x, expectedX);
    EXPECT_FLOAT_EQ(pop->LocalPosition().y, expectedY);
    // The touch effect is where the finger went down, not where the fragment flies from.
    engine::SceneObject* touch = Scene().Find("MiningEffect");
    ASSERT_NE(touch, nullptr);
    EXPECT_NEAR(touch->Position().x, 0, 1e-3);
    EXPECT_NEAR(touch->Position().y, -100, 1e-3);
    EXPECT_NE(touch->GetComponent<engine::ParticleSystem>(), nullptr);
    runner->Release(0, -100);
    random.QueueInt(0).QueueInt(1).QueueInt(0);  // turn, plain, picture
    Step();

    // Two units up each frame from the frame after it was made; gone after sixty frames.
    EXPECT_FLOAT_EQ(pop->LocalPosition().y, expectedY + 2);
    const engine::ObjectId id = pop->Id();
    Step(58);
    ASSERT_TRUE(id.Get());
    EXPECT_FLOAT_EQ(id.Get()->LocalPosition().y, expectedY + 2 * 59);
    Step();
    EXPECT_FALSE(id.Get()) << "a pop lives sixty frames";
}

TEST_F(MineTest, TheHamsterDigsUntilTheEleventhFrameAfterTheLastTap) {
    StartMine();
    engine::Animator& ham = *TheMine().mineHam;
    EXPECT_FALSE(ham.GetBool("isDig"));
    EXPECT_TRUE(ham.IsInState("Idle"));
    random.QueueFloat(0).QueueFloat(0).QueueFloat(0);
    runner->Press(0, -100);
    Step();  // the tap's frame
    EXPECT_TRUE(ham.GetBool("isDig"));
    EXPECT_EQ(TheMine().digSustain, 9);
    runner->Release(0, -100);
    Step(9);
    EXPECT_TRUE(ham.GetBool("isDig"));
    EXPECT_TRUE(ham.IsInState("Dig"));
    Step();  // the tenth frame after the tap, the eleventh counting the tap's own
    EXPECT_FALSE(ham.GetBool("isDig"));
    EXPECT_TRUE(ham.IsInState("Idle"));
}

TEST_F(MineTest, TotalsAreShownInTheReadableForm) {
    StartMine();
    EXPECT_EQ(TheMine().ToReadableString(12345), "1.23万");
    GameData& d = Data();
    d.amethyst = 12345;
    d.topaz = 9999.9;
    d.emerald = 123456789;
    d.sapphire = 1e12;
    d.ruby = 0.7;
    d.diamond = 99950;
    Step();
    EXPECT_EQ(TheMine().textAmethyst->text, "1.23万");
    EXPECT_EQ(TheMine().textTopaz->text, "9999");
    EXPECT_EQ(TheMine().textEmerald->text, "1.23億");
    EXPECT_EQ(TheMine().textSapphire->text, "1兆");
    EXPECT_EQ(TheMine().textRuby->text, "0");
    EXPECT_EQ(TheMine().textDiamond->text, "10万");
}

TEST_F(MineTest, OnlyTheFirstTapOfANewGameCallsTheFirstTutorialStep) {
    StartMine(0);
    ASSERT_NE(FindText("タップして鉱石を手に入れよう！"), nullptr);
    TapRock();
    EXPECT_EQ(Data().tutorial, 1);
    EXPECT_NE(FindText("鉱石を手に入れる：達成！"), nullptr);
    TapRock();
    EXPECT_EQ(Data().tutorial, 1) << "the second tap does not call it again";
    Step(120);
    EXPECT_GE(Data().tutorial, 2) << "the praise wait moved the tutorial on";
}

TEST_F(MineTest, ASavedGamePastTheFirstStepDoesNotTouchTheTutorial) {
    StartMine(9);
    TapRock();
    EXPECT_EQ(Data().tutorial, 9);
}

// A break's payoff is looks only: gems of each paid kind fly to their own counter, and the
// picture of the world shakes and comes to rest while the rock stays where the game put it.
TEST_F(MineTest, ABreakSendsGemsToThePaidKindsCountersAndShakesOnlyThePicture) {
    StartMine(22, 4, 2);  // amethyst and topaz pay
    Step(20);
    TheMine().miningProgress = 0.40000057f;
    TapRock();
    ASSERT_EQ(CountObjects("BrokenEffect"), 1u);
    auto icon = [&](const char* total) {
        return Scene().FindAny(total)->FindDescendant("Icon")->GetComponent<engine::UIImage>();
    };
    const engine::UIImage* targets[] = {icon("TotalAmethyst"), icon("TotalTopaz")};
    struct Flight {
        engine::ObjectId id;
        const engine::UIImage* target;
        engine::Vec3 last;
    };
    std::vector<Flight> flights;
    Scene().ForEachObject([&](engine::SceneObject& o) {
        if (o.Name() != "FlyingGem")
            return;
        const auto* image = o.GetComponent<engine::UIImage>();
        for (const engine::UIImage* t : targets) {
            if (t->sprite == image->sprite)
                flights.push_back({o.Id(), t, o.Position()});
        }
    });
    ASSERT_EQ(flights.size(), 14u) << "each paid kind, its own share of gems";
    EXPECT_EQ(std::count_if(flights.begin(), flights.end(),
                            [&](const Flight& f) { return f.target == targets[0]; }),
              7);

    float shaken = 0;
    for (int frame = 0; frame < 70; ++frame) {
        Step();
        const engine::Vec2 o = Scene().WorldDrawOffset();
        shaken = std::max({shaken, std::abs(o.x), std::abs(o.y)});
        if (frame >= 8) {  // the tap's own punch is over
            EXPECT_EQ(TheMine().Object().Position(), Mine::HomePosition);
        }
        for (Flight& f : flights) {
            if (engine::SceneObject* o = f.id.Get())
                f.last = o->Position();
        }
    }
    EXPECT_GT(shaken, 1);
    EXPECT_EQ(Scene().WorldDrawOffset().x, 0);
    EXPECT_EQ(Scene().WorldDrawOffset().y, 0);
    for (const Flight& f : flights) {
        EXPECT_FALSE(f.id.Get()) << "landed and gone";
        const engine::Vec3 at = f.target->Object().Position();
        EXPECT_LT(std::hypot(f.last.x - at.x, f.last.y - at.y), 0.01f) << "lands on its counter";
    }
}

// The worn rock is drawn shrinking onto its foot, and its tap area follows the picture down
// while it still takes a tap at the rock's centre.
TEST_F(MineTest, TheWornRockShrinksOnItsFootAndItsTapAreaFollows) {
    StartMine();
    const engine::SceneObject& rock = TheMine().Object();
    auto drawnBottom = [&] {
        engine::DrawList list;
        list.Build(Scene());
        float bottom = 1e9f;
        for (const engine::DrawItem& item : list.Items()) {
            if (item.source != &rock)
                continue;
            for (uint32_t i = 0; i < item.vertexCount; ++i)
                bottom = std::min(bottom, list.Vertices()[item.firstVertex + i].world.y);
        }
        return bottom;
    };
    const float wholeBottom = drawnBottom();
    for (int i = 0; i < 60; ++i)
        TapRock();
    Step(20);  // the last punch is over
    const float s = TheMine().miningProgress;
    // The shadow's middle, the point the picture shrinks onto, a little above its edge.
    const float foot =
        Mine::HomePosition.y + rock.GetComponent<engine::SpriteRenderer>()->scaleAnchor.y;
    ASSERT_LT(wholeBottom, foot);
    EXPECT_NEAR(drawnBottom(), foot + (wholeBottom - foot) * s, 0.01f)
        << "the foot stays on the floor";
    const auto* tap = rock.GetComponent<engine::CircleCollider2D>();
    EXPECT_TRUE(tap->OverlapPoint({0, foot + 8})) << "the drawn rock's lowest part";
    EXPECT_TRUE(tap->OverlapPoint({0, Mine::HomePosition.y})) << "the rock's centre";
    EXPECT_FALSE(tap->OverlapPoint({0, Mine::HomePosition.y + 60})) << "not the air above";
    TapRock();  // breaks: whole again, and so is the tap area
    EXPECT_EQ(tap->offset.y, 0);
    Step(40);  // shown again after the break
    EXPECT_NEAR(drawnBottom(), wholeBottom, 0.01f);
}

// The payoff of a break is looks only: the game's random source sees exactly the draws of an
// ordinary tap (the tap's three, its fragment's, the fragment's moves), so a seeded run goes on
// the same with or without the gems, the shake and the puff.
TEST_F(MineTest, ABreaksPayoffDrawsNothingFromTheGamesRandomSource) {
    StartMine(22, 8, 3);  // three kinds pay
    auto drawsOfATap = [&](bool breaking) {
        Step(100);  // every earlier fragment is gone
        TheMine().miningProgress = breaking ? 0.40000057f : 0.9f;
        const uint64_t before = random.Draws();
        TapRock();
        Step(80);  // the gems have landed, the shake and the puff are over
        return random.Draws() - before;
    };
    const uint64_t ordinary = drawsOfATap(false);
    EXPECT_EQ(drawsOfATap(true), ordinary);
    EXPECT_EQ(CountObjects("FlyingGem"), 0u);
}

}  // namespace
}  // namespace game::test
