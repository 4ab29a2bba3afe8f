// The pickaxe against the turning rock in the real mine scene: at rest it touches nothing, a
// drop reaches a piece that is at the top of the rim, and contacts with anything but a piece
// change nothing.

#include "game/mining/mining_test_kit.h"
#include "platform/physics.h"

namespace game::test {
namespace {

constexpr std::array<float, 4> kAllOnTop{kPi / 2, kPi / 2, kPi / 2, kPi / 2};

// Records every trigger contact its object is told about.
class ContactSpy : public engine::Behaviour {
  public:
    void OnTriggerEnter2D(engine::Collider2D& other) override {
        names.push_back(other.Object().Name());
    }
    std::vector<std::string> names;
};

TEST_F(MineTest, ARestingPickaxeTouchesNoPieceInAWholeTurn) {
    StartMine();
    OpenRound(0, {0, kPi / 2, kPi, 1.5f * kPi}, 2.0f);
    PassOpeningPause();
    const float start = GameRock().Rotation();
    Step(185);  // more than a whole turn at two degrees a frame
    EXPECT_LT(GameRock().Rotation(), start - 360);
    EXPECT_EQ(Pickel().contact, 0);
    EXPECT_EQ(Pieces().size(), 4u);
    EXPECT_TRUE(Game().minigameRunnig);
}

TEST_F(MineTest, ContactsWithAnythingButAPieceChangeNothing) {
    StartMine();
    // Parked, the pickaxe lies inside the parked back panel's tap area; lift it out so that
    // the opening brings the two together again.
    engine::SceneObject& pick = *Scene().Find("Pickel");
    auto& spy = pick.AddComponent<ContactSpy>();
    pick.SetPosition({MiniGameRock::ParkX, 500, 0});
    Step();
    OpenRound(0, {1.5f * kPi, 1.5f * kPi, 1.5f * kPi, 1.5f * kPi});
    Step(3);
    EXPECT_EQ(spy.names, std::vector<std::string>{"MinigameBack"});
    EXPECT_EQ(Pickel().contact, 0);
    EXPECT_TRUE(Fragments().empty());
    EXPECT_EQ(Pieces().size(), 4u);
}

struct DropCase {
    float pressAt;  // the piece's angle on the rim when the pickaxe is dropped, degrees
    bool hits;
};

class PickaxeReachTest : public MineTest, public ::testing::WithParamInterface<DropCase> {};

// The rock turns clockwise at two degrees a frame: a piece pressed for a little before the top
// is under the pickaxe when it comes down three frames later.
TEST_P(PickaxeReachTest, ADropReachesAPieceNearTheTopOfTheRim) {
    const DropCase c = GetParam();
    StartMine();
    OpenRound(0, kAllOnTop, 2.0f);
    PassOpeningPause();
    StepUntilAngle(*Pieces()[0], c.pressAt);
    Sounds();
    DropPickel();
    Step(8);
    const std::vector<std::string> sounds = Sounds();
    if (c.hits) {
        EXPECT_TRUE(Pieces().empty());
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Sounds/MgRemove"), 4);
        EXPECT_EQ(Game().crack, 0);
    } else {
        EXPECT_EQ(Pieces().size(), 4u);
        EXPECT_EQ(sounds, std::vector<std::string>{"Sounds/MgMiss"});
        EXPECT_EQ(Game().crack, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, PickaxeReachTest,
                         ::testing::Values(DropCase{70, false}, DropCase{84, true},
                                           DropCase{96, true}, DropCase{112, true},
                                           DropCase{130, false}, DropCase{-90, false}));

}  // namespace
}  // namespace game::test
