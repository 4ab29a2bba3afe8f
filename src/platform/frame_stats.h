#pragma once
// Frame-time figures for --stats: how long the simulation, the drawing, the presenting and the
// whole frame took, as percentiles.
//
// Each phase keeps a histogram with buckets 1 % apart from 1 microsecond to 10 seconds, so a
// session of any length holds a fixed 13 KB per phase and never allocates after construction.
// Percentiles are therefore exact to within 1 % (the nearest-rank sample's bucket); the maximum
// is exact. Recording costs a logarithm and an increment.

#include <array>
#include <cstdint>
#include <string>

namespace engine {

class FrameTimeHistogram {
  public:
    static constexpr double kSmallest = 1e-6;  // seconds; shorter samples count as this
    static constexpr double kLargest = 10;     // seconds; longer samples share the last bucket
    static constexpr double kStep = 1.01;      // ratio between bucket bounds

    void Add(double seconds);
    uint64_t Count() const { return count_; }
    // The nearest-rank p-th percentile in seconds, p in [0, 100]; 0 with no samples.
    double Percentile(double p) const;
    double Max() const { return max_; }
    double Min() const { return count_ ? min_ : 0; }

  private:
    static constexpr int kBuckets = 1621;  // ceil(log(kLargest / kSmallest) / log(kStep)) + 1
    static int BucketOf(double seconds);

    std::array<uint64_t, kBuckets> buckets_{};
    uint64_t count_ = 0;
    double max_ = 0;
    double min_ = 0;
};

class FrameStats {
  public:
    enum class Phase { Update, Draw, Present, Frame };
    static constexpr int kPhases = 4;

    // Update is recorded once per simulated frame, the other phases once per picture.
    void Add(Phase phase, double seconds) { Of(phase).Add(seconds); }
    FrameTimeHistogram& Of(Phase phase) { return phases_[static_cast<int>(phase)]; }
    const FrameTimeHistogram& Of(Phase phase) const { return phases_[static_cast<int>(phase)]; }

    // Seconds from the start of main to the first picture shown (or, headless, to the end of
    // the first simulated frame).
    void SetStartUp(double seconds) { startUp_ = seconds; }
    double StartUp() const { return startUp_; }

    // The table printed at exit: frames counted, start-up time, then p50, p90, p99 and max of
    // each phase in milliseconds.
    std::string Report() const;

  private:
    std::array<FrameTimeHistogram, kPhases> phases_;
    double startUp_ = -1;
};

}  // namespace engine
