// Whole frames of the real game in a real window: a scripted minute of play (the session of
// session_script.h) drawn through SDL's renderer by the desktop backend, at 450 x 800, each
// frame the simulation, the drawing and the present, paced at 60 Hz as the game paces itself,
// with the processor time of the whole process beside it. Run it on a display (the benchmark
// script starts a private Xvfb). Goals: every scene's frames within 4 ms at the 99th
// percentile; the busy mine at 60 Hz within 8 % of a core, a screen at rest within 1 %. A scene's
// figures are its pictures after the first of each visit: the frame that carries out a load
// (which shows the last picture still) and the new scene's first picture (whose sprites may be
// rasterised then) are a scene change, counted apart, and each scene's slowest first picture is
// reported beside its figures. The game's very first picture (the start-up screen's sprites
// rasterised) ends the start-up figure and is reported on its own.
//
// The soak benchmarks play the same session for ten simulated minutes as fast as the machine
// allows, in the window and headless, and read the resident set size each simulated minute:
// goals 110 MiB windowed and 30 MiB headless at the peak, and flat. Each figure wants a process
// of its own (the peak is the process's), so run one benchmark per process:
//
//   ./build/bench/frame_bench --benchmark_filter=WindowMinute --histogram=docs/frame_histogram.png
//   ./build/bench/frame_bench --benchmark_filter=WindowSoak
//   ./build/bench/frame_bench --benchmark_filter=HeadlessSoak
//
// The session has no sound (a virtual display has no audio device) and a seeded random source.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench_kit.h"
#include "platform/engine.h"
#include "platform/font_locator.h"
#include "platform/log.h"
#include "platform/number_text.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/sdl/desktop_app.h"
#include "platform/sdl/desktop_services.h"
#include "platform/settings.h"
#include "platform/sqlite_store.h"
#include "room/my_room.h"
#include "scenes/scenes.h"
#include "session_script.h"
#include "state/game_data.h"
#include "tutorial/room_tutorial.h"

namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 800;
constexpr int kFramesPerMinute = 3600;
constexpr double kFrameTime = 1.0 / 60.0;

std::string gHistogramFile;  // --histogram=FILE

// The game as main() puts it together, on a veteran's save, with or without a window.
class Game {
  public:
    bool Open(bool window, std::string& error, const char* scene = game::kFirstScene) {
        if (!dir_.Ok()) {
            error = "no directory for the save";
            return false;
        }
        store_ = engine::SqliteStore::Open(dir_.Path(), log_);
        SaveVeteran(*store_);
        engine::EngineServices services;
        services.log = &log_;
        services.random = &random_;
        services.store = store_.get();
        services.resources = &resources_;
        services.services = &desktop_;
        services.settings = &settings_;
        engine_ = std::make_unique<engine::Engine>(services);
        game::RegisterGameScenes(*engine_);
        if (!engine_->StartWith(scene)) {
            error = std::string("the scene ") + scene + " did not build";
            return false;
        }
        engine::DesktopConfig config;
        config.width = kWidth;
        config.height = kHeight;
        config.headless = !window;
        config.pictures = window;
        config.services = &desktop_;
        config.firstScene = engine_->CurrentScene();
        if (window) {
            const auto font = engine::FontLocator::Find(error);
            if (!font)
                return false;
            config.font = *font;
            font_ = *font;
        }
        app_ = engine::DesktopApp::Start(config, log_, error);
        if (!app_)
            return false;
        app_->UpdateView(*engine_);
        return true;
    }

    engine::Engine& GetEngine() { return *engine_; }
    engine::DesktopApp& App() { return *app_; }
    const std::filesystem::path& Font() const { return font_; }

