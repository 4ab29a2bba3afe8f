// Simulated frames per second of a headless scene with 1,000 running tweens: a mix of moves,
// position shakes and scale punches, each restarted from its completion callback as it ends,
// so the manager keeps making and retiring tweens as the game does. Also counts heap
// allocations per frame once the scene has warmed up (the tween phase should make none).
//
//   ./build/motion_bench --benchmark_counters_tabular=true

#include <string>
#include <vector>

#include "bench_kit.h"
#include "platform/headless.h"
#include "platform/tween.h"

namespace {

using engine::SceneObject;
using engine::Tween;
using engine::TweenManager;
using engine::Vec3;

constexpr int kTweens = 1000;
constexpr int kWarmUpFrames = 1800;

struct Field {
    TweenManager* tweens = nullptr;
    std::vector<SceneObject*> objects;
    std::vector<int> laps;

    // Kind by index: a third each of moves, shakes and punches; durations differ so that the
    // ends spread over the frames.
    void Restart(int i) {
        SceneObject& o = *objects[static_cast<size_t>(i)];
        const int lap = ++laps[static_cast<size_t>(i)];
        const float duration = 0.3f + 0.05f * static_cast<float>((i * 7 + lap) % 12);
        Tween t = [&] {
            switch (i % 3) {
                case 0: {
                    const float x = static_cast<float>((i * 37 + lap * 53) % 360) - 180;
                    const float y = static_cast<float>((i * 91 + lap * 17) % 640) - 320;
                    return Tween::Move(o, {x, y, 0}, duration);
                }
                case 1:
                    return Tween::ShakePosition(o, duration, 6.0f, 10, 90, false, true);
                default:
                    return Tween::PunchScale(o, {0.2f, 0.2f, 0}, duration, 10, 1);
            }
        }();
        // A capture of two words stays within std::function's own storage.
        t.OnComplete([this, i] { Restart(i); });
        tweens->Play(std::move(t));
    }
};

// Starts the scene and every tween; false, with the benchmark skipped, when the scene did not
// build.
bool StartTweens(benchmark::State& state, engine::HeadlessRunner& runner, Field& field) {
    if (!runner.GetEngine().StartWith("Bench")) {
        state.SkipWithError("scene did not build");
        return false;
    }
    for (int i = 0; i < kTweens; ++i)
        field.Restart(i);
    return true;
}

void BM_SceneFramesWith1000Tweens(benchmark::State& state) {
    engine::HeadlessRunner runner;
    Field field;
    runner.GetEngine().RegisterScene("Bench", [&field](engine::Scene& s) {
        field.tweens = &s.Tweens();
        for (int i = 0; i < kTweens; ++i) {
            SceneObject& o = s.CreateObject("o" + std::to_string(i));
            o.SetLocalPosition(
                {static_cast<float>(i % 40) * 9 - 180, static_cast<float>(i / 40) * 25 - 320, 0});
            field.objects.push_back(&o);
        }
        field.laps.assign(kTweens, 0);
    });
    if (!StartTweens(state, runner, field))
        return;
    // The pool of tween storage grows until it holds the most tweens ever alive at once plus
    // those ending in one frame; after some 20 s of restarts it no longer grows.
    runner.Step(kWarmUpFrames);

    const long long allocationsBefore = bench::gAllocations.load();
    long long frames = 0;
    for (auto _ : state) {
        runner.Step(1);
        ++frames;
    }
    const long long allocations = bench::gAllocations.load() - allocationsBefore;
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["tweens"] = static_cast<double>(field.tweens->Count());
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_SceneFramesWith1000Tweens)->Unit(benchmark::kMicrosecond);

// The tween phase alone, to separate it from the rest of the frame.
void BM_TweenPhaseWith1000Tweens(benchmark::State& state) {
    engine::HeadlessRunner runner;
    Field field;
    runner.GetEngine().RegisterScene("Bench", [&field](engine::Scene& s) {
        field.tweens = &s.Tweens();
        for (int i = 0; i < kTweens; ++i)
            field.objects.push_back(&s.CreateObject("o"));
        field.laps.assign(kTweens, 0);
    });
    if (!StartTweens(state, runner, field))
        return;
    for (int i = 0; i < kWarmUpFrames; ++i)
        field.tweens->Advance(engine::Engine::kFrameTime);
    const long long allocationsBefore = bench::gAllocations.load();
    long long phases = 0;
    for (auto _ : state) {
        field.tweens->Advance(engine::Engine::kFrameTime);
        ++phases;
    }
    const long long allocations = bench::gAllocations.load() - allocationsBefore;
    state.counters["tweens"] = static_cast<double>(field.tweens->Count());
    state.counters["allocs_per_frame"] =
        phases ? static_cast<double>(allocations) / static_cast<double>(phases) : 0.0;
}
BENCHMARK(BM_TweenPhaseWith1000Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
