// The generated sound clips, read back from the build: present under the names the sound player
// loads, valid 16-bit mono WAV, short, silent at both ends, equally loud and told apart.
// They are made by the hm_assets target (gen_sounds); a full `cmake --build` makes them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Load and the regeneration test both walk this list, so a clip missing here is never checked. The
// count in the type has to match: a larger one would leave empty names behind, looked for as
// ".wav".
constexpr std::array<std::string_view, 16> ClipNames{
    "Tap",    "TapCancel", "Mining", "Break",    "MgRemove", "MgMiss",   "MgFault", "MgSuccess",
    "ExJump", "ExHit",     "ExGet",  "ExResult", "RmSet",    "RmRemove", "LvUp",    "Purchase"};

constexpr int SampleRate = 44100;
// Dividing a 16-bit sample by this maps -32768 to -1 and 32767 to just under 1.
constexpr double FullScale = 32768.0;

fs::path ClipPath(const fs::path& root, std::string_view name) {
    return root / "Sounds" / (std::string(name) + ".wav");
}

// A file that cannot be opened comes back as an empty vector, not an error, so callers check the
// size themselves.
std::vector<char> ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Reads `count` bytes (at most 4), least significant first, by starting at the last one: 44 AC 00
// 00 gives 0xAC44, which is 44100. The caller keeps the range inside `bytes`. The cast to unsigned
// char stops bytes from 0x80 up from sign-extending over the rest.
std::uint32_t Le(const std::vector<char>& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// When `error` is set, `samples` is empty, so tests check the error before they measure anything.
struct Clip {
    std::string name;
    std::string error;            // Empty when the file parsed as the expected format.
    std::vector<double> samples;  // Full scale is 1.
};

// Walks the RIFF chunks (skipping any it does not know) and insists on the game's one format.
Clip Load(std::string_view name) {
    Clip clip{std::string(name), {}, {}};
    const fs::path path = ClipPath(HM_GENERATED_DIR, name);
    if (!fs::exists(path)) {
        clip.error = "missing: " + path.string() + " (build the hm_assets target)";
        return clip;
    }
    const std::vector<char> bytes = ReadBytes(path);
    const auto tagAt = [&bytes](std::size_t at) { return std::string(bytes.data() + at, 4); };
    // The length test comes first because tagAt and Le do no bounds check. The RIFF size leaves
    // out its own 8-byte header, so a 1044-byte file must say 1036.
    if (bytes.size() < 12 || tagAt(0) != "RIFF" || tagAt(8) != "WAVE" ||
        Le(bytes, 4, 4) != bytes.size() - 8) {
        clip.error = "not a RIFF/WAVE file of the size its header gives";
        return clip;
    }
    bool sawFormat = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string tag = tagAt(at);
        const std::size_t size = Le(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        // Past this check the whole chunk body is in memory, which the reads below rely on.
        if (body + size > bytes.size()) {
            clip.error = "chunk '" + tag + "' runs past the end of the file";
            return clip;
        }
        if (tag == "fmt ") {
            // The 16-byte minimum guards the field reads after it. With two bytes per mono sample,
            // the byte rate must be 88200 and the block size 2.
            if (size < 16 || Le(bytes, body, 2) != 1 || Le(bytes, body + 2, 2) != 1 ||
                Le(bytes, body + 4, 4) != SampleRate || Le(bytes, body + 8, 4) != SampleRate * 2 ||
                Le(bytes, body + 12, 2) != 2 || Le(bytes, body + 14, 2) != 16) {
                clip.error = "format is not 16-bit PCM mono at 44100 Hz";
                return clip;
            }
            sawFormat = true;
        } else if (tag == "data") {
            if (!sawFormat || size % 2 != 0) {
                clip.error = "data chunk before the format or with half a sample";
                return clip;
            }
            for (std::size_t i = 0; i < size; i += 2) {
                // The narrowing to int16_t restores the sign: 0xFFFF becomes -1, not 65535.
                const auto raw = static_cast<std::int16_t>(Le(bytes, body + i, 2));
                clip.samples.push_back(raw / FullScale);
            }
            return clip;
        }
        // RIFF pads odd chunks to an even length without counting the pad byte: a 5-byte body at
        // 20 puts the next chunk at 26.
        at = body + size + size % 2;
    }
    clip.error = "no data chunk";
    return clip;
}

// Loads every clip on the first call and shares the result between tests. A failed load stays in
// the list with its error, so each test has to look at it.
const std::vector<Clip>& Clips() {
    static const std::vector<Clip> clips = [] {
        std::vector<Clip> loaded;
        for (const std::string_view name : ClipNames) {
            loaded.push_back(Load(name));
        }
        return loaded;
    }();
    return clips;
}

double Seconds(const Clip& clip) {
    return static_cast<double>(clip.samples.size()) / SampleRate;
}

// The range is half-open and only `end` is clamped to the clip; an empty range gives 0.
double PeakOf(const std::vector<double>& samples, std::size_t begin, std::size_t end) {
    double peak = 0.0;
    for (std::size_t i = begin; i < std::min(end, samples.size()); ++i) {
        peak = std::max(peak, std::abs(samples[i]));
    }
    return peak;
}

// Loudness as a listener hears it: the signal weighted by a +4 dB shelf above ~1.7 kHz and a
// high-pass below ~40 Hz (the broadcast "K" weighting), then its mean power over the 10 ms
// blocks that lie within 20 dB of the loudest block, in dB.
double LoudnessDb(const std::vector<double>& samples) {
    // A second-order filter with its coefficients scaled so that a0 is 1. It remembers the last
    // two inputs and outputs, so each clip needs fresh sections starting from zero.
    struct Section {
        double b0, b1, b2, a1, a2;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double Run(double x) {
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return y;
        }
    };
    const double pi = std::numbers::pi;
    // The tangent maps the corner frequency for the bilinear transform, so the coefficients follow
    // SampleRate.
    const double k1 = std::tan(pi * 1681.974450955533 / SampleRate);
    const double q1 = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double n1 = 1.0 + k1 / q1 + k1 * k1;
    Section shelf{(vh + vb * k1 / q1 + k1 * k1) / n1, 2.0 * (k1 * k1 - vh) / n1,
                  (vh - vb * k1 / q1 + k1 * k1) / n1, 2.0 * (k1 * k1 - 1.0) / n1,
                  (1.0 - k1 / q1 + k1 * k1) / n1};
    const double k2 = std::tan(pi * 38.13547087602444 / SampleRate);
    const double q2 = 0.5003270373238773;
    const double n2 = 1.0 + k2 / q2 + k2 * k2;
    // The numerator 1, -2, 1 sums to zero, so a constant offset adds nothing to the loudness once
    // the filter settles.
    Section highPass{1.0, -2.0, 1.0, 2.0 * (k2 * k2 - 1.0) / n2, (1.0 - k2 / q2 + k2 * k2) / n2};

    // 441 samples. A last partial block is dropped: 1000 samples give two blocks and leave 118
    // out.
    constexpr std::size_t Block = SampleRate / 100;
    std::vector<double> powers;
    double sum = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double y = highPass.Run(shelf.Run(samples[i]));
        sum += y * y;
        if ((i + 1) % Block == 0) {
            powers.push_back(sum / Block);
            sum = 0.0;
        }
    }
    if (powers.empty()) {
        return -200.0;
    }
    // A hundredth of the power is 20 dB down. Without the gate, a long fade or silence would drag
    // the mean down. The loudest block always passes, so `count` is at least 1.
    const double gate = *std::max_element(powers.begin(), powers.end()) * 0.01;
    double active = 0.0;
    int count = 0;
    for (const double p : powers) {
        if (p >= gate) {
            active += p;
            ++count;
        }
    }
    return 10.0 * std::log10(active / count);
}

