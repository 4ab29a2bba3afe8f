// The sound player: its clips on two channels that cut within and overlap across, and the
// player's sound switch, kept in the save.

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
                        {&SoundControl::SELvUp, "Sounds/LvUp", 0},
                        {&SoundControl::SEPurchase, "Sounds/Purchase", 1}};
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

// The switch on the level screen: off silences every sound (still played, at volume 0) in every
// scene, and the choice outlives a restart; on again brings the sound back.
TEST_F(SoundControlTest, TheSoundSwitchSilencesEverySoundAndIsKeptInTheSave) {
    StartScene("Level");
    auto label = [&] {
        return Scene().FindAny("SoundButton")->GetComponentInChildren<engine::UIText>()->text;
    };
    EXPECT_EQ(label(), "サウンド：オン");
    TapHandler("SoundSwitch.Toggle");
    EXPECT_EQ(label(), "サウンド：オフ");

    OpenStore();  // a restart reads what reached the disk
    EXPECT_EQ(store->GetInt(SoundControl::Key_Sound, 1), 0);
    GoTo("A");
    Sound().SEExResult();
    EXPECT_EQ(Engine().TakePlayedSounds().back().clip, "Sounds/ExResult") << "still played";
    EXPECT_EQ(Sound().audioSource[1]->volume, 0.0f) << "but silent";

    GoTo("Level");
    EXPECT_EQ(label(), "サウンド：オフ");
    TapHandler("SoundSwitch.Toggle");
    EXPECT_EQ(label(), "サウンド：オン");
    EXPECT_EQ(Engine().TakePlayedSounds().back().clip, "Sounds/Tap") << "the switch answers";
    GoTo("A");
    Sound().SEExResult();
    EXPECT_EQ(Sound().audioSource[1]->volume, 1.0f);
}

}  // namespace
}  // namespace game::test
