#pragma once
// What the benchmarks share: a per-frame clock whose samples give the median and the 99th
// percentile (Google Benchmark reports means, and a mean hides the frame that stutters), a
// heap-allocation counter, and a save directory on a real disk.
//
// Each benchmark program includes this header from its one source file, so the counting
// replacements of operator new below exist once per program.

#if defined(__GNUC__) && !defined(__clang__)
// g++ sees the replacement operator new inlined next to its free() and takes them for a
// mismatched pair; they are the matched pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

namespace bench {

inline std::atomic<long long> gAllocations{0};

}  // namespace bench

void* operator new(std::size_t size) {
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace bench {

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor time of the whole process so far, every thread, user and system, in seconds: a
// phone's battery, where wall time is the player's wait.
inline double ProcessSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Per-frame times of one benchmark run. Reserve enough up front: a push that grows the vector
// would be an allocation inside the measured loop of the next frame.
class FrameTimes {
  public:
    explicit FrameTimes(size_t expected = 1 << 16) { seconds_.reserve(expected); }
    void Add(double seconds) { seconds_.push_back(seconds); }
    size_t Count() const { return seconds_.size(); }
    const std::vector<double>& Samples() const { return seconds_; }

    // Nearest-rank percentile, p in [0, 100]; 0 without samples.
    double Percentile(double p) const {
        if (seconds_.empty())
            return 0;
        std::vector<double> sorted = seconds_;
        std::sort(sorted.begin(), sorted.end());
        const double rank = std::clamp(p / 100.0, 0.0, 1.0) * static_cast<double>(sorted.size());
        const size_t i = rank < 1 ? 0 : static_cast<size_t>(std::ceil(rank)) - 1;
        return sorted[std::min(i, sorted.size() - 1)];
    }
    double Max() const {
        return seconds_.empty() ? 0 : *std::max_element(seconds_.begin(), seconds_.end());
    }

    // median_us, p99_us and max_us as counters of `state`.
    void Report(benchmark::State& state) const {
        state.counters["median_us"] = Percentile(50) * 1e6;
        state.counters["p99_us"] = Percentile(99) * 1e6;
        state.counters["max_us"] = Max() * 1e6;
        state.counters["frames"] = static_cast<double>(Count());
    }

  private:
    std::vector<double> seconds_;
};

// Where the benchmarks' save directories go: $HM_BENCH_DIR, or /var/tmp, which stays on disk
// where /tmp is often a RAM disk: a flush with synchronous=FULL on a RAM disk would flatter
// every figure that includes a save.
inline std::filesystem::path SaveRoot() {
    const char* chosen = std::getenv("HM_BENCH_DIR");
    return chosen && *chosen ? std::filesystem::path(chosen) : std::filesystem::path("/var/tmp");
}

// A fresh directory for a save file under SaveRoot(), named `stem` and a random suffix, removed
// at the end.
class SaveDir {
  public:
    explicit SaveDir(const char* stem = "hm-bench") {
        std::string pattern = (SaveRoot() / (std::string(stem) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~SaveDir() {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    SaveDir(const SaveDir&) = delete;
    SaveDir& operator=(const SaveDir&) = delete;
    bool Ok() const { return !path_.empty(); }
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Resident set size of this process now and at its peak, in MiB, from /proc/self/status.
struct Memory {
    double residentMiB = 0;
    double peakMiB = 0;
};
inline Memory ReadMemory() {
    Memory m;
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        double kib = 0;
        if (key == "VmRSS:" && status >> kib)
            m.residentMiB = kib / 1024;
        else if (key == "VmHWM:" && status >> kib)
            m.peakMiB = kib / 1024;
        status.ignore(1 << 12, '\n');
    }
    return m;
}

}  // namespace bench