  private:
    static void SaveVeteran(engine::KeyValueStore& s) {
        s.SetInt(game::GameData::Key_Tutorial, 22);
        s.SetInt(game::GameData::Key_TutorialRoom, game::RoomTutorial::Finished);
        s.SetInt(game::GameData::Key_Upgrade, 16);
        s.SetInt(game::GameData::Key_Level, 4);
        for (const char* key :
             {game::GameData::Key_Amethyst, game::GameData::Key_Topaz, game::GameData::Key_Emerald,
              game::GameData::Key_Sapphire, game::GameData::Key_Ruby, game::GameData::Key_Seeds}) {
            s.SetString(key, engine::numtext::FormatGeneral(1e12));
        }
        for (int i = 1; i < 16; ++i)
            s.SetInt("furnitureNum" + std::to_string(i), 1);
        // A furnished room: the back row and column and most of the floor, four cells free.
        int placed = 0;
        for (int x = game::MyRoom::FloorMin; x <= game::MyRoom::FloorMax; ++x) {
            for (int y = game::MyRoom::FloorMin; y <= game::MyRoom::FloorMax; ++y) {
                const bool free = x >= -4 && x <= -3 && y >= -4 && y <= -3;
                const int value = free ? 0 : (1 + placed % 15) * 10 + placed % 4;
                placed += free ? 0 : 1;
                s.SetInt(game::MyRoom::MapKey(-x, -y), value);
            }
        }
        s.Flush();
    }

    bench::SaveDir dir_;
    engine::Log log_{false};
    engine::Resources resources_{engine::Resources::DefaultRoots(), log_};
    engine::SeededRandom random_{7};
    engine::Settings settings_;
    engine::DesktopServices desktop_{resources_};
    std::unique_ptr<engine::SqliteStore> store_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::DesktopApp> app_;
    std::filesystem::path font_;
};

