// Rock fragments in the real mine scene: plain and crystal fragments, the tutorial's hold on
// crystals, their lives, the crystal's slower fall and its tap, and minigame fragments outside
// a round.

#include "game/mining/mining_test_kit.h"
#include "mining/twinkle.h"
#include "platform/physics.h"

namespace game::test {
namespace {

// Drives fragments through the mine scene with scripted random draws and checks what each becomes.
// A press on the rock creates the fragment and the next frame, that of the release, lets it draw
// its turn, kind and picture, so tests queue draws in that order before stepping. Fragments remove
// themselves, so an ObjectId is kept wherever one may be gone by the time it is checked, and Get()
// then gives null. Sounds() is called before an action to empty the list, so that the next call
// returns only what the action played.
const char* PictureOf(const Debri& d) {
    return d.spriteRenderer->sprite ? d.spriteRenderer->sprite->path.c_str() : "";
}

bool HasCollider(const Debri& d) {
    return d.Object().GetComponent<engine::Collider2D>() != nullptr;
}

class CrystalHoldTest : public MineTest, public ::testing::WithParamInterface<int> {};

// The same scripted draws (all zero) give a plain fragment while the tutorial is at 0 to 2,
// because the crystal chance is not drawn at all, and a crystal from step 3 on.
TEST_P(CrystalHoldTest, NoCrystalBeforeTutorialStepThree) {
    const int step = GetParam();
    StartMine();
    // Angle 0 and r1 of 1 start the fragment at the right: x is 144 * 0.99, about 142.6, level
    // with the rock's centre.
    random.QueueFloat(0).QueueFloat(1).QueueFloat(0);
    runner->Press(0, -100);
    Step();
    // Set after the press, because a tap on the rock with the tutorial at 0 moves it to 1 and the
    // case for 0 would be lost. The fragment has not had its first frame yet, so it still sees
    // this value.
    Data().tutorial = step;
    random.QueueInt(0).QueueInt(0).QueueInt(0);
    runner->Release(0, -100);
    Step();
    EXPECT_EQ(random.Pending(), 0u);
    ASSERT_EQ(Fragments().size(), 1u);
    const Debri& d = *Fragments()[0];
    if (step < 3) {
        EXPECT_FALSE(d.IsCrystal());
        EXPECT_FALSE(HasCollider(d));
        EXPECT_STREQ(PictureOf(d), "Sprites/Mine/Rock002_F01");
        // Read after the fragment's first frame, which has already taken one from its life of 90,
        // or of 180 for a crystal.
        EXPECT_EQ(d.life, 89);
    } else {
        EXPECT_TRUE(d.IsCrystal());
        EXPECT_TRUE(HasCollider(d));
        EXPECT_STREQ(PictureOf(d), "Sprites/Mine/Rock002T_F02");
        EXPECT_EQ(d.life, 179);
    }
}

// The values stand on both sides of the change between 2 and 3, with one far beyond it.
INSTANTIATE_TEST_SUITE_P(Steps, CrystalHoldTest, ::testing::Values(0, 1, 2, 3, 22));

TEST_F(MineTest, PicturesByDraw) {
    StartMine();
    const char* plain[] = {"Sprites/Mine/Rock002_F01", "Sprites/Mine/Rock002_F02",
                           "Sprites/Mine/Rock002_F03", "Sprites/Mine/Rock002_F04"};
    for (int i = 0; i < 4; ++i) {
        TapDraws d;
        d.kind = 1 + 2 * i;  // any non-zero chance is plain
        d.picture = i;
        d.rotation = 359;
        const Debri* f = TapRock(d);
        ASSERT_NE(f, nullptr);
        EXPECT_STREQ(PictureOf(*f), plain[i]);
        EXPECT_EQ(f->Object().Rotation(), 359);
    }
    TapDraws crystal;
    crystal.kind = 0;
    // Crystal pictures count from F02, so draw 1 gives F03, where a plain fragment would show F02.
    crystal.picture = 1;
    EXPECT_STREQ(PictureOf(*TapRock(crystal)), "Sprites/Mine/Rock002T_F03");
}

TEST_F(MineTest, ACrystalLivesThreeSecondsFallsAtAThirdAndGlints) {
    StartMine();
    Debri* plain = TapRock();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Object().FindDescendant(Debri::GlintName)->ActiveSelf(), false);
    EXPECT_FALSE(FindHandler("Debri.StartMinigame").has_value())
        << "a plain fragment has no tap area";
    Step(19);
    // Kept as plain numbers because the plain fragment is gone before the crystal is thrown to be
    // compared with it.
    const float plainFall = plain->rigidB2D->velocity.y;
    const float plainScale = plain->rigidB2D->gravityScale;
    const engine::ObjectId plainId = plain->Object().Id();
    // Life stands at 89 after the throw, so 19 + 69 = 88 steps leave 1, and the single step after
    // them removes the fragment.
    Step(69);
    EXPECT_TRUE(plainId.Get()) << "alive for ninety frames";
    Step();
    EXPECT_FALSE(plainId.Get());

