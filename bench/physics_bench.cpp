// Simulated frames per second of a busy physics scene, run headless: 500 falling bodies (thrown
// back to the top when they leave the view) and 50 triggers sweeping across them, each counting
// the contacts it hears of. A second benchmark counts heap allocations in the physics phase
// alone, which should be none once the scene has settled.

#include <cstdint>

#include "bench_kit.h"
#include "platform/headless.h"
#include "platform/physics.h"

namespace {

using namespace engine;

constexpr int kFallers = 500;
constexpr int kSweepers = 50;

class Faller : public Behaviour {
  public:
    void Start() override { body = Object().GetComponent<Rigidbody2D>(); }
    void Update() override {
        const Vec3 p = Object().Position();
        if (p.y < -340) {
            Object().SetPosition({p.x, p.y + 1000, 0});
            body->velocity = {0, 0};
        }
    }
    Rigidbody2D* body = nullptr;
};

class Sweeper : public Behaviour {
  public:
    void Update() override {
        Vec3 p = Object().Position();
        p.x += speed;
        if (p.x > 180 || p.x < -180)
            speed = -speed;
        Object().SetPosition(p);
    }
    void OnTriggerEnter2D(Collider2D&) override { ++*contacts; }
    float speed = 2;
    uint64_t* contacts = nullptr;
};

// solidFallers: the falling bodies push each other (Box2D's solver at work); otherwise they are
// triggers too, like the fragments a tap throws.
void BuildScene(Scene& s, bool solidFallers, uint64_t* contacts) {
    for (int i = 0; i < kFallers; ++i) {
        SceneObject& o = s.CreateObject("faller");
        const int column = i % 20, row = i / 20;
        o.SetLocalPosition({-171.0f + 18.0f * column, -300.0f + 40.0f * row + 3.0f * column, 0});
        o.SetLocalRotation(static_cast<float>(i * 37 % 360));
        o.AddComponent<Rigidbody2D>();
        o.AddComponent<CircleCollider2D>(8.0f).isTrigger = !solidFallers;
        o.AddComponent<Faller>();
    }
    for (int i = 0; i < kSweepers; ++i) {
        SceneObject& o = s.CreateObject("sweeper");
        o.SetLocalPosition({-170.0f + 7.0f * i, -300.0f + 12.5f * i, 0});
        o.AddComponent<BoxCollider2D>(Vec2{30, 30}).isTrigger = true;
        auto& sweeper = o.AddComponent<Sweeper>();
        sweeper.speed = i % 2 ? 2.0f : -3.0f;
        sweeper.contacts = contacts;
    }
}

// The scene started in `runner` and run past the first frames' growth of every buffer.
void StartSettled(HeadlessRunner& runner, bool solidFallers, uint64_t* contacts) {
    runner.GetEngine().RegisterScene(
        "Bench", [solidFallers, contacts](Scene& s) { BuildScene(s, solidFallers, contacts); });
    runner.GetEngine().StartWith("Bench");
    runner.Step(120);
}

void BM_PhysicsSceneFrame(benchmark::State& state) {
    const bool solid = state.range(0) != 0;
    uint64_t contacts = 0;
    HeadlessRunner runner;
    StartSettled(runner, solid, &contacts);
    contacts = 0;
    for (auto _ : state)
        runner.Step(1);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["contacts/frame"] =
        static_cast<double>(contacts) / static_cast<double>(state.iterations());
    state.SetLabel(solid ? "solid fallers" : "trigger fallers");
}
BENCHMARK(BM_PhysicsSceneFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The physics phase on its own (Step, then contacts), with the allocations it makes.
void BM_PhysicsPhaseOnly(benchmark::State& state) {
    const bool solid = state.range(0) != 0;
    uint64_t contacts = 0;
    HeadlessRunner runner;
    StartSettled(runner, solid, &contacts);
    Scene& scene = runner.CurrentScene();
    long long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.RunUpdates();
        const long long before = bench::gAllocations.load(std::memory_order_relaxed);
        state.ResumeTiming();
        scene.RunPhysics(Engine::kFrameTime);
        allocations += bench::gAllocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["bodies"] = static_cast<double>(scene.Physics().BodyCount());
    state.SetLabel(solid ? "solid fallers" : "trigger fallers");
}
BENCHMARK(BM_PhysicsPhaseOnly)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
