#include "platform/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <vector>

namespace {

using engine::ScriptedRandom;
using engine::SeededRandom;

TEST(SeededRandomInt, IncludesLoAndNeverReachesHi) {
    struct Range {
        int lo, hi;
    };
    const std::vector<Range> ranges = {{0, 2}, {0, 1}, {-6, -2}, {-3, 3}, {5, 12}, {99, 100}};
    SeededRandom random(12345);
    for (const auto& r : ranges) {
        SCOPED_TRACE(testing::Message() << "[" << r.lo << ", " << r.hi << ")");
        std::map<int, int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = random.RangeInt(r.lo, r.hi);
            ASSERT_GE(v, r.lo);
            ASSERT_LT(v, r.hi);
            ++seen[v];
        }
        // Every value of a small range turns up, the first and the last included.
        EXPECT_EQ(static_cast<int>(seen.size()), r.hi - r.lo);
        EXPECT_EQ(seen.begin()->first, r.lo);
        EXPECT_EQ(seen.rbegin()->first, r.hi - 1);
    }
}

TEST(SeededRandomInt, EmptyOrInvertedRangeGivesLo) {
    SeededRandom random(3);
    EXPECT_EQ(random.RangeInt(3, 3), 3);
    EXPECT_EQ(random.RangeInt(5, 1), 5);
    EXPECT_EQ(random.RangeInt(-2, -6), -2);
    EXPECT_EQ(random.RangeInt(INT_MAX, INT_MIN), INT_MAX);
}

TEST(SeededRandomInt, WholeIntRangeStaysInRange) {
    // The span of [INT_MIN, INT_MAX) does not fit an int: the draw must still land inside.
    SeededRandom random(99);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        const int v = random.RangeInt(INT_MIN, INT_MAX);
        ASSERT_NE(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(random.RangeInt(INT_MIN, INT_MIN + 1), INT_MIN);
    }
}

TEST(SeededRandomInt, DrawsAreEvenlySpread) {
    // A die roll of 60000 draws: each face within 5% of its share. A mapping that favoured
    // some faces (say, by taking low bits badly) shows up here.
    SeededRandom random(2024);
    int counts[6] = {};
    for (int i = 0; i < 60000; ++i)
        ++counts[random.RangeInt(0, 6)];
    for (const int c : counts) {
        EXPECT_NEAR(c, 10000, 500);
    }
}

TEST(SeededRandomFloat, StaysWithinBothEnds) {
    struct Range {
        float lo, hi;
    };
    const std::vector<Range> ranges = {
        {0.0f, 1.0f}, {-3.5f, 7.25f}, {-180.0f, 180.0f}, {0.1f, 0.2f}, {1e-6f, 2e-6f}};
    SeededRandom random(77);
    for (const auto& r : ranges) {
        SCOPED_TRACE(testing::Message() << "[" << r.lo << ", " << r.hi << "]");
        float low = r.hi, high = r.lo;
        for (int i = 0; i < 20000; ++i) {
            const float v = random.RangeFloat(r.lo, r.hi);
            ASSERT_GE(v, r.lo);
            ASSERT_LE(v, r.hi);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        // The draws cover the range, not a corner of it.
        const float span = r.hi - r.lo;
        EXPECT_LT(low - r.lo, span * 0.001f);
        EXPECT_LT(r.hi - high, span * 0.001f);
    }
    EXPECT_EQ(random.RangeFloat(5.0f, 5.0f), 5.0f);
}

TEST(SeededRandomFloat, BothEndsTurnUpWhereFloatsAreCoarse) {
    // Floats are 2 apart at 2^24, so this range holds three values and each end takes about a
    // quarter of the draws.
    SeededRandom random(5);
    const float lo = 16777216.0f, hi = 16777220.0f;
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 200 && !(sawLo && sawHi); ++i) {
        const float v = random.RangeFloat(lo, hi);
        ASSERT_TRUE(v == lo || v == 16777218.0f || v == hi) << v;
        sawLo |= v == lo;
        sawHi |= v == hi;
    }
    EXPECT_TRUE(sawLo);
    EXPECT_TRUE(sawHi);
}

// The seed whose first raw draw is `wanted`: undoes the output scrambler of the generator and
// the seed mixer that SeededRandom::Seed runs. It mirrors random.cpp, so it is checked against
// Next() before use; if the seeding changes, this derivation has to change with it.
uint32_t InverseOdd32(uint32_t a) {
    uint32_t x = a;  // Newton's iteration for the inverse of an odd number modulo 2^32
    for (int i = 0; i < 5; ++i)
        x *= 2 - a * x;
    return x;
}
uint64_t InverseOdd64(uint64_t a) {
    uint64_t x = a;
    for (int i = 0; i < 6; ++i)
        x *= 2 - a * x;
    return x;
}
uint64_t UndoXorShift(uint64_t y, int shift) {
    uint64_t x = y;
    for (int i = 0; i < 64 / shift + 1; ++i)
        x = y ^ (x >> shift);
    return x;
}
uint64_t SeedForFirstDraw(uint32_t wanted) {
    const uint32_t rotated = wanted * InverseOdd32(9);
    const uint32_t s1 = ((rotated >> 7) | (rotated << 25)) * InverseOdd32(5);
    uint64_t z = static_cast<uint64_t>(s1) << 32;
    z = UndoXorShift(z, 31) * InverseOdd64(0x94D049BB133111EBull);
    z = UndoXorShift(z, 27) * InverseOdd64(0xBF58476D1CE4E5B9ull);
    z = UndoXorShift(z, 30);
    return z - 0x9E3779B97F4A7C15ull;
}

