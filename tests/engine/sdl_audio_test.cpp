// The SDL_mixer sound device: one clip per channel (a new clip cuts off the old one, channels
// overlap), clips loaded once, sounds held until the device opens, and silence with a single
// log line when there is no device. Runs on SDL's dummy audio driver, which mixes without
// sound hardware.

#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log.h"
#include "platform/resources.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::atomic<int> finishedOnChannel0{0};
void OnChannelFinished(int channel) {
    if (channel == 0)
        ++finishedOnChannel0;
}

// Three seconds of quiet 16-bit mono: long enough to still be playing whatever the machine.
// Named after the running test: ctest runs the tests of this file side by side.
AudioClip WriteClip(const std::string& name) {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const fs::path file =
        fs::path(HM_BINARY_DIR) / ("sdl_audio_test_" + test + "_" + name + ".wav");
    constexpr uint32_t kRate = 44100, kSamples = kRate * 3;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + kSamples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(kSamples * 2);
    for (uint32_t i = 0; i < kSamples; ++i)
        u16(static_cast<uint16_t>((i % 100) < 50 ? 64 : -64));
    return AudioClip{"Sounds/" + name, file};
}

int LinesMentioning(const Log& log, const std::string& what) {
    int n = 0;
    for (const std::string& line : log.Lines())
        n += line.find(what) != std::string::npos;
    return n;
}

class SdlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override { SDL_setenv("SDL_AUDIODRIVER", "dummy", 1); }
    Log log;
    AudioClip tap = WriteClip("Tap");
    AudioClip mining = WriteClip("Mining");
};

TEST_F(SdlAudioTest, AClipCutsOffItsChannelAndChannelsOverlap) {
    SdlAudioDevice device(log);
    ASSERT_TRUE(device.Open()) << (log.Lines().empty() ? "" : log.Lines().back());
    Mix_ChannelFinished(OnChannelFinished);
    finishedOnChannel0 = 0;

    device.Play(0, tap, 1);
    EXPECT_TRUE(device.IsPlaying(0));
    EXPECT_FALSE(device.IsPlaying(1)) << "a named channel, not the first free one";
    device.Play(0, mining, 0.5f);
    EXPECT_EQ(finishedOnChannel0, 1) << "the second clip did not cut off the first";
    EXPECT_TRUE(device.IsPlaying(0));
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);

    device.Play(1, tap, 1);
    EXPECT_TRUE(device.IsPlaying(0) && device.IsPlaying(1)) << "channels overlap";
    EXPECT_GE(Mix_AllocateChannels(-1), SdlAudioDevice::kMinChannels);

    device.Play(12, tap, 1);  // past the first eight: more channels are made
    EXPECT_TRUE(device.IsPlaying(12));
    device.Play(-1, tap, 1);
    device.Play(SdlAudioDevice::kMaxChannels, tap, 1);
    EXPECT_EQ(LinesMentioning(log, "no sound channel"), 2);
    Mix_ChannelFinished(nullptr);
}

TEST_F(SdlAudioTest, SoundsBeforeTheDeviceOpensStartWhenItDoes) {
    SdlAudioDevice device(log);
    device.Play(2, tap, 1);
    EXPECT_FALSE(device.IsPlaying(2));
    ASSERT_TRUE(device.Open());
    EXPECT_TRUE(device.IsPlaying(2));
}

TEST_F(SdlAudioTest, AMissingClipIsLoggedOnceAndSkipped) {
    SdlAudioDevice device(log);
    ASSERT_TRUE(device.Open());
    const AudioClip gone{"Sounds/Gone", fs::path(HM_BINARY_DIR) / "no-such-clip.wav"};
    for (int i = 0; i < 3; ++i)
        device.Play(0, gone, 1);
    EXPECT_FALSE(device.IsPlaying(0));
    EXPECT_EQ(LinesMentioning(log, "Sounds/Gone"), 1);
    device.Play(0, tap, 1);
    EXPECT_TRUE(device.IsPlaying(0)) << "a bad clip must not spoil the channel";
}

TEST_F(SdlAudioTest, NoDeviceMeansSilenceAndOneLogLine) {
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudioDevice device(log);
    device.Play(0, tap, 1);  // held, then dropped when the device cannot open
    EXPECT_FALSE(device.Open());
    EXPECT_FALSE(device.Open()) << "tried once";
    for (int i = 0; i < 5; ++i)
        device.Play(i, tap, 1);
    EXPECT_FALSE(device.IsPlaying(0));
    EXPECT_EQ(LinesMentioning(log, "no audio device"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace engine
