// Frame-time percentiles: nearest-rank within the histogram's 1 % resolution, an exact maximum,
// and a report that names every phase.

#include "platform/frame_stats.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FrameTimeHistogramTest, PercentilesAreNearestRankWithinOnePercent) {
    FrameTimeHistogram h;
    EXPECT_EQ(h.Percentile(50), 0) << "no samples";
    // 1 ms .. 100 ms, one each: the p-th percentile is p ms.
    for (int ms = 100; ms >= 1; --ms)
        h.Add(ms / 1000.0);
    EXPECT_EQ(h.Count(), 100u);
    struct Case {
        double p;
        double expected;
    };
    for (const Case c : {Case{50, 0.050}, Case{90, 0.090}, Case{99, 0.099}, Case{100, 0.100},
                         Case{0, 0.001}, Case{1, 0.001}}) {
        EXPECT_NEAR(h.Percentile(c.p), c.expected, c.expected * 0.01) << "p" << c.p;
    }
    EXPECT_DOUBLE_EQ(h.Max(), 0.100);
    EXPECT_DOUBLE_EQ(h.Min(), 0.001);
}

TEST(FrameTimeHistogramTest, OutlyingSamplesStayCountedAndBounded) {
    FrameTimeHistogram h;
    h.Add(-1);  // a clock that went backwards counts as zero
    h.Add(0);
    h.Add(1e-9);  // below the smallest bucket
    h.Add(3600);  // an hour-long stall: past the largest bucket, still the exact max
    EXPECT_EQ(h.Count(), 4u);
    EXPECT_DOUBLE_EQ(h.Max(), 3600);
    EXPECT_LE(h.Percentile(50), FrameTimeHistogram::kSmallest);
    EXPECT_DOUBLE_EQ(h.Percentile(100), 3600) << "the top percentile is clamped to the max";
}

TEST(FrameStatsTest, ReportListsFramesStartUpAndEveryPhase) {
    FrameStats stats;
    for (int i = 0; i < 10; ++i) {
        stats.Add(FrameStats::Phase::Update, 0.001);
        stats.Add(FrameStats::Phase::Update, 0.001);
        stats.Add(FrameStats::Phase::Frame, 0.016);
    }
    stats.SetStartUp(0.0915);
    const std::string report = stats.Report();
    EXPECT_NE(report.find("frames: 20 simulated, 10 pictures"), std::string::npos) << report;
    EXPECT_NE(report.find("start-up: 91.5 ms"), std::string::npos) << report;
    for (const char* phase : {"update", "draw", "present", "frame", "p50", "p90", "p99", "max"}) {
        EXPECT_NE(report.find(phase), std::string::npos) << phase << " missing:\n" << report;
    }
}

}  // namespace
}  // namespace engine
