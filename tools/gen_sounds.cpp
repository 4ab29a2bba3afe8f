// Synthesises the game's sixteen sound-effect clips and writes them as WAV files (16-bit PCM,
// mono, 44100 Hz) under <generated-dir>/Sounds/, the names the sound player loads.
//
//   gen_sounds <generated-dir> [--report]
//
// --report also prints each clip's duration, peak, RMS, loudness and pitch contour, which is how
// the clips are checked and tuned without listening.
//
// Every clip is built from the same few parts so that they sound like one family: sine-based
// tones (soft harmonics, bell or wood partials) with a smooth attack and an exponential decay,
// a little filtered noise for stone and wood, and notes taken from C major. The output is fully
// deterministic: the noise comes from a fixed-seed generator, never from the clock.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int SampleRate = 44100;
constexpr double Pi = std::numbers::pi;

// Loudness matching. Each clip's loudness is its K-weighted RMS over its active part: the
// 10 ms blocks whose weighted power lies within 20 dB of the clip's loudest block, so a long
// decaying tail neither dilutes a short clip nor inflates a long one. Every clip is scaled to
// the same loudness; if that would push any clip's peak over the ceiling, the common level is
// lowered for all of them, so the clips stay equal to each other and none is ever limited.
constexpr double TargetLoudnessDb = -20.0;
constexpr double PeakCeiling = 0.5;  // -6 dBFS, leaving the mixer headroom for overlaps.
constexpr double GateBlockSeconds = 0.010;
constexpr double GateRelativeDb = -20.0;

// Short raised-cosine fades at both ends of every clip, so no clip starts or stops with a click.
constexpr double EdgeFadeInSeconds = 0.001;
constexpr double EdgeFadeOutSeconds = 0.012;

using Samples = std::vector<double>;

// A frequency component of a tone: `ratio` times the tone's pitch, with its own level and a
// decay that is `decayScale` times the tone's (high partials die first, as on a real bar).
struct Partial {
    double ratio = 1.0;
    double level = 1.0;
    double decayScale = 1.0;
};

constexpr std::array<Partial, 1> SineTimbre{{{1.0, 1.0, 1.0}}};
// Round and warm: a sine with a touch of second and third harmonic.
constexpr std::array<Partial, 3> SoftTimbre{{{1.0, 1.0, 1.0}, {2.0, 0.12, 0.6}, {3.0, 0.06, 0.5}}};
// Triangle-like (odd harmonics falling with the square of their number), for the springy jump.
constexpr std::array<Partial, 4> TriangleTimbre{
    {{1.0, 1.0, 1.0}, {3.0, 1.0 / 9, 0.8}, {5.0, 1.0 / 25, 0.7}, {7.0, 1.0 / 49, 0.6}}};
// Glockenspiel-like bar: inharmonic partials that ring briefly over a clean fundamental.
constexpr std::array<Partial, 4> BellTimbre{
    {{1.0, 1.0, 1.0}, {2.76, 0.30, 0.45}, {5.40, 0.12, 0.25}, {8.93, 0.05, 0.15}}};
// Marimba-like bar: a strong fundamental with a quickly fading fourth-ish partial.
constexpr std::array<Partial, 3> MarimbaTimbre{
    {{1.0, 1.0, 1.0}, {3.93, 0.22, 0.25}, {9.2, 0.05, 0.1}}};
// Wood block: closely spaced inharmonic modes give the hollow knock.
constexpr std::array<Partial, 4> WoodTimbre{
    {{1.0, 1.0, 1.0}, {2.3, 0.55, 0.6}, {4.1, 0.30, 0.35}, {6.3, 0.12, 0.2}}};

// One pitched event. Times in seconds, frequencies in hertz, levels as linear amplitude.
struct Tone {
    double start = 0.0;
    double length = 0.1;  // Including the release.
    double freq = 440.0;
    double freqEnd = 0.0;    // Pitch at the end of the glide; 0 keeps the pitch.
    double glide = 0.0;      // Glide time; 0 glides over the whole length.
    double glideEase = 1.0;  // 1 moves evenly in pitch; larger values arrive sooner.
    double level = 1.0;
    double attack = 0.003;  // Raised-cosine rise.
    double decay = 0.1;     // Exponential time constant after the attack; 0 holds.
    double release = 0.01;  // Raised-cosine fall at the end of `length`.
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  // Fraction of the pitch.
    std::span<const Partial> timbre = SineTimbre;
};

enum class NoiseFilter { LowPass, BandPass, HighPass };

