// The sound clips in Ogg Vorbis that the browser build ships: each decodes through SDL_mixer to
// its WAV clip (the same length, the same loudness, the same waveform up to the codec's loss),
// and the resource loader takes the Ogg file where both are found.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log.h"
#include "platform/resources.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* Clips[] = {"Tap",    "TapCancel", "Mining",    "Break",    "MgRemove",
                                 "MgMiss", "MgFault",   "MgSuccess", "ExJump",   "ExHit",
                                 "ExGet",  "ExResult",  "RmSet",     "RmRemove", "LvUp"};

const fs::path Generated = fs::path(HM_BINARY_DIR) / "generated";

class WebSoundClipsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        // Mono 16-bit at the clips' own rate, so the decoded samples compare one to one.
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        SDL_Quit();
    }
};

TEST_F(WebSoundClipsTest, EachOggClipDecodesToItsWavClip) {
    uintmax_t wavBytes = 0, oggBytes = 0;
    int clips = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(Generated / "Sounds")) {
        const fs::path wavFile = entry.path();
        if (wavFile.extension() != ".wav")
            continue;
        SCOPED_TRACE(wavFile.filename());
        ++clips;
        const fs::path oggFile =
            Generated / "web" / "Sounds" / wavFile.filename().replace_extension(".ogg");
        Mix_Chunk* wav = Mix_LoadWAV(wavFile.c_str());
        Mix_Chunk* ogg = Mix_LoadWAV(oggFile.c_str());
        ASSERT_NE(wav, nullptr) << Mix_GetError();
        ASSERT_NE(ogg, nullptr) << Mix_GetError();
        wavBytes += fs::file_size(wavFile);
        oggBytes += fs::file_size(oggFile);

        const auto* a = reinterpret_cast<const int16_t*>(wav->abuf);
        const auto* b = reinterpret_cast<const int16_t*>(ogg->abuf);
        const size_t na = wav->alen / 2, nb = ogg->alen / 2;
        EXPECT_EQ(na, nb);
        double aa = 0, bb = 0, ab = 0;
        for (size_t i = 0; i < std::min(na, nb); ++i) {
            aa += double(a[i]) * a[i];
            bb += double(b[i]) * b[i];
            ab += double(a[i]) * b[i];
        }
        ASSERT_GT(aa, 0);
        EXPECT_NEAR(10 * std::log10(bb / aa), 0, 0.5) << "loudness in dB";
        EXPECT_GT(ab / std::sqrt(aa * bb), 0.95) << "waveform correlation";
        Mix_FreeChunk(wav);
        Mix_FreeChunk(ogg);
    }
    EXPECT_GE(clips, 15);
    // Worth shipping: WAV clips lose only a third or so to gzip or brotli.
    EXPECT_LT(oggBytes * 3, wavBytes);
}

TEST_F(WebSoundClipsTest, TheLoaderTakesTheOggClipOverTheWavClip) {
    const fs::path root = fs::temp_directory_path() / ("hm-clips-" + std::to_string(getpid()));
    for (const char* dir : {"wav/Sounds", "ogg/Sounds"})
        fs::create_directories(root / dir);
    for (const char* file : {"wav/Sounds/Tap.wav", "wav/Sounds/Break.wav", "ogg/Sounds/Tap.ogg"})
        std::ofstream(root / file) << "x";

    engine::Log log;
    engine::Resources both({root / "wav", root / "ogg"}, log);
    ASSERT_NE(both.LoadClip("Sounds/Tap"), nullptr);
    EXPECT_EQ(both.LoadClip("Sounds/Tap")->file, root / "ogg/Sounds/Tap.ogg");
    ASSERT_NE(both.LoadClip("Sounds/Break"), nullptr);
    EXPECT_EQ(both.LoadClip("Sounds/Break")->file, root / "wav/Sounds/Break.wav");
    EXPECT_EQ(both.LoadClip("Sounds/Nothing"), nullptr);
    fs::remove_all(root);
}

}  // namespace
