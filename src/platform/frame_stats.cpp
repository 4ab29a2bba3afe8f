/*
 * Sorts frame durations into logarithmic buckets and turns them into a printed table of
 * percentiles. Samples enter through Add, which updates the bucket, the extremes and the count
 * together. Percentile later walks the buckets from the shortest time up until enough samples are
 * passed. Report reads the four phase histograms without changing them, so it can be called at any
 * point.
 */
#include "platform/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

int FrameTimeHistogram::BucketOf(double seconds) {
    // Written as a negation so that NaN also lands in bucket 0 and never reaches the logarithm.
    // Above that, 1.015 microseconds gives log(1.015) / log(1.01), about 1.5, so bucket 2.
    if (!(seconds > kSmallest))
        return 0;
    const int b = static_cast<int>(std::ceil(std::log(seconds / kSmallest) / std::log(kStep)));
    return std::clamp(b, 0, kBuckets - 1);
}

void FrameTimeHistogram::Add(double seconds) {
    if (!(seconds >= 0))
        seconds = 0;  // a clock going backwards must not poison the figures
    ++buckets_[static_cast<size_t>(BucketOf(seconds))];
    // min_ starts at 0, which no sample could undercut, so the first one must replace it; hence
    // count_ goes up only afterwards.
    if (count_ == 0 || seconds < min_)
        min_ = seconds;
    max_ = std::max(max_, seconds);
    ++count_;
}

double FrameTimeHistogram::Percentile(double p) const {
    if (count_ == 0)
        return 0;
    p = std::clamp(p, 0.0, 100.0);
    // With 5 samples, p = 50 gives ceil(2.5), the 3rd shortest; p = 0 gives 0, raised to the 1st.
    const auto rank = std::max<uint64_t>(
        1, static_cast<uint64_t>(std::ceil(p / 100.0 * static_cast<double>(count_))));
    if (rank >= count_)
        return max_;
    uint64_t seen = 0;
    for (int b = 0; b < kBuckets; ++b) {
        seen += buckets_[static_cast<size_t>(b)];
        if (seen >= rank) {
            if (b == kBuckets - 1)
                return max_;  // the overflow bucket has no middle
            // The bucket holds (kSmallest * kStep^(b-1), kSmallest * kStep^b]; its geometric
            // middle is within half a step of every sample in it.
            const double mid = kSmallest * std::pow(kStep, b - 0.5);
            // Clamping keeps the estimate within what was recorded: if every sample is 16 ms, the
            // answer is exactly 16 ms.
            return std::clamp(mid, min_, max_);
        }
    }
    return max_;
}

std::string FrameStats::Report() const {
    // Indexed by phase number, so the order must match the Phase enum.
    static constexpr const char* kNames[kPhases] = {"update", "draw", "present", "frame"};
    std::string out;
    char line[160];
    std::snprintf(line, sizeof line, "frames: %llu simulated, %llu pictures\n",
                  static_cast<unsigned long long>(Of(Phase::Update).Count()),
                  static_cast<unsigned long long>(Of(Phase::Frame).Count()));
    out += line;
    // Negative means that no start-up time was set, and the line is left out.
    if (startUp_ >= 0) {
        std::snprintf(line, sizeof line, "start-up: %.1f ms to the first picture\n",
                      startUp_ * 1e3);
        out += line;
    }
    std::snprintf(line, sizeof line, "%-8s %9s %9s %9s %9s\n", "ms", "p50", "p90", "p99", "max");
    out += line;
    for (int i = 0; i < kPhases; ++i) {
        const FrameTimeHistogram& h = phases_[static_cast<size_t>(i)];
        std::snprintf(line, sizeof line, "%-8s %9.3f %9.3f %9.3f %9.3f\n", kNames[i],
                      h.Percentile(50) * 1e3, h.Percentile(90) * 1e3, h.Percentile(99) * 1e3,
                      h.Max() * 1e3);
        out += line;
    }
    return out;
}

}  // namespace engine