// The frame-time histogram as a PNG: 40 bins up to 2 ms (or up to the first of
// 5, 10, 20 or 50 ms that holds the 99th percentile with room to spare) and one bin for the
// rest, counts on a log scale so that the rare slow frames show, the median and the 99th
// percentile marked.
bool WriteHistogram(const std::vector<double>& seconds, double p50, double p99,
                    const std::filesystem::path& font, const std::string& file) {
    constexpr int kW = 900, kH = 460, kLeft = 80, kRight = 30, kTop = 60, kBottom = 70;
    constexpr int kBins = 41;  // 40 in the range, then the rest
    double range = 2e-3;
    for (double r : {2e-3, 5e-3, 10e-3, 20e-3, 50e-3}) {
        range = r;
        if (p99 * 1.25 <= r)
            break;
    }
    const double kBin = range / (kBins - 1);
    std::vector<int> counts(kBins, 0);
    for (double s : seconds)
        ++counts[static_cast<size_t>(std::min(kBins - 1, static_cast<int>(s / kBin)))];
    const int most = std::max(1, *std::max_element(counts.begin(), counts.end()));
    const double top = std::ceil(std::log10(most + 1.0));

    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    TTF_Font* small = TTF_OpenFont(font.c_str(), 14);
    TTF_Font* large = TTF_OpenFont(font.c_str(), 18);
    if (!picture || !small || !large) {
        if (picture)
            SDL_FreeSurface(picture);
        if (small)
            TTF_CloseFont(small);
        if (large)
            TTF_CloseFont(large);
        return false;
    }
    auto fill = [&](int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
        SDL_Rect rect{x, y, w, h};
        SDL_FillRect(picture, &rect, SDL_MapRGB(picture->format, r, g, b));
    };
    auto text = [&](TTF_Font* f, const std::string& s, int x, int y, bool centred) {
        SDL_Surface* t = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{60, 40, 20, 255});
        if (!t)
            return;
        SDL_Rect at{centred ? x - t->w / 2 : x, y, t->w, t->h};
        SDL_BlitSurface(t, nullptr, picture, &at);
        SDL_FreeSurface(t);
    };
    fill(0, 0, kW, kH, 255, 252, 245);
    const int plotW = kW - kLeft - kRight, plotH = kH - kTop - kBottom;
    const int baseY = kTop + plotH;
    // Log-scale grid lines at 1, 10, 100, ...
    for (int decade = 0; decade <= static_cast<int>(top); ++decade) {
        const int y =
            baseY - static_cast<int>(plotH * std::log10(std::pow(10.0, decade) + 1) / top);
        fill(kLeft, y, plotW, 1, 225, 215, 200);
        char label[16];
        std::snprintf(label, sizeof label, "%.0f", std::pow(10.0, decade));
        text(small, label, kLeft - 50, y - 8, false);
    }
    const double binW = static_cast<double>(plotW) / kBins;
    for (int b = 0; b < kBins; ++b) {
        if (counts[static_cast<size_t>(b)] == 0)
            continue;
        const int h =
            static_cast<int>(plotH * std::log10(counts[static_cast<size_t>(b)] + 1.0) / top);
        const int x = kLeft + static_cast<int>(b * binW);
        const bool over = b == kBins - 1;
        fill(x + 1, baseY - h, std::max(1, static_cast<int>(binW) - 2), h, over ? 230 : 120,
             over ? 120 : 170, over ? 110 : 220);
    }
    fill(kLeft, baseY, plotW, 2, 90, 58, 26);
    fill(kLeft, kTop, 2, plotH, 90, 58, 26);
    for (int tick = 0; tick <= 4; ++tick) {
        const double ms = range * 1e3 * tick / 4;
        const int x = kLeft + static_cast<int>(ms / (kBin * 1e3) * binW);
        fill(x, baseY, 1, 6, 90, 58, 26);
        char label[16];
        std::snprintf(label, sizeof label, "%g", ms);
        text(small, label, x, baseY + 8, true);
    }
    char over[16];
    std::snprintf(over, sizeof over, ">%g", range * 1e3);
    text(small, over, kLeft + static_cast<int>((kBins - 0.5) * binW), baseY + 12 + 14, true);
    auto mark = [&](double s, const char* name, Uint8 r, Uint8 g, Uint8 b) {
        const int x = kLeft + static_cast<int>(std::min(s / kBin, kBins - 0.5) * binW);
        fill(x, kTop, 2, plotH, r, g, b);
        char label[48];
        std::snprintf(label, sizeof label, "%s %.3f ms", name, s * 1e3);
        text(small, label, x + 6, kTop + (name[1] == '5' ? 4 : 22), false);
    };
    mark(p50, "p50", 60, 150, 80);
    mark(p99, "p99", 210, 90, 60);
    char title[160];
    std::snprintf(title, sizeof title,
                  "Whole frame (simulation + drawing + present), %zu frames of scripted play, "
                  "%d x %d window",
                  seconds.size(), kWidth, kHeight);
    text(large, title, kW / 2, 10, true);
    char axis[128];
    std::snprintf(axis, sizeof axis, "frame time (ms), %.3g ms bins; goal: every scene 4 ms p99",
                  kBin * 1e3);
    text(small, axis, kLeft + plotW / 2, baseY + 40, true);
    text(small, "frames (log)", 8, kTop - 22, false);
    const bool ok = IMG_SavePNG(picture, file.c_str()) == 0;
    TTF_CloseFont(small);
    TTF_CloseFont(large);
    SDL_FreeSurface(picture);
    return ok;
}

