// From exec to the first frame: the game started as a player starts it, a fresh process each
// run on a save that already exists (a returning player), timed from just before exec until
// the first frame is done, as the game tells through its automation protocol (the reply to
// "step 1" comes once the frame is simulated and, with a window, its picture presented). The
// shared libraries the dynamic loader maps before main are thus counted, which the game's own
// --stats cannot see. Beside the wall time: the processor time of the whole child process,
// exec to exit. Goals: headless 15 ms, a 450 x 800 window 0.12 s (run on a display; skipped
// without one).
//
//   ./build/bench/startup_bench

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 25;
#if defined(HM_GAME)
constexpr const char* kGame = HM_GAME;
#else
constexpr const char* kGame = "";
#endif

struct Run {
    double firstFrame = 0;  // seconds from exec
    double processor = 0;   // seconds of processor time, exec to exit
    bool ok = false;
};

// Starts the game with `args`, asks for one frame, quits it. Times what the game cannot.
Run StartOnce(const std::vector<std::string>& args) {
    Run run;
    int in[2], out[2];
    if (pipe(in) != 0)
        return run;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The command is written before the game starts: it waits in the pipe, so the reply marks
    // the first frame and nothing of this side's scheduling.
    const char kStep[] = "step 1\n";
    (void)!write(in[1], kStep, sizeof kStep - 1);
    const auto start = Clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    if (spawned == 0) {
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n') {
        }
        run.firstFrame = std::chrono::duration<double>(Clock::now() - start).count();
        run.ok = c == '\n';
        const char kQuit[] = "quit\n";
        (void)!write(in[1], kQuit, sizeof kQuit - 1);
        close(in[1]);
        while (read(out[0], &c, 1) == 1) {
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        auto seconds = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6;
        };
        run.processor = seconds(usage.ru_utime) + seconds(usage.ru_stime);
        run.ok = run.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    } else {
        close(in[1]);
    }
    close(out[0]);
    return run;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void Starts(benchmark::State& state, bool window) {
#if !defined(HM_GAME)
    state.SkipWithError("built without the game");
    return;
#endif
    if (window && !std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: the window start is measured on a display");
        return;
    }
    const fs::path dir =
        fs::temp_directory_path() / ("hm-startup-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::vector<std::string> args = {kGame, "--automation", "--seed",
                                     "1",   "--data-dir",   dir.string()};
    if (window) {
        args.insert(args.end(), {"--mute", "--window", "450x800"});
    } else {
        args.push_back("--headless");
    }
    StartOnce(args);  // makes the save: every measured run finds one
    std::vector<double> firstFrames, processor;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i) {
            const Run run = StartOnce(args);
            if (!run.ok) {
                state.SkipWithError("the game did not start and quit cleanly");
                break;
            }
            firstFrames.push_back(run.firstFrame);
            processor.push_back(run.processor);
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (firstFrames.empty())
        return;
    std::vector<double> sorted = firstFrames;
    std::sort(sorted.begin(), sorted.end());
    state.counters["runs"] = static_cast<double>(sorted.size());
    state.counters["first_frame_median_ms"] = Median(firstFrames) * 1e3;
    state.counters["first_frame_fastest_ms"] = sorted.front() * 1e3;
    state.counters["first_frame_p90_ms"] = sorted[sorted.size() * 9 / 10] * 1e3;
    state.counters["processor_median_ms"] = Median(processor) * 1e3;
}

void BM_HeadlessExecToFirstFrame(benchmark::State& state) {
    Starts(state, false);
}
BENCHMARK(BM_HeadlessExecToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WindowExecToFirstPicture(benchmark::State& state) {
    Starts(state, true);
}
BENCHMARK(BM_WindowExecToFirstPicture)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