// One burst of filtered white noise. The filter's cutoff may sweep from `cutoff` to `cutoffEnd`.
struct Noise {
    double start = 0.0;
    double length = 0.1;
    double level = 1.0;
    double attack = 0.001;
    double decay = 0.05;
    double release = 0.01;
    NoiseFilter filter = NoiseFilter::BandPass;
    double cutoff = 1000.0;
    double cutoffEnd = 0.0;  // 0 keeps the cutoff.
    double q = 0.7;
};

// splitmix64: small, fast and the same on every compiler and library, unlike the standard
// distributions.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    // Uniform in [-1, 1).
    double NextSigned() {
        state_ += 0x9e3779b97f4a7c15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * 0x1.0p-52 - 1.0;
    }

  private:
    std::uint64_t state_;
};

// Topology-preserving state-variable filter; stays stable while its cutoff moves every sample.
class StateVariableFilter {
  public:
    double Process(double x, NoiseFilter kind, double cutoff, double q) {
        const double g = std::tan(Pi * std::min(cutoff, 0.45 * SampleRate) / SampleRate);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = x - ic2_;
        const double v1 = a1 * ic1_ + a2 * v3;
        const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        switch (kind) {
            case NoiseFilter::LowPass:
                return v2;
            case NoiseFilter::BandPass:
                return k * v1;  // Unity gain at the centre.
            case NoiseFilter::HighPass:
                return x - k * v1 - v2;
        }
        return 0.0;
    }

  private:
    double ic1_ = 0.0;
    double ic2_ = 0.0;
};

double RaisedCosine(double x) {
    return 0.5 - 0.5 * std::cos(Pi * std::clamp(x, 0.0, 1.0));
}

// Attack, exponential decay and release of one event at time t after its start.
double Envelope(double t, double length, double attack, double decay, double release) {
    double env = attack > 0.0 ? RaisedCosine(t / attack) : 1.0;
    if (decay > 0.0 && t > attack) {
        env *= std::exp(-(t - attack) / decay);
    }
    if (release > 0.0 && t > length - release) {
        env *= RaisedCosine((length - t) / release);
    }
    return env;
}