void BM_WindowMinute(benchmark::State& state) {
    Game game;
    std::string error;
    if (!game.Open(true, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Engine& engine = game.GetEngine();
    bench::FrameTimes whole, simulation, picture, changes;
    // Whole frames by the scene shown, the first picture of each visit left out.
    std::map<std::string, bench::FrameTimes> byScene;
    // The slowest first picture of each scene's visits, and how many visits.
    std::map<std::string, std::pair<double, int>> firstPictures;
    double gameFirstPicture = 0;
    double processorSeconds = 0;
    for (auto _ : state) {
        bench::SessionScript player(engine);
        const auto sessionStart = bench::Clock::now();
        const double processorStart = bench::ProcessSeconds();
        bool changed = false;
        double changeTime = 0;
        for (int f = 0; f < kFramesPerMinute; ++f) {
            player.BeforeFrame();
            const engine::Scene* before = engine.CurrentScene();
            const auto start = bench::Clock::now();
            engine.RunFrame();
            const double simulated = bench::SecondsSince(start);
            game.App().PresentOnce(engine);
            const double frame = bench::SecondsSince(start);
            whole.Add(frame);
            const engine::Scene* shown = engine.CurrentScene();
            const bool loading = shown != before;  // shows the last scene's picture still
            if (f == 0) {
                gameFirstPicture = frame;
            } else if (changed && shown) {
                auto& [slowest, visits] = firstPictures[shown->Name()];
                slowest = std::max(slowest, frame);
                ++visits;
            } else if (!loading && shown) {
                auto at = byScene.find(shown->Name());
                if (at == byScene.end())
                    at = byScene.emplace(shown->Name(), bench::FrameTimes(kFramesPerMinute)).first;
                at->second.Add(frame);
            }
            simulation.Add(simulated);
            picture.Add(frame - simulated);
            // A scene change is the frame that loads plus the first picture of the new scene.
            if (changed) {
                changes.Add(changeTime + frame);
                changed = false;
            }
            if (loading) {
                changed = true;
                changeTime = frame;
            }
            // Paced as the game paces a display without vsync: whole frames of 1/60 s.
            const auto due =
                sessionStart + std::chrono::duration_cast<bench::Clock::duration>(
                                   std::chrono::duration<double>((f + 1) * kFrameTime));
            std::this_thread::sleep_until(due);
        }
        processorSeconds = bench::ProcessSeconds() - processorStart;
        state.SetIterationTime(bench::SecondsSince(sessionStart));
        state.counters["laps"] = player.Laps();
        state.counters["cpu_percent"] = 100 * processorSeconds / bench::SecondsSince(sessionStart);
    }
    whole.Report(state);
    state.counters["sim_median_us"] = simulation.Percentile(50) * 1e6;
    state.counters["sim_p99_us"] = simulation.Percentile(99) * 1e6;
    state.counters["draw_present_median_us"] = picture.Percentile(50) * 1e6;
    state.counters["draw_present_p99_us"] = picture.Percentile(99) * 1e6;
    state.counters["scene_changes"] = static_cast<double>(changes.Count());
    state.counters["change_median_ms"] = changes.Percentile(50) * 1e3;
    state.counters["change_max_ms"] = changes.Max() * 1e3;
    state.counters["first_picture_ms"] = gameFirstPicture * 1e3;
    for (const auto& [name, times] : byScene) {
        state.counters["scene_" + name + "_frames"] = static_cast<double>(times.Count());
        state.counters["scene_" + name + "_median_us"] = times.Percentile(50) * 1e6;
        state.counters["scene_" + name + "_p99_us"] = times.Percentile(99) * 1e6;
    }
    for (const auto& [name, first] : firstPictures) {
        state.counters["first_" + name + "_max_ms"] = first.first * 1e3;
        state.counters["first_" + name + "_visits"] = first.second;
    }
    if (!gHistogramFile.empty() &&
        !WriteHistogram(whole.Samples(), whole.Percentile(50), whole.Percentile(99), game.Font(),
                        gHistogramFile)) {
        state.SkipWithError("could not write the histogram");
    }
}
BENCHMARK(BM_WindowMinute)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// One screen paced at 60 Hz in the window for `frames` frames, as the game paces a display
// without vsync (whole frames of 1/60 s, a picture drawn and presented only when it changed),
// with the processor time of the whole process (every thread) beside the wall time of each
// frame. `beforeFrame` queues each frame's input.
void PacedScreen(benchmark::State& state, const char* scene, int frames,
                 const std::function<void(engine::Engine&)>& beforeFrame) {
    Game game;
    std::string error;
    if (!game.Open(true, error, scene)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Engine& engine = game.GetEngine();
    // A second to settle: the first picture, the sprites made ahead and taken into the cache.
    const auto settleStart = bench::Clock::now();
    for (int f = 0; f < 60; ++f) {
        engine.RunFrame();
        game.App().PresentOnce(engine);
        std::this_thread::sleep_until(settleStart +
                                      std::chrono::duration_cast<bench::Clock::duration>(
                                          std::chrono::duration<double>((f + 1) * kFrameTime)));
    }
    bench::FrameTimes whole(static_cast<size_t>(frames));
    for (auto _ : state) {
        const auto start = bench::Clock::now();
        const double processorStart = bench::ProcessSeconds();
        const int64_t shownBefore = game.App().PicturesShown();
        for (int f = 0; f < frames; ++f) {
            beforeFrame(engine);
            const auto frameStart = bench::Clock::now();
            engine.RunFrame();
            game.App().PresentOnce(engine);
            whole.Add(bench::SecondsSince(frameStart));
            std::this_thread::sleep_until(start +
                                          std::chrono::duration_cast<bench::Clock::duration>(
                                              std::chrono::duration<double>((f + 1) * kFrameTime)));
        }
        const double wall = bench::SecondsSince(start);
        state.SetIterationTime(wall);
        state.counters["cpu_percent"] = 100 * (bench::ProcessSeconds() - processorStart) / wall;
        state.counters["pictures_shown"] =
            static_cast<double>(game.App().PicturesShown() - shownBefore);
    }
    whole.Report(state);
}

// A screen played by a session script, paced, for `frames` frames.
void PacedScript(benchmark::State& state, const char* scene, int frames,
                 bench::SessionScript (*start)(engine::Engine&)) {
    std::optional<bench::SessionScript> player;
    PacedScreen(state, scene, frames, [&](engine::Engine& engine) {
        if (!player)
            player.emplace(start(engine));
        player->BeforeFrame();
    });
}

// The mine tapped ten times a second (fragments fly, pops rise, totals count), 15 s.
void BM_WindowBusyMine(benchmark::State& state) {
    PacedScript(state, "Mine", 900, bench::SessionScript::InTheMine);
}
BENCHMARK(BM_WindowBusyMine)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// An exchange run at the wheel, the hamster jumping (the wheel turns every frame), 10 s.
void BM_WindowExchangeRun(benchmark::State& state) {
    PacedScript(state, "Exchange", 600, bench::SessionScript::AtTheExchange);
}
BENCHMARK(BM_WindowExchangeRun)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// A screen left alone for 10 s: what is still shown costs what a changed picture costs, an
// unchanged one next to nothing.
void BM_WindowAtRest(benchmark::State& state, const char* scene) {
    PacedScreen(state, scene, 600, [](engine::Engine&) {});
}
BENCHMARK_CAPTURE(BM_WindowAtRest, Title, "Title")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_WindowAtRest, Level, "Level")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_WindowAtRest, MyRoom, "MyRoom")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_WindowAtRest, Mine, "Mine")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// Ten simulated minutes of the session, unpaced, with the resident set read every minute.
void Soak(benchmark::State& state, bool window) {
    Game game;
    std::string error;
    if (!game.Open(window, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Engine& engine = game.GetEngine();
    std::vector<double> residentByMinute;
    int laps = 0;
    for (auto _ : state) {
        bench::SessionScript player(engine);
        for (int minute = 0; minute < 10; ++minute) {
            for (int f = 0; f < kFramesPerMinute; ++f) {
                player.BeforeFrame();
                engine.RunFrame();
                game.App().PresentOnce(engine);
            }
            residentByMinute.push_back(bench::ReadMemory().residentMiB);
        }
        laps = player.Laps();
    }
    const bench::Memory m = bench::ReadMemory();
    state.counters["peak_MiB"] = m.peakMiB;
    state.counters["rss_minute1_MiB"] = residentByMinute.front();
    state.counters["rss_minute10_MiB"] = residentByMinute.back();
    state.counters["growth_MiB"] = residentByMinute.back() - residentByMinute.front();
    state.counters["laps"] = laps;
}
void BM_WindowSoak(benchmark::State& state) {
    Soak(state, true);
}
BENCHMARK(BM_WindowSoak)->Iterations(1)->Unit(benchmark::kSecond);
void BM_HeadlessSoak(benchmark::State& state) {
    Soak(state, false);
}
BENCHMARK(BM_HeadlessSoak)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    // Our own flag first; Google Benchmark refuses flags it does not know.
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        constexpr const char* kFlag = "--histogram=";
        if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) == 0)
            gHistogramFile = argv[i] + std::strlen(kFlag);
        else
            rest.push_back(argv[i]);
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    if (benchmark::ReportUnrecognizedArguments(count, rest.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
