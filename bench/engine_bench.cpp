// Simulated frames per second of a headless scene with 1,000 objects, each with a behaviour
// whose per-frame step moves it and a timed sequence that keeps waiting and turning it, as the
// game's pieces do. The goal is 20,000 frames a second or more on one core. Also counts heap
// allocations per frame once the scene has settled; the frame loop itself should make none.
//
//   ./build/engine_bench --benchmark_counters_tabular=true

#include <string>

#include "bench_kit.h"
#include "platform/headless.h"
#include "platform/scene.h"

namespace {

using engine::Behaviour;
using engine::SceneObject;
using engine::Vec3;

constexpr int kObjects = 1000;
constexpr int kWarmUpFrames = 600;

class Drifter : public Behaviour {
  public:
    int index = 0;
    float dx = 0.5f;
    int turns = 0;

    void Start() override { StartSequence("Turn", Turn()); }
    void Update() override {
        Vec3 p = Object().LocalPosition();
        p.x += dx;
        if (p.x > 180 || p.x < -180)
            dx = -dx;
        Object().SetLocalPosition(p);
    }

    // Waits of a tenth of a second to a second, spread over the objects so that some
    // sequence wakes in most frames.
    engine::Task Turn() {
        const double wait = 0.1 + 0.1 * (index % 10);
        for (;;) {
            co_await engine::Wait(wait);
            Object().Rotate(15);
            ++turns;
        }
    }
};

void BuildField(engine::Scene& s) {
    for (int i = 0; i < kObjects; ++i) {
        SceneObject& o = s.CreateObject("Drifter" + std::to_string(i));
        o.SetLocalPosition(
            {static_cast<float>(i % 40) * 9 - 180, static_cast<float>(i / 40) * 25 - 320, 0});
        auto& d = o.AddComponent<Drifter>();
        d.index = i;
        d.dx = 0.25f + 0.05f * static_cast<float>(i % 7);
    }
}

void BM_FramesWith1000Behaviours(benchmark::State& state) {
    engine::HeadlessRunner runner;
    runner.GetEngine().RegisterScene("Field", BuildField);
    if (!runner.GetEngine().StartWith("Field")) {
        state.SkipWithError("scene did not build");
        return;
    }
    runner.Step(kWarmUpFrames);
    bench::FrameTimes times(1 << 20);
    const long long allocationsBefore = bench::gAllocations.load();
    long long frames = 0;
    for (auto _ : state) {
        const auto start = bench::Clock::now();
        runner.Step(1);
        times.Add(bench::SecondsSince(start));
        ++frames;
    }
    const long long allocations = bench::gAllocations.load() - allocationsBefore;
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["sequences"] = static_cast<double>(runner.CurrentScene().Sequences().Count());
    times.Report(state);
}
BENCHMARK(BM_FramesWith1000Behaviours)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