TEST(SeededRandomFloat, ExtremeDrawsLandExactlyOnTheEnds) {
    const uint64_t lowSeed = SeedForFirstDraw(0);
    const uint64_t highSeed = SeedForFirstDraw(0xFFFFFFFFu);
    ASSERT_EQ(SeededRandom(lowSeed).Next(), 0u) << "seed derivation out of step with Seed()";
    ASSERT_EQ(SeededRandom(highSeed).Next(), 0xFFFFFFFFu)
        << "seed derivation out of step with Seed()";

    struct Range {
        float lo, hi;
    };
    const std::vector<Range> ranges = {
        {0.0f, 1.0f}, {-3.5f, 7.25f}, {0.1f, 0.3f}, {-180.0f, 180.0f}, {-2.0f, -1.0f}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(testing::Message() << "[" << r.lo << ", " << r.hi << "]");
        EXPECT_EQ(SeededRandom(lowSeed).RangeFloat(r.lo, r.hi), r.lo);
        EXPECT_EQ(SeededRandom(highSeed).RangeFloat(r.lo, r.hi), r.hi);
    }
    // The same extremes give the ends of an integer range, hi - 1 being the top.
    EXPECT_EQ(SeededRandom(lowSeed).RangeInt(-6, -2), -6);
    EXPECT_EQ(SeededRandom(highSeed).RangeInt(-6, -2), -3);
}

TEST(SeededRandom, SameSeedSameDraws) {
    SeededRandom a(42), b(42), other(43);
    std::vector<float> first;
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        const int ia = a.RangeInt(0, 1000);
        ASSERT_EQ(ia, b.RangeInt(0, 1000));
        const float fa = a.RangeFloat(-1.0f, 1.0f);
        ASSERT_EQ(fa, b.RangeFloat(-1.0f, 1.0f));
        first.push_back(fa);
        differs |= other.RangeInt(0, 1000) != ia;
        other.RangeFloat(-1.0f, 1.0f);
    }
    EXPECT_TRUE(differs);
    // Seeding again starts the same sequence over.
    a.Seed(42);
    for (int i = 0; i < 200; ++i) {
        a.RangeInt(0, 1000);
        ASSERT_EQ(a.RangeFloat(-1.0f, 1.0f), first[static_cast<size_t>(i)]);
    }
}

TEST(ScriptedRandom, HandsOutQueuedValuesThenFallsBackToTheSeed) {
    ScriptedRandom scripted(9);
    scripted.QueueInt(1).QueueFloat(0.25f).QueueInt(-4).QueueInt(7);
    EXPECT_EQ(scripted.Pending(), 4u);
    EXPECT_EQ(scripted.RangeInt(0, 2), 1);
    EXPECT_EQ(scripted.RangeFloat(0.0f, 1.0f), 0.25f);
    EXPECT_EQ(scripted.RangeInt(-6, -2), -4);
    EXPECT_EQ(scripted.RangeInt(7, 7), 7);  // an empty range accepts its lo
    EXPECT_EQ(scripted.Pending(), 0u);

    // The queued draws took nothing from the fallback: it starts where a fresh seed does.
    SeededRandom reference(9);
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(scripted.RangeInt(0, 100), reference.RangeInt(0, 100));
        ASSERT_EQ(scripted.RangeFloat(-5.0f, 5.0f), reference.RangeFloat(-5.0f, 5.0f));
    }

    scripted.QueueInt(3).QueueInt(4);
    scripted.Clear();
    EXPECT_EQ(scripted.Pending(), 0u);
    EXPECT_EQ(scripted.RangeInt(0, 1000), reference.RangeInt(0, 1000));
}

TEST(ScriptedRandomDeathTest, ScriptThatDoesNotFitTheDrawIsCaught) {
    EXPECT_DEATH(ScriptedRandom().QueueFloat(0.5f).RangeInt(0, 2), "float was queued");
    EXPECT_DEATH(ScriptedRandom().QueueInt(1).RangeFloat(0.0f, 1.0f), "int was queued");
    EXPECT_DEATH(ScriptedRandom().QueueInt(2).RangeInt(0, 2), "outside the range");
    EXPECT_DEATH(ScriptedRandom().QueueFloat(1.5f).RangeFloat(0.0f, 1.0f), "outside");
}

}  // namespace
