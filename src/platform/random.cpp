/*
 * Provides a seeded generator and a scripted one that replays queued values. Seed spreads 64 bits
 * over the four state words, Next advances them, and the range methods shape its raw 32 bits.
 * ScriptedRandom takes values from one queue shared by ints and floats, so the order of draws
 * matters, and turns to its fallback when the queue is empty.
 */
#include "platform/random.h"

#include <cassert>
#include <cstdint>

namespace engine {
namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

}  // namespace

// SplitMix advances x, so a and b come from different states. Its mixing is one-to-one, so they
// cannot both be 0, and the all-zero state, which Next could never leave, is ruled out.
void SeededRandom::Seed(uint64_t seed) {
    uint64_t x = seed;
    const uint64_t a = SplitMix(x), b = SplitMix(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
}

// xoshiro128**
uint32_t SeededRandom::Next() {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    // Saved now because s_[1] changes before t is used.
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int SeededRandom::RangeInt(int lo, int hi) {
    if (hi <= lo)
        return lo;
    // Taken in 64 bits, since hi - lo can overflow an int. For 10 to 16 the span is 6: a raw draw
    // of 2^31 gives 3, hence 13, and the largest gives 5, hence 15.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Multiply-shift keeps the draw unbiased enough for a game and never reaches hi.
    const uint64_t r = (static_cast<uint64_t>(Next()) * span) >> 32;
    return static_cast<int>(lo + static_cast<int64_t>(r));
}

float SeededRandom::RangeFloat(float lo, float hi) {
    // Dividing by 2^32 - 1 makes both 0 and 1 reachable, so both ends of the range are; the
    // extreme draws return the ends themselves, which rounding could otherwise lose.
    const uint32_t raw = Next();
    if (raw == 0)
        return lo;
    if (raw == UINT32_MAX)
        return hi;
    const double u = static_cast<double>(raw) / 4294967295.0;
    const float v = static_cast<float>(lo + (static_cast<double>(hi) - lo) * u);
    // Rounding to float can step just past an end, hence the clamp. A reversed range is
    // interpolated downwards and returned unclamped.
    if (lo <= hi)
        return v < lo ? lo : (v > hi ? hi : v);
    return v;
}

ScriptedRandom& ScriptedRandom::QueueInt(int v) {
    queue_.push_back({true, v, 0});
    return *this;
}

ScriptedRandom& ScriptedRandom::QueueFloat(float v) {
    queue_.push_back({false, 0, v});
    return *this;
}

int ScriptedRandom::RangeInt(int lo, int hi) {
    ++draws_;
    if (queue_.empty())
        return fallback_.RangeInt(lo, hi);
    const Value v = queue_.front();
    queue_.pop_front();
    assert(v.isInt && "ScriptedRandom: RangeInt drawn where a float was queued");
    // An empty range accepts only lo, the value SeededRandom returns for it, but here it still
    // uses up a queued value.
    assert((hi <= lo ? v.i == lo : (v.i >= lo && v.i < hi)) &&
           "ScriptedRandom: queued int outside the range the game asked for");
    return v.i;
}

float ScriptedRandom::RangeFloat(float lo, float hi) {
    ++draws_;
    if (queue_.empty())
        return fallback_.RangeFloat(lo, hi);
    const Value v = queue_.front();
    queue_.pop_front();
    assert(!v.isInt && "ScriptedRandom: RangeFloat drawn where an int was queued");
    assert(((v.f >= lo && v.f <= hi) || (v.f >= hi && v.f <= lo)) &&
           "ScriptedRandom: queued float outside the asked range");
    return v.f;
}

}  // namespace engine
