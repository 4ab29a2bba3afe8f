#pragma once
// The random source. Integer ranges include lo and exclude hi (an empty range gives lo); float
// ranges include both ends. SeededRandom is deterministic for a seed; ScriptedRandom hands out
// queued values first, so a test can script the draws of a round in the order the game makes
// them.

#include <cstddef>
#include <cstdint>
#include <deque>

namespace engine {

class Random {
  public:
    virtual ~Random() = default;
    // A whole number in [lo, hi); lo when hi <= lo.
    virtual int RangeInt(int lo, int hi) = 0;
    // A number in [lo, hi], both ends reachable.
    virtual float RangeFloat(float lo, float hi) = 0;
};

class SeededRandom : public Random {
  public:
    explicit SeededRandom(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    int RangeInt(int lo, int hi) override;
    float RangeFloat(float lo, float hi) override;
    uint32_t Next();

  private:
    uint32_t s_[4];
};

class ScriptedRandom : public Random {
  public:
    explicit ScriptedRandom(uint64_t fallbackSeed = 1) : fallback_(fallbackSeed) {}
    // Queued values are returned in order; an int is for RangeInt, a float for RangeFloat.
    // Asking for the other kind, or getting a value outside the asked range, is a test error
    // (assertion). With the queue empty, draws come from a seeded source.
    ScriptedRandom& QueueInt(int v);
    ScriptedRandom& QueueFloat(float v);
    size_t Pending() const { return queue_.size(); }
    void Clear() { queue_.clear(); }
    // Every draw so far, queued or not: what a test counts to see that something draws nothing.
    uint64_t Draws() const { return draws_; }

    int RangeInt(int lo, int hi) override;
    float RangeFloat(float lo, float hi) override;

  private:
    struct Value {
        bool isInt;
        int i;
        float f;
    };
    std::deque<Value> queue_;
    SeededRandom fallback_;
    uint64_t draws_ = 0;
};

}  // namespace engine
