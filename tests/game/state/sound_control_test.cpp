// The sound player: fifteen clips on two channels that cut within and overlap across.

#include "game/game_test_kit.h"
#include "scenes/scene_kit.h"

namespace game::test {
namespace {

class SoundControlTest : public GameTest {
  protected:
    SoundControlTest() {
        Engine().RegisterScene("A", [](engine::Scene& s) { AddSoundCtrl(s); });
    }
    SoundControl& Sound() { return *FindBehaviour<SoundControl>("SoundCtrl"); }
};

TEST_F(SoundControlTest, EachOperationPlaysItsClipOnItsChannel) {
    StartScene("A");
    SoundControl& s = Sound();
    struct Row {
        void (SoundControl::*play)();
        const char* clip;
        int channel;
    };
    const Row rows[] = {{&SoundControl::SETap, "Sounds/Tap", 0},
                        {&SoundControl::SETapCancel, "Sounds/TapCancel", 0},
                        {&SoundControl::SEMining, "Sounds/Mining", 0},
                        {&SoundControl::SEBreak, "Sounds/Break", 1},
                        {&SoundControl::SEMgRemove, "Sounds/MgRemove", 0},
                        {&SoundControl::SEMgMiss, "Sounds/MgMiss", 0},
                        {&SoundControl::SEMgFault, "Sounds/MgFault", 1},
                        {&SoundControl::SEMgSuccess, "Sounds/MgSuccess", 1},
                        {&SoundControl::SEExJump, "Sounds/ExJump", 1},
                        {&SoundControl::SEExHit, "Sounds/ExHit", 0},
                        {&SoundControl::SEExGet, "Sounds/ExGet", 0},
                        {&SoundControl::SEExResult, "Sounds/ExResult", 1},
                        {&SoundControl::SERmSet, "Sounds/RmSet", 0},
                        {&SoundControl::SERmRemove, "Sounds/RmRemove", 0},
                        {&SoundControl::SELvUp, "Sounds/LvUp", 0}};
    Engine().TakePlayedSounds();
    for (const Row& r : rows) {
        (s.*r.play)();
        const auto played = Engine().TakePlayedSounds();
        ASSERT_EQ(played.size(), 1u) << r.clip << " (is the clip generated?)";
        EXPECT_EQ(played[0].clip, r.clip);
        EXPECT_EQ(played[0].channel, r.channel) << r.clip;
    }
}

// A break plays the pick on channel 0 and the crash on channel 1 in the same tap: both are
// heard. A second tap sound on channel 0 restarts that channel's clip.
TEST_F(SoundControlTest, ChannelsCutWithinAndOverlapAcross) {
    StartScene("A");
    SoundControl& s = Sound();
    s.SEMining();
    s.SEBreak();
    auto played = Engine().TakePlayedSounds();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_NE(played[0].channel, played[1].channel) << "the pick and the crash must overlap";
    s.SETap();
    s.SETap();
    played = Engine().TakePlayedSounds();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].channel, played[1].channel) << "a second tap restarts channel 0";
    EXPECT_EQ(s.audioSource.size(), 2u);
}

}  // namespace
}  // namespace game::test