// Sign changes per second: a cheap measure of how bright or high a clip is.
double CrossingsPerSecond(const Clip& clip) {
    int crossings = 0;
    for (std::size_t i = 1; i < clip.samples.size(); ++i) {
        // Zero counts as positive, so silence after a positive sample adds no crossing. A steady
        // 1000 Hz tone gives about 2000 a second.
        if ((clip.samples[i - 1] < 0.0) != (clip.samples[i] < 0.0)) {
            ++crossings;
        }
    }
    return crossings / Seconds(clip);
}

TEST(SoundClips, EveryClipIsAShortValidWavThatStartsAndEndsInSilence) {
    for (const Clip& clip : Clips()) {
        SCOPED_TRACE(clip.name);
        ASSERT_EQ(clip.error, "");
        EXPECT_GE(Seconds(clip), 0.05);
        EXPECT_LE(Seconds(clip), 1.5);
        const std::vector<double>& s = clip.samples;
        const double peak = PeakOf(s, 0, s.size());
        // An assertion, because an empty clip has peak 0 and must not reach front() and back()
        // below.
        ASSERT_GT(peak, 0.05) << "clip is (nearly) silent";
        // A clip that starts or stops away from zero clicks; so does a jump just inside the ends.
        EXPECT_LE(std::abs(s.front()), 3.0 / FullScale);
        EXPECT_LE(std::abs(s.back()), 3.0 / FullScale);
        EXPECT_LE(PeakOf(s, 0, 4), 0.05 * peak) << "first 0.1 ms";
        // The last 88 samples; with a peak of 0.4 they may reach 0.02.
        EXPECT_LE(PeakOf(s, s.size() - SampleRate / 500, s.size()), 0.05 * peak) << "last 2 ms";
    }
}