// Equal-tempered pitch of a MIDI note number (69 is A4, 440 Hz; 72 is C5).
double Note(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A clip under construction: events are mixed into a buffer of fixed length.
class Track {
  public:
    Track(double seconds, std::uint64_t seed)
        : samples_(static_cast<std::size_t>(std::lround(seconds * SampleRate)), 0.0), rng_(seed) {}

    void Add(const Tone& tone) {
        const auto [first, count] = Span(tone.start, tone.length);
        const double freqEnd = tone.freqEnd > 0.0 ? tone.freqEnd : tone.freq;
        const double glide = tone.glide > 0.0 ? tone.glide : tone.length;
        double phase = 0.0;  // Of the fundamental, in cycles; partial phases are multiples.
        for (std::size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / SampleRate;
            const double progress = 1.0 - std::pow(1.0 - std::min(t / glide, 1.0), tone.glideEase);
            double freq = tone.freq * std::pow(freqEnd / tone.freq, progress);
            if (tone.vibratoDepth > 0.0) {
                freq *= 1.0 + tone.vibratoDepth * std::sin(2.0 * Pi * tone.vibratoHz * t);
            }
            double value = 0.0;
            for (const Partial& partial : tone.timbre) {
                if (partial.ratio * freq > 0.45 * SampleRate) {
                    continue;  // Would alias.
                }
                value += partial.level *
                         Envelope(t, tone.length, tone.attack, tone.decay * partial.decayScale,
                                  tone.release) *
                         std::sin(2.0 * Pi * partial.ratio * phase);
            }
            samples_[first + i] += tone.level * value;
            phase += freq / SampleRate;
        }
    }

    void Add(const Noise& noise) {
        const auto [first, count] = Span(noise.start, noise.length);
        const double cutoffEnd = noise.cutoffEnd > 0.0 ? noise.cutoffEnd : noise.cutoff;
        StateVariableFilter filter;
        for (std::size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / SampleRate;
            // Exponential sweep, so the cutoff moves evenly in pitch.
            const double cutoff =
                noise.cutoff * std::pow(cutoffEnd / noise.cutoff, t / noise.length);
            const double value = filter.Process(rng_.NextSigned(), noise.filter, cutoff, noise.q);
            samples_[first + i] +=
                noise.level * Envelope(t, noise.length, noise.attack, noise.decay, noise.release) *
                value;
        }
    }

    Samples Take() { return std::move(samples_); }

  private:
    struct Range {
        std::size_t first;
        std::size_t count;
    };

    // The samples an event covers, clipped to the clip's end.
    Range Span(double start, double length) const {
        const auto first =
            std::min(static_cast<std::size_t>(std::lround(start * SampleRate)), samples_.size());
        const auto count = std::min(static_cast<std::size_t>(std::lround(length * SampleRate)),
                                    samples_.size() - first);
        return {first, count};
    }

    Samples samples_;
    Rng rng_;
};

// ---- The clips -------------------------------------------------------------------------------

// A soft UI tap: a short rounded "pok" that falls slightly in pitch.
Samples MakeTap() {
    Track track(0.09, 1);
    track.Add(Tone{.length = 0.09,
                   .freq = Note(88),
                   .freqEnd = Note(84),
                   .glide = 0.03,
                   .attack = 0.0015,
                   .decay = 0.018,
                   .release = 0.02,
                   .timbre = SoftTimbre});
    track.Add(
        Tone{.length = 0.06, .freq = Note(76), .level = 0.35, .attack = 0.0015, .decay = 0.012});
    return track.Take();
}

// A gentle refusal: two quick low notes stepping down a fourth ("bu-bu").
Samples MakeTapCancel() {
    Track track(0.26, 2);
    track.Add(Tone{.length = 0.11,
                   .freq = Note(69),
                   .attack = 0.006,
                   .decay = 0.07,
                   .release = 0.03,
                   .timbre = SoftTimbre});
    track.Add(Tone{.start = 0.10,
                   .length = 0.16,
                   .freq = Note(64),
                   .freqEnd = Note(64) * 0.97,
                   .attack = 0.006,
                   .decay = 0.07,
                   .release = 0.05,
                   .timbre = SoftTimbre});
    return track.Take();
}

// A pick on stone: a bright metallic clink over a click, then a short stony rattle.
Samples MakeMining() {
    Track track(0.22, 3);
    track.Add(Tone{.length = 0.2,
                   .freq = Note(100),
                   .level = 0.45,
                   .attack = 0.0005,
                   .decay = 0.03,
                   .release = 0.05,
                   .timbre = BellTimbre});
    track.Add(Noise{.length = 0.02,
                    .level = 1.0,
                    .attack = 0.0003,
                    .decay = 0.004,
                    .release = 0.005,
                    .cutoff = 3500.0,
                    .q = 1.2});
    track.Add(Noise{.start = 0.002,
                    .length = 0.21,
                    .level = 0.8,
                    .attack = 0.003,
                    .decay = 0.045,
                    .release = 0.05,
                    .cutoff = 1200.0,
                    .cutoffEnd = 700.0,
                    .q = 0.9});
    track.Add(Tone{.length = 0.08,
                   .freq = 220.0,
                   .freqEnd = 160.0,
                   .level = 0.4,
                   .attack = 0.001,
                   .decay = 0.02,
                   .release = 0.02});
    return track.Take();
}

// A rock breaking: a crunch of staggered noise grains over a low falling thump.
Samples MakeBreak() {
    Track track(0.42, 4);
    track.Add(Tone{.length = 0.42,
                   .freq = 150.0,
                   .freqEnd = 48.0,
                   .glide = 0.18,
                   .glideEase = 2.0,
                   .level = 1.0,
                   .attack = 0.002,
                   .decay = 0.11,
                   .release = 0.08});
    struct Grain {
        double start;
        double level;
        double cutoff;
    };
    constexpr std::array<Grain, 7> Grains{{{0.000, 1.00, 2600.0},
                                           {0.018, 0.80, 1800.0},
                                           {0.045, 0.85, 2200.0},
                                           {0.080, 0.60, 1500.0},
                                           {0.120, 0.50, 1900.0},
                                           {0.170, 0.35, 1300.0},
                                           {0.230, 0.25, 1100.0}}};
    for (const Grain& grain : Grains) {
        track.Add(Noise{.start = grain.start,
                        .length = 0.09,
                        .level = grain.level,
                        .attack = 0.0008,
                        .decay = 0.025,
                        .release = 0.03,
                        .cutoff = grain.cutoff,
                        .q = 0.8});
    }
    track.Add(Noise{.length = 0.42,
                    .level = 0.6,
                    .attack = 0.005,
                    .decay = 0.12,
                    .release = 0.1,
                    .filter = NoiseFilter::LowPass,
                    .cutoff = 500.0});
    return track.Take();
}

// A minigame piece popping off: a quick upward "pop" with a tiny click on top.
Samples MakeMgRemove() {
    Track track(0.13, 5);
    track.Add(Tone{.length = 0.13,
                   .freq = 380.0,
                   .freqEnd = 1150.0,
                   .glide = 0.035,
                   .glideEase = 2.0,
                   .attack = 0.001,
                   .decay = 0.03,
                   .release = 0.04,
                   .timbre = SoftTimbre});
    track.Add(Noise{.length = 0.012,
                    .level = 0.3,
                    .attack = 0.0005,
                    .decay = 0.003,
                    .release = 0.004,
                    .cutoff = 2000.0,
                    .q = 1.0});
    return track.Take();
}

// A minigame miss: a dull low thud with no brightness at all.
Samples MakeMgMiss() {
    Track track(0.17, 6);
    track.Add(Tone{.length = 0.17,
                   .freq = 130.0,
                   .freqEnd = 75.0,
                   .glide = 0.08,
                   .attack = 0.002,
                   .decay = 0.045,
                   .release = 0.05});
    track.Add(Noise{.length = 0.15,
                    .level = 0.8,
                    .attack = 0.001,
                    .decay = 0.03,
                    .release = 0.04,
                    .filter = NoiseFilter::LowPass,
                    .cutoff = 320.0});
    return track.Take();
}

// The minigame lost: three soft tones stepping down G-E-C, the last sagging with a wobble.
Samples MakeMgFault() {
    Track track(0.8, 7);
    track.Add(Tone{.length = 0.22,
                   .freq = Note(67),
                   .attack = 0.012,
                   .decay = 0.15,
                   .release = 0.06,
                   .timbre = SoftTimbre});
    track.Add(Tone{.start = 0.2,
                   .length = 0.22,
                   .freq = Note(64),
                   .attack = 0.012,
                   .decay = 0.15,
                   .release = 0.06,
                   .timbre = SoftTimbre});
    track.Add(Tone{.start = 0.4,
                   .length = 0.4,
                   .freq = Note(60),
                   .freqEnd = Note(60) * 0.94,
                   .attack = 0.012,
                   .decay = 0.2,
                   .release = 0.12,
                   .vibratoHz = 5.0,
                   .vibratoDepth = 0.012,
                   .timbre = SoftTimbre});
    return track.Take();
}

// The minigame won: a marimba arpeggio up C-E-G to a ringing high C over a G.
Samples MakeMgSuccess() {
    Track track(0.8, 8);
    constexpr std::array<int, 3> Steps{72, 76, 79};
    for (std::size_t i = 0; i < Steps.size(); ++i) {
        track.Add(Tone{.start = 0.085 * static_cast<double>(i),
                       .length = 0.25,
                       .freq = Note(Steps[i]),
                       .level = 0.8,
                       .attack = 0.002,
                       .decay = 0.12,
                       .release = 0.08,
                       .timbre = MarimbaTimbre});
    }
    track.Add(Tone{.start = 0.255,
                   .length = 0.545,
                   .freq = Note(84),
                   .attack = 0.002,
                   .decay = 0.22,
                   .release = 0.2,
                   .timbre = MarimbaTimbre});
    track.Add(Tone{.start = 0.255,
                   .length = 0.545,
                   .freq = Note(79),
                   .level = 0.4,
                   .attack = 0.002,
                   .decay = 0.2,
                   .release = 0.2,
                   .timbre = MarimbaTimbre});
    return track.Take();
}

// The runner's jump: a springy "boing" sweeping up with a fast wobble.
Samples MakeExJump() {
    Track track(0.3, 9);
    track.Add(Tone{.length = 0.3,
                   .freq = 200.0,
                   .freqEnd = 620.0,
                   .glide = 0.2,
                   .glideEase = 1.5,
                   .attack = 0.004,
                   .decay = 0.12,
                   .release = 0.08,
                   .vibratoHz = 16.0,
                   .vibratoDepth = 0.06,
                   .timbre = TriangleTimbre});
    return track.Take();
}

// The runner bumping into an obstacle: a rubbery "bonk" falling in pitch, with a soft puff.
Samples MakeExHit() {
    Track track(0.2, 10);
    track.Add(Tone{.length = 0.2,
                   .freq = 330.0,
                   .freqEnd = 200.0,
                   .glide = 0.06,
                   .attack = 0.0015,
                   .decay = 0.05,
                   .release = 0.06,
                   .timbre = SoftTimbre});
    track.Add(Tone{.length = 0.12,
                   .freq = 495.0,
                   .freqEnd = 300.0,
                   .glide = 0.06,
                   .level = 0.35,
                   .attack = 0.0015,
                   .decay = 0.03,
                   .release = 0.04});
    track.Add(Noise{.length = 0.05,
                    .level = 0.35,
                    .attack = 0.0005,
                    .decay = 0.012,
                    .release = 0.02,
                    .filter = NoiseFilter::LowPass,
                    .cutoff = 900.0});
    return track.Take();
}

// The runner picking up an item: a two-note bell ding B-E with a faint sparkle.
Samples MakeExGet() {
    Track track(0.38, 11);
    track.Add(Tone{.length = 0.08,
                   .freq = Note(83),
                   .level = 0.8,
                   .attack = 0.001,
                   .decay = 0.04,
                   .release = 0.03,
                   .timbre = BellTimbre});
    track.Add(Tone{.start = 0.06,
                   .length = 0.32,
                   .freq = Note(88),
                   .attack = 0.001,
                   .decay = 0.12,
                   .release = 0.12,
                   .timbre = BellTimbre});
    track.Add(Tone{.start = 0.06,
                   .length = 0.25,
                   .freq = Note(95),
                   .level = 0.25,
                   .attack = 0.001,
                   .decay = 0.08,
                   .release = 0.1});
    track.Add(Noise{.start = 0.06,
                    .length = 0.2,
                    .level = 0.25,
                    .attack = 0.002,
                    .decay = 0.05,
                    .release = 0.08,
                    .cutoff = 7000.0,
                    .q = 2.0});
    return track.Take();
}

// The run's result: a little fanfare, three quick notes up C-E-G and a held C major chord.
Samples MakeExResult() {
    Track track(1.0, 12);
    constexpr std::array<int, 3> Pickup{72, 76, 79};
    for (std::size_t i = 0; i < Pickup.size(); ++i) {
        track.Add(Tone{.start = 0.1 * static_cast<double>(i),
                       .length = 0.12,
                       .freq = Note(Pickup[i]),
                       .level = 0.8,
                       .attack = 0.006,
                       .decay = 0.1,
                       .release = 0.04,
                       .timbre = SoftTimbre});
    }
    constexpr std::array<int, 4> Chord{72, 76, 79, 84};
    for (const int note : Chord) {
        track.Add(Tone{.start = 0.33,
                       .length = 0.67,
                       .freq = Note(note),
                       .level = 0.45,
                       .attack = 0.015,
                       .decay = 0.35,
                       .release = 0.25,
                       .vibratoHz = 5.5,
                       .vibratoDepth = 0.006,
                       .timbre = SoftTimbre});
    }
    return track.Take();
}

// A furniture piece set down: a hollow wooden knock.
Samples MakeRmSet() {
    Track track(0.15, 13);
    track.Add(Tone{.length = 0.15,
                   .freq = 620.0,
                   .freqEnd = 600.0,
                   .attack = 0.0008,
                   .decay = 0.03,
                   .release = 0.05,
                   .timbre = WoodTimbre});
    track.Add(Noise{.length = 0.03,
                    .level = 0.5,
                    .attack = 0.0003,
                    .decay = 0.006,
                    .release = 0.01,
                    .cutoff = 1500.0,
                    .q = 2.5});
    track.Add(Tone{.length = 0.1,
                   .freq = 190.0,
                   .level = 0.35,
                   .attack = 0.001,
                   .decay = 0.025,
                   .release = 0.04});
    return track.Take();
}

// A furniture piece lifted away: a soft rising whoosh with a light pluck at its start.
Samples MakeRmRemove() {
    Track track(0.26, 14);
    track.Add(Noise{.length = 0.26,
                    .level = 1.0,
                    .attack = 0.09,
                    .decay = 0.06,
                    .release = 0.08,
                    .cutoff = 500.0,
                    .cutoffEnd = 2600.0,
                    .q = 1.4});
    track.Add(Tone{.length = 0.12,
                   .freq = Note(81),
                   .level = 0.35,
                   .attack = 0.002,
                   .decay = 0.04,
                   .release = 0.05,
                   .timbre = SoftTimbre});
    return track.Take();
}

// An upgrade bought: a fast, bright bell arpeggio C-E-G-C high up, with a shimmering tail.
Samples MakeLvUp() {
    Track track(0.8, 15);
    constexpr std::array<int, 4> Steps{84, 88, 91, 96};
    for (std::size_t i = 0; i < Steps.size(); ++i) {
        const bool last = i + 1 == Steps.size();
        const double start = 0.055 * static_cast<double>(i);
        track.Add(Tone{.start = start,
                       .length = 0.8 - start,
                       .freq = Note(Steps[i]),
                       .level = last ? 1.0 : 0.75,
                       .attack = 0.001,
                       .decay = last ? 0.25 : 0.15,
                       .release = 0.2,
                       .timbre = BellTimbre});
    }
    track.Add(Tone{.length = 0.5,
                   .freq = Note(84),
                   .freqEnd = Note(96),
                   .glide = 0.2,
                   .level = 0.2,
                   .attack = 0.01,
                   .decay = 0.15,
                   .release = 0.15});
    track.Add(Noise{.start = 0.165,
                    .length = 0.6,
                    .level = 0.15,
                    .attack = 0.05,
                    .decay = 0.2,
                    .release = 0.2,
                    .cutoff = 8000.0,
                    .q = 3.0});
    return track.Take();
}

// A piece of furniture bought: a warm marimba "ta-dah" up a fourth, G5 then a ringing C6 over
// a soft C major third, with a pinch of sparkle; gentler and lower than the level-up's bells.
Samples MakePurchase() {
    Track track(0.6, 16);
    track.Add(Tone{.length = 0.12,
                   .freq = Note(79),
                   .level = 0.8,
                   .attack = 0.002,
                   .decay = 0.06,
                   .release = 0.04,
                   .timbre = MarimbaTimbre});
    track.Add(Tone{.start = 0.09,
                   .length = 0.51,
                   .freq = Note(84),
                   .attack = 0.002,
                   .decay = 0.18,
                   .release = 0.16,
                   .timbre = MarimbaTimbre});
    track.Add(Tone{.start = 0.09,
                   .length = 0.45,
                   .freq = Note(76),
                   .level = 0.35,
                   .attack = 0.01,
                   .decay = 0.16,
                   .release = 0.14,
                   .timbre = SoftTimbre});
    track.Add(Noise{.start = 0.1,
                    .length = 0.3,
                    .level = 0.12,
                    .attack = 0.02,
                    .decay = 0.1,
                    .release = 0.12,
                    .cutoff = 7500.0,
                    .q = 3.0});
    return track.Take();
}

struct ClipRecipe {
    std::string_view fileName;  // Relative to the generated directory.
    Samples (*make)();
};

constexpr std::array<ClipRecipe, 16> Recipes{{
    {"Sounds/Tap.wav", MakeTap},
    {"Sounds/TapCancel.wav", MakeTapCancel},
    {"Sounds/Mining.wav", MakeMining},
    {"Sounds/Break.wav", MakeBreak},
    {"Sounds/MgRemove.wav", MakeMgRemove},
    {"Sounds/MgMiss.wav", MakeMgMiss},
    {"Sounds/MgFault.wav", MakeMgFault},
    {"Sounds/MgSuccess.wav", MakeMgSuccess},
    {"Sounds/ExJump.wav", MakeExJump},
    {"Sounds/ExHit.wav", MakeExHit},
    {"Sounds/ExGet.wav", MakeExGet},
    {"Sounds/ExResult.wav", MakeExResult},
    {"Sounds/RmSet.wav", MakeRmSet},
    {"Sounds/RmRemove.wav", MakeRmRemove},
    {"Sounds/LvUp.wav", MakeLvUp},
    {"Sounds/Purchase.wav", MakePurchase},
}};

// ---- Finishing: fades, loudness, normalisation -----------------------------------------------

void ApplyEdgeFades(Samples& samples) {
    const auto fadeIn = static_cast<std::size_t>(EdgeFadeInSeconds * SampleRate);
    const auto fadeOut = static_cast<std::size_t>(EdgeFadeOutSeconds * SampleRate);
    const std::size_t n = samples.size();
    for (std::size_t i = 0; i < std::min(fadeIn, n); ++i) {
        samples[i] *= RaisedCosine(static_cast<double>(i) / static_cast<double>(fadeIn));
    }
    for (std::size_t i = 0; i < std::min(fadeOut, n); ++i) {
        samples[n - 1 - i] *= RaisedCosine(static_cast<double>(i) / static_cast<double>(fadeOut));
    }
}

class Biquad {
  public:
    Biquad(double b0, double b1, double b2, double a1, double a2)
        : b0_(b0), b1_(b1), b2_(b2), a1_(a1), a2_(a2) {}

    double Process(double x) {
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

  private:
    double b0_, b1_, b2_, a1_, a2_;
    double z1_ = 0.0;
    double z2_ = 0.0;
};

// The usual broadcast loudness weighting: a +4 dB shelf above about 1.7 kHz (the ear is more
// sensitive there) followed by a gentle high-pass below about 40 Hz.
Samples KWeighted(const Samples& samples) {
    const double shelfK = std::tan(Pi * 1681.974450955533 / SampleRate);
    const double shelfQ = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double shelfA0 = 1.0 + shelfK / shelfQ + shelfK * shelfK;
    Biquad shelf((vh + vb * shelfK / shelfQ + shelfK * shelfK) / shelfA0,
                 2.0 * (shelfK * shelfK - vh) / shelfA0,
                 (vh - vb * shelfK / shelfQ + shelfK * shelfK) / shelfA0,
                 2.0 * (shelfK * shelfK - 1.0) / shelfA0,
                 (1.0 - shelfK / shelfQ + shelfK * shelfK) / shelfA0);
    const double passK = std::tan(Pi * 38.13547087602444 / SampleRate);
    const double passQ = 0.5003270373238773;
    const double passA0 = 1.0 + passK / passQ + passK * passK;
    Biquad highPass(1.0, -2.0, 1.0, 2.0 * (passK * passK - 1.0) / passA0,
                    (1.0 - passK / passQ + passK * passK) / passA0);
    Samples weighted;
    weighted.reserve(samples.size());
    for (const double x : samples) {
        weighted.push_back(highPass.Process(shelf.Process(x)));
    }
    return weighted;
}

// Mean power of the active blocks (see TargetLoudnessDb) of an already weighted or plain signal.
double GatedMeanSquare(const Samples& samples) {
    const auto block = static_cast<std::size_t>(GateBlockSeconds * SampleRate);
    std::vector<double> powers;
    for (std::size_t begin = 0; begin + block <= samples.size(); begin += block) {
        double sum = 0.0;
        for (std::size_t i = begin; i < begin + block; ++i) {
            sum += samples[i] * samples[i];
        }
        powers.push_back(sum / static_cast<double>(block));
    }
    if (powers.empty()) {
        return 0.0;
    }
    const double gate =
        *std::max_element(powers.begin(), powers.end()) * std::pow(10.0, GateRelativeDb / 10.0);
    double sum = 0.0;
    int active = 0;
    for (const double p : powers) {
        if (p >= gate) {
            sum += p;
            ++active;
        }
    }
    return sum / active;
}

double ToDb(double amplitude) {
    return 20.0 * std::log10(std::max(amplitude, 1e-12));
}

double LoudnessDb(const Samples& samples) {
    return 10.0 * std::log10(std::max(GatedMeanSquare(KWeighted(samples)), 1e-24));
}

double Peak(const Samples& samples) {
    double peak = 0.0;
    for (const double x : samples) {
        peak = std::max(peak, std::abs(x));
    }
    return peak;
}

// ---- Output ----------------------------------------------------------------------------------

std::int16_t ToPcm(double x) {
    return static_cast<std::int16_t>(std::clamp(std::lround(x * 32767.0), -32767L, 32767L));
}

void PutLe(std::vector<char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

bool WriteWav(const std::filesystem::path& path, const Samples& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    const auto tag = [&out](std::string_view s) { out.insert(out.end(), s.begin(), s.end()); };
    tag("RIFF");
    PutLe(out, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    PutLe(out, 16, 4);              // fmt chunk size
    PutLe(out, 1, 2);               // PCM
    PutLe(out, 1, 2);               // mono
    PutLe(out, SampleRate, 4);      // frames per second
    PutLe(out, SampleRate * 2, 4);  // bytes per second
    PutLe(out, 2, 2);               // bytes per frame
    PutLe(out, 16, 2);              // bits per sample
    tag("data");
    PutLe(out, dataBytes, 4);
    for (const double x : samples) {
        PutLe(out, static_cast<std::uint16_t>(ToPcm(x)), 2);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file.flush());
}

// ---- Report ----------------------------------------------------------------------------------

// Power at one frequency of a Hann-windowed stretch of samples (Goertzel).
double PowerAt(const Samples& samples, std::size_t begin, std::size_t length, double freq) {
    const double coeff = 2.0 * std::cos(2.0 * Pi * freq / SampleRate);
    double s1 = 0.0;
    double s2 = 0.0;
    for (std::size_t i = 0; i < length; ++i) {
        const double window =
            0.5 - 0.5 * std::cos(2.0 * Pi * static_cast<double>(i) / static_cast<double>(length));
        const double s = samples[begin + i] * window + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - coeff * s1 * s2;
}

// The pitches the report looks at: every equal-tempered note from A1 (55 Hz) to about 10 kHz.
constexpr int ReportLowestNote = 33;
constexpr int ReportHighestNote = 123;

// Strongest note in a stretch of samples, in hertz.
double DominantFrequency(const Samples& samples, std::size_t begin, std::size_t length) {
    double bestFreq = 0.0;
    double bestPower = -1.0;
    for (int note = ReportLowestNote; note <= ReportHighestNote; ++note) {
        const double power = PowerAt(samples, begin, length, Note(note));
        if (power > bestPower) {
            bestPower = power;
            bestFreq = Note(note);
        }
    }
    return bestFreq;
}

// Power-weighted mean pitch of the whole clip on the note grid, in hertz: a rough "brightness".
double CentroidFrequency(const Samples& samples) {
    double weightedNotes = 0.0;
    double total = 0.0;
    for (int note = ReportLowestNote; note <= ReportHighestNote; ++note) {
        // Each note stands for a band whose width grows with its pitch.
        const double power = PowerAt(samples, 0, samples.size(), Note(note)) * Note(note);
        weightedNotes += power * note;
        total += power;
    }
    return total > 0.0 ? Note(static_cast<int>(std::lround(weightedNotes / total))) : 0.0;
}

void PrintReport(std::string_view name, const Samples& samples) {
    const double seconds = static_cast<double>(samples.size()) / SampleRate;
    std::printf(
        "%-22.*s %5.3f s  peak %6.1f dBFS  rms %6.1f dBFS  loudness %6.1f dB  centroid %5.0f Hz"
        "  pitch:",
        static_cast<int>(name.size()), name.data(), seconds, ToDb(Peak(samples)),
        10.0 * std::log10(std::max(GatedMeanSquare(samples), 1e-24)), LoudnessDb(samples),
        CentroidFrequency(samples));
    constexpr std::size_t Frame = 2048;
    constexpr std::size_t Hop = 2205;  // 50 ms
    const double peak = Peak(samples);
    for (std::size_t begin = 0; begin + Frame <= samples.size(); begin += Hop) {
        double framePeak = 0.0;
        for (std::size_t i = begin; i < begin + Frame; ++i) {
            framePeak = std::max(framePeak, std::abs(samples[i]));
        }
        if (framePeak < peak * 0.05) {
            std::printf("   -");
            continue;
        }
        std::printf(" %4.0f", DominantFrequency(samples, begin, Frame));
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::string_view(argv[2]) != "--report")) {
        std::fprintf(stderr, "usage: %s <generated-dir> [--report]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const bool report = argc == 3;

    std::vector<Samples> clips;
    std::vector<double> loudness;
    double worstOvershootDb = 0.0;
    for (const ClipRecipe& recipe : Recipes) {
        Samples samples = recipe.make();
        ApplyEdgeFades(samples);
        const double clipLoudness = LoudnessDb(samples);
        const double peakAtTargetDb = ToDb(Peak(samples)) + TargetLoudnessDb - clipLoudness;
        worstOvershootDb = std::max(worstOvershootDb, peakAtTargetDb - ToDb(PeakCeiling));
        clips.push_back(std::move(samples));
        loudness.push_back(clipLoudness);
    }
    const double commonLoudnessDb = TargetLoudnessDb - worstOvershootDb;
    if (report) {
        std::printf("common loudness %.2f dB (target %.1f dB, peak ceiling %.1f dBFS)\n",
                    commonLoudnessDb, TargetLoudnessDb, ToDb(PeakCeiling));
    }

    std::error_code error;
    std::filesystem::create_directories(root / "Sounds", error);
    if (error) {
        std::fprintf(stderr, "gen_sounds: cannot create %s: %s\n",
                     (root / "Sounds").string().c_str(), error.message().c_str());
        return 1;
    }
    for (std::size_t c = 0; c < clips.size(); ++c) {
        const double gain = std::pow(10.0, (commonLoudnessDb - loudness[c]) / 20.0);
        for (double& x : clips[c]) {
            x *= gain;
        }
        const std::filesystem::path path = root / Recipes[c].fileName;
        if (!WriteWav(path, clips[c])) {
            std::fprintf(stderr, "gen_sounds: cannot write %s\n", path.string().c_str());
            return 1;
        }
        if (report) {
            PrintReport(Recipes[c].fileName, clips[c]);
        }
    }
    return 0;
}
