// Save latency on the frame thread: how long a flush of the state record and of the room's map
// takes with synchronous=FULL on a real disk. The goal is a median under 5 ms per flush.
//
// Each flush is timed on its own; the median_ms, p99_ms and max_ms counters come from those
// per-flush times (the mean in the Time column hides the occasional WAL checkpoint).
// The store lives in a fresh directory under $HM_BENCH_DIR, or /var/tmp, which stays on disk
// where /tmp is often a RAM disk; a RAM disk shows up as "tmpfs" in the context lines.

#include <sys/vfs.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_kit.h"
#include "platform/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

constexpr int kIterations = 500;
constexpr long kTmpfsMagic = 0x01021994;

// A fresh store directory under bench::SaveRoot().
class BenchDir : public bench::SaveDir {
  public:
    BenchDir() : SaveDir("hm-store-bench") {}
};

// The state record's save: 13 named entries (5 integers, 8 amounts kept as text) and one owned
// count per catalogue row (7 rows here).
struct StateKeys {
    std::vector<std::string> ints = {"score", "level", "upgrade", "tutorial", "tutorialR"};
    std::vector<std::string> texts = {"accumuSe", "seeds",    "amethyst", "topaz",
                                      "emerald",  "sapphire", "ruby",     "diamond"};
    StateKeys() {
        for (int i = 0; i < 7; ++i)
            ints.push_back("furnitureNum" + std::to_string(i));
    }
};

std::vector<std::string> RoomKeys() {
    std::vector<std::string> keys;
    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < 20; ++c) {
            keys.push_back("furture" + std::to_string(r) + "," + std::to_string(c));
        }
    }
    return keys;
}

// Each flush timed on its own, as the iteration's time and as a sample for the percentiles.
class FlushTimes {
  public:
    template <typename Work>
    bool Time(benchmark::State& state, Work&& work) {
        const auto start = bench::Clock::now();
        const bool ok = work();
        const double took = bench::SecondsSince(start);
        state.SetIterationTime(took);
        times_.Add(took);
        return ok;
    }
    // median_ms, p99_ms and max_ms as counters of `state`.
    void Report(benchmark::State& state) const {
        if (times_.Count() == 0)
            return;
        state.counters["median_ms"] = times_.Percentile(50) * 1e3;
        state.counters["p99_ms"] = times_.Percentile(99) * 1e3;
        state.counters["max_ms"] = times_.Max() * 1e3;
    }

  private:
    bench::FrameTimes times_{kIterations};
};

std::unique_ptr<engine::SqliteStore> OpenFor(benchmark::State& state, const BenchDir& dir,
                                             engine::Log& log) {
    if (!dir.Ok()) {
        state.SkipWithError("cannot make a directory under the bench root");
        return nullptr;
    }
    auto store = engine::SqliteStore::Open(dir.Path(), log);
    if (!store->IsOnDisk()) {
        state.SkipWithError("the store did not open on disk");
        return nullptr;
    }
    return store;
}

// What the clock covers in each iteration: the flush alone, or the writes before it as well.
enum class Timed { Flush, WritesAndFlush };

// The loop of a flush benchmark: at each iteration `write(generation)`, with generation 1, 2,
// ..., sets the entries of that generation and the store is flushed; each flush is timed on its
// own. A failed flush ends the benchmark with an error.
template <typename Write>
void TimeFlushes(benchmark::State& state, engine::SqliteStore& store, Timed timed, Write&& write) {
    FlushTimes times;
    int generation = 0;
    for (auto _ : state) {
        ++generation;
        bool ok = false;
        if (timed == Timed::WritesAndFlush) {
            ok = times.Time(state, [&] {
                write(generation);
                return store.Flush();
            });
        } else {
            write(generation);
            ok = times.Time(state, [&] { return store.Flush(); });
        }
        if (!ok) {
            state.SkipWithError("flush failed");
            break;
        }
    }
    times.Report(state);
}

// Every entry of the state record changed, as after a round of mining.
void BM_FlushStateRecord(benchmark::State& state) {
    BenchDir dir;
    engine::Log log;
    auto store = OpenFor(state, dir, log);
    if (store == nullptr)
        return;
    const StateKeys keys;
    TimeFlushes(state, *store, Timed::Flush, [&](int generation) {
        for (const auto& key : keys.ints)
            store->SetInt(key, generation);
        for (const auto& key : keys.texts)
            store->SetString(key, std::to_string(generation) + ".5");
    });
}
BENCHMARK(BM_FlushStateRecord)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kIterations);

// All 400 cells of the room's map changed: the worst case of a room save.
void BM_FlushRoomMapAllChanged(benchmark::State& state) {
    BenchDir dir;
    engine::Log log;
    auto store = OpenFor(state, dir, log);
    if (store == nullptr)
        return;
    const std::vector<std::string> keys = RoomKeys();
    TimeFlushes(state, *store, Timed::Flush, [&](int generation) {
        for (const auto& key : keys)
            store->SetInt(key, generation);
    });
}
BENCHMARK(BM_FlushRoomMapAllChanged)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kIterations);

// What a placed piece costs: the room writes all 400 cells, one of which changed, and flushes.
// Timed with the writes, since skipping the unchanged cells is the point.
void BM_SaveRoomMapOneCellChanged(benchmark::State& state) {
    BenchDir dir;
    engine::Log log;
    auto store = OpenFor(state, dir, log);
    if (store == nullptr)
        return;
    const std::vector<std::string> keys = RoomKeys();
    for (const auto& key : keys)
        store->SetInt(key, 0);
    store->Flush();
    TimeFlushes(state, *store, Timed::WritesAndFlush, [&](int generation) {
        for (size_t i = 0; i < keys.size(); ++i) {
            store->SetInt(keys[i], i == 210 ? generation : 0);
        }
    });
}
BENCHMARK(BM_SaveRoomMapOneCellChanged)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kIterations);

// Start-up: opening (quick_check included) and loading a full save.
void BM_OpenFullSave(benchmark::State& state) {
    BenchDir dir;
    {
        engine::Log log;
        auto store = OpenFor(state, dir, log);
        if (store == nullptr)
            return;
        const StateKeys stateKeys;
        for (const auto& key : RoomKeys())
            store->SetInt(key, 51);
        for (const auto& key : stateKeys.ints)
            store->SetInt(key, 3);
        for (const auto& key : stateKeys.texts)
            store->SetString(key, "1.23456789012346E+15");
        store->Flush();
    }
    FlushTimes times;
    for (auto _ : state) {
        engine::Log log;
        times.Time(state, [&] {
            auto store = engine::SqliteStore::Open(dir.Path(), log);
            return store->HasKey("level");
        });
    }
    times.Report(state);
}
BENCHMARK(BM_OpenFullSave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void AddDiskContext() {
    const fs::path root = bench::SaveRoot();
    struct statfs info {};
    std::string kind = "unknown";
    if (statfs(root.c_str(), &info) == 0) {
        kind =
            static_cast<long>(info.f_type) == kTmpfsMagic ? "tmpfs (RAM, figures too low)" : "disk";
    }
    benchmark::AddCustomContext("store_dir", root.string());
    benchmark::AddCustomContext("store_fs", kind);
}

}  // namespace

int main(int argc, char** argv) {
    AddDiskContext();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