    Debri* crystal = ThrowCrystal();
    ASSERT_NE(crystal, nullptr);
    engine::SceneObject* glint = crystal->Object().FindDescendant(Debri::GlintName);
    EXPECT_TRUE(glint->ActiveSelf());
    EXPECT_NE(glint->GetComponent<Twinkle>(), nullptr);
    EXPECT_TRUE(FindHandler("Debri.StartMinigame").has_value());
    EXPECT_FLOAT_EQ(crystal->rigidB2D->gravityScale, plainScale / 3);
    Step(19);
    // Both have fallen for twenty frames of their own: the crystal has gained a third of the
    // plain fragment's downward speed.
    EXPECT_LT(plainFall, 0);
    // The margin is 5% of the plain speed, not of a third of it: for a plain fall of -300 the
    // crystal may be anywhere from -115 to -85.
    EXPECT_NEAR(crystal->rigidB2D->velocity.y, plainFall / 3, std::abs(plainFall) * 0.05f);
    const float glintScale = glint->LocalScale().x;
    Step();
    EXPECT_NE(glint->LocalScale().x, glintScale) << "the glint pulses";
    const engine::ObjectId crystalId = crystal->Object().Id();
    // From 179 after the throw, 19 + 1 + 158 = 178 steps leave a life of 1, so the next step is
    // the last.
    Step(158);
    EXPECT_TRUE(crystalId.Get()) << "alive for 180 frames";
    Step();
    EXPECT_FALSE(crystalId.Get());
}

TEST_F(MineTest, ATapOnAPlainFragmentReachesNothing) {
    StartMine();
    TapDraws d;
    d.r1 = 1;  // thrown to the right, clear of the rock's tap area
    Debri* plain = TapRock(d);
    ASSERT_NE(plain, nullptr);
    Sounds();
    const double amethyst = Data().amethyst;
    const engine::Vec3 at = plain->Object().Position();
    // Guards the setup: nearer the centre, the tap could land on the rock, which would play a
    // sound and pay amethyst.
    ASSERT_GT(at.x, 100);
    TapAt(at.x, at.y);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(Data().amethyst, amethyst);
    EXPECT_FALSE(Game().minigameRunnig);

    // Calls the handler directly, past the missing tap area, to show that it refuses a plain
    // fragment by itself.
    plain->StartMinigame();
    EXPECT_TRUE(Sounds().empty());
    EXPECT_FALSE(Game().minigameRunnig);
    EXPECT_FALSE(plain->Object().IsPendingRemoval());
}

TEST_F(MineTest, TappingACrystalOpensTheMinigameAndClearsTheOtherFragments) {
    StartMine();
    Debri* first = ThrowCrystal();
    TapDraws left;
    left.theta = kPi;
    left.r1 = 1;
    left.kind = 0;
    Debri* second = TapRock(left);
    Debri* plain = TapRock();
    ASSERT_TRUE(first && second && plain);
    const engine::ObjectId firstId = first->Object().Id();
    const engine::ObjectId secondId = second->Object().Id();
    const engine::ObjectId plainId = plain->Object().Id();
    Sounds();

    // Read only now, since the crystal kept moving during the two later taps.
    const engine::Vec3 at = first->Object().Position();
    runner->Press(at.x, at.y);
    Step();
    // The press alone opens the round, before any release. One sound also shows that the rock did
    // not take the same press.
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Sounds/Tap"});
    EXPECT_TRUE(Game().minigameRunnig);
    EXPECT_FALSE(firstId.Get());
    EXPECT_FALSE(secondId.Get()) << "a crystal still flying when the round opens vanishes";
    EXPECT_FALSE(plainId.Get());
    runner->Release(at.x, at.y);
    Step();
    EXPECT_FALSE(FindHandler("Debri.StartMinigame").has_value());
}

TEST_F(MineTest, AMinigameFragmentOutsideARoundVanishesOnItsFirstFrame) {
    StartMine();
    engine::SceneObject& f = Scene().Instantiate(*Pickel().debri, {0, 0, 0});
    // Must be cleared before the first step, since the fragment makes its draws on its first
    // frame.
    f.GetComponent<Debri>()->main = false;
    const engine::ObjectId id = f.Id();
    random.QueueInt(209);
    Step();
    EXPECT_EQ(random.Pending(), 0u) << "a minigame fragment draws its turn only";
    EXPECT_FALSE(id.Get());
}

}  // namespace
}  // namespace game::test