TEST(SoundClips, AllClipsAreEquallyLoudAndPeakWellBelowFullScale) {
    // Both start outside any real loudness, so the first clip replaces them.
    double quietest = 1e9;
    double loudest = -1e9;
    for (const Clip& clip : Clips()) {
        SCOPED_TRACE(clip.name);
        ASSERT_EQ(clip.error, "");
        EXPECT_LE(PeakOf(clip.samples, 0, clip.samples.size()), 0.5) << "above -6 dBFS";
        const double loudness = LoudnessDb(clip.samples);
        quietest = std::min(quietest, loudness);
        loudest = std::max(loudest, loudness);
    }
    EXPECT_LE(loudest - quietest, 0.5) << "loudness spread in dB";
    EXPECT_GT(quietest, -30.0) << "clips are too quiet to hear over the game";
}

TEST(SoundClips, NoTwoClipsSoundAlike) {
    // Same length and about the same brightness would mean two names got the same sound.
    const std::vector<Clip>& clips = Clips();
    for (std::size_t a = 0; a < clips.size(); ++a) {
        ASSERT_EQ(clips[a].error, "") << clips[a].name;
        // Starting after `a` compares each pair once and no clip with itself.
        for (std::size_t b = a + 1; b < clips.size(); ++b) {
            SCOPED_TRACE(clips[a].name + " vs " + clips[b].name);
            const bool sameLength = std::abs(Seconds(clips[a]) - Seconds(clips[b])) < 0.005;
            const double brightness = CrossingsPerSecond(clips[a]) / CrossingsPerSecond(clips[b]);
            // The bounds are reciprocal, so the order of the pair does not matter: 1000 against
            // 1100 crossings (0.91) is alike, 1000 against 1200 (0.83) is not.
            const bool sameBrightness = brightness > 1.0 / 1.15 && brightness < 1.15;
            EXPECT_FALSE(sameLength && sameBrightness);
        }
    }
}

TEST(SoundClips, GeneratorWritesTheSameBytesEveryTime) {
    const fs::path generator = fs::path(HM_BINARY_DIR) / "tools" / "gen_sounds";
    ASSERT_TRUE(fs::exists(generator)) << generator;
    const fs::path again = fs::path(HM_BINARY_DIR) / "sound_clips_test_regenerated";
    // Clears what an earlier run left, so stale files cannot pass for fresh output.
    fs::remove_all(again);
    // The quotes keep paths with spaces whole in the shell.
    const std::string command = "\"" + generator.string() + "\" \"" + again.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const std::string_view name : ClipNames) {
        SCOPED_TRACE(std::string(name));
        const std::vector<char> built = ReadBytes(ClipPath(HM_GENERATED_DIR, name));
        // Two unreadable files would both read as empty and compare equal.
        ASSERT_FALSE(built.empty());
        EXPECT_TRUE(built == ReadBytes(ClipPath(again, name)));
    }
    // A failed assertion returns before this, leaving the regenerated files until the next run.
    fs::remove_all(again);
}

}  // namespace
