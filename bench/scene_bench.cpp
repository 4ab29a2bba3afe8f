// Simulation cost per frame of the game's own scenes in their busiest states, driven as a player
// drives them: taps on the rock ten times a second, a minigame round with the pickaxe dropping,
// exchange runs at top speed with the hamster jumping, the room furnished with the hamster
// walking, the shop's whole list being dragged. Every scene runs headless on a real save file
// (synchronous=FULL) with a seeded random source, so a run repeats exactly.
//
// Goals: the mine at most 10 us median per frame; every other scene at most 20 us median and
// 100 us at the 99th percentile. A scene change (the tap that asks for it, the save, the carry,
// the new scene built, its creation steps and its first frame) at most 8 ms, so that no frame is
// missed. Each iteration is one frame, timed on its own; the median_us and p99_us counters are
// the figures to read (the Time column is their mean).
//
//   ./build/scene_bench --benchmark_counters_tabular=true

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench_kit.h"
#include "exchange/exchange_game.h"
#include "mining/debri.h"
#include "mining/mini_game_rock.h"
#include "mining/pop.h"
#include "platform/headless.h"
#include "platform/number_text.h"
#include "platform/physics.h"
#include "platform/sqlite_store.h"
#include "platform/ui.h"
#include "room/list_scroll.h"
#include "room/my_room.h"
#include "scenes/scenes.h"
#include "state/game_data.h"
#include "tutorial/room_tutorial.h"

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr int kFinishedTutorial = 22;

// The real game in the headless runner: its scenes, a save file on disk and a seeded random
// source.
class Game {
  public:
    explicit Game(uint64_t seed = 7) {
        engine::HeadlessRunner::Options options;
        options.seed = seed;
        runner_ = std::make_unique<engine::HeadlessRunner>(options);
        store_ = engine::SqliteStore::Open(dir_.Path(), runner_->GetLog());
        runner_->UseStore(*store_);
        game::RegisterGameScenes(runner_->GetEngine());
    }

    engine::KeyValueStore& Store() { return *store_; }
    engine::Engine& GetEngine() { return runner_->GetEngine(); }
    engine::Scene& Scene() { return runner_->CurrentScene(); }
    engine::HeadlessRunner& Runner() { return *runner_; }

    // A saved game that has finished both tutorials and owns plenty of everything.
    void SaveVeteran(int upgrade = 16) {
        engine::KeyValueStore& s = *store_;
        s.SetInt(game::GameData::Key_Tutorial, kFinishedTutorial);
        s.SetInt(game::GameData::Key_TutorialRoom, game::RoomTutorial::Finished);
        s.SetInt(game::GameData::Key_Upgrade, upgrade);
        s.SetInt(game::GameData::Key_Level, (upgrade - 1) / 4 + 1);
        for (const char* key :
             {game::GameData::Key_Amethyst, game::GameData::Key_Topaz, game::GameData::Key_Emerald,
              game::GameData::Key_Sapphire, game::GameData::Key_Ruby, game::GameData::Key_Seeds}) {
            s.SetString(key, engine::numtext::FormatGeneral(1e12));
        }
        s.Flush();
    }

    bool Start(const std::string& scene) {
        if (!GetEngine().StartWith(scene))
            return false;
        runner_->Step(1);
        return true;
    }

    void Step(int frames = 1) { runner_->Step(frames); }
    // One frame, timed.
    double TimedStep() {
        const auto start = bench::Clock::now();
        runner_->Step(1);
        return bench::SecondsSince(start);
    }
    // One timed frame as the benchmark's iteration, its time kept in `times`.
    void TimedFrame(benchmark::State& state, bench::FrameTimes& times) {
        const double t = TimedStep();
        times.Add(t);
        state.SetIterationTime(t);
    }

    template <class T>
    T* Find(const std::string& objectName) {
        engine::SceneObject* o = Scene().FindAny(objectName);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // Where a control bound to `handler` can be tapped: a UI button or a world hit area, on an
    // active object.
    std::optional<Vec2> FindHandler(const std::string& handler) {
        std::optional<Vec2> found;
        Scene().ForEachObject([&](engine::SceneObject& o) {
            if (found || !o.ActiveInHierarchy() || o.IsPendingRemoval())
                return;
            if (auto* b = o.GetComponent<engine::UIButton>(); b && b->onTap.Name() == handler) {
                const Vec3 p = o.Position();
                found = Vec2{p.x, p.y};
                return;
            }
            for (const auto& c : o.Components()) {
                auto* col = dynamic_cast<engine::Collider2D*>(c.get());
                if (col && col->tapHandler.Name() == handler) {
                    const Vec3 p = o.TransformPoint({col->offset.x, col->offset.y, 0});
                    found = Vec2{p.x, p.y};
                    return;
                }
            }
        });
        return found;
    }
    // Press in the next frame, release in the one after; false when no control is bound.
    bool TapHandler(const std::string& handler) {
        const auto at = FindHandler(handler);
        if (!at)
            return false;
        runner_->Tap(at->x, at->y);
        return true;
    }

  private:
    bench::SaveDir dir_;
    std::unique_ptr<engine::HeadlessRunner> runner_;
    std::unique_ptr<engine::SqliteStore> store_;
};

template <class T>
int CountLive(engine::Scene& scene) {
    int n = 0;
    scene.ForEachObject([&](engine::SceneObject& o) {
        if (!o.IsPendingRemoval() && o.GetComponent<T>())
            ++n;
    });
    return n;
}

// Whether a tappable crystal fragment covers `at`: a tap there would open the minigame.
bool CrystalAt(engine::Scene& scene, Vec2 at) {
    bool found = false;
    scene.ForEachObject([&](engine::SceneObject& o) {
        auto* d = o.GetComponent<game::Debri>();
        if (found || !d || !d->IsCrystal() || o.IsPendingRemoval())
            return;
        if (auto* col = o.GetComponent<engine::Collider2D>(); col && col->OverlapPoint(at))
            found = true;
    });
    return found;
}

// The mine tapped ten times a second: a press every sixth frame at a point of the rock that no
// crystal covers (a player who only mines), its release in the next frame.
class RockTapper {
  public:
    explicit RockTapper(Game& game) : game_(game) {
        const auto rock = game.FindHandler("Mine.TapMine");
        centre_ = rock.value_or(Vec2{0, -100});
    }
    bool Ok() const { return game_.FindHandler("Mine.TapMine").has_value(); }

    // Queues this frame's pointer event, if any; call before every frame.
    void BeforeFrame() {
        const int phase = frame_++ % kFramesPerTap;
        if (phase == 0) {
            at_ = centre_;
            for (const Vec2 offset : kOffsets) {
                const Vec2 p{centre_.x + offset.x, centre_.y + offset.y};
                if (!CrystalAt(game_.Scene(), p)) {
                    at_ = p;
                    break;
                }
            }
            game_.Runner().Press(at_.x, at_.y);
        } else if (phase == 1) {
            game_.Runner().Release(at_.x, at_.y);
        }
    }

    static constexpr int kFramesPerTap = 6;

  private:
    static constexpr std::array<Vec2, 5> kOffsets{{{0, 0}, {-40, 0}, {40, 0}, {0, -40}, {0, 40}}};
    Game& game_;
    Vec2 centre_;
    Vec2 at_;
    int frame_ = 0;
};

void BM_MineTappedTenTimesASecond(benchmark::State& state) {
    Game game;
    game.SaveVeteran();
    if (!game.Start("Mine")) {
        state.SkipWithError("no Mine scene");
        return;
    }
    RockTapper tapper(game);
    if (!tapper.Ok()) {
        state.SkipWithError("no rock to tap");
        return;
    }
    // Ten seconds of tapping: fragments (a second and a half each, crystals three) and pops
    // reach their steady number.
    for (int i = 0; i < 600; ++i) {
        tapper.BeforeFrame();
        game.Step();
    }
    auto* minigame = game.Find<game::MiniGameRock>("Rock003_minigame");
    bench::FrameTimes times;
    double fragments = 0, pops = 0, samples = 0;
    int64_t frames = 0;
    const long long allocationsBefore = bench::gAllocations.load();
    for (auto _ : state) {
        tapper.BeforeFrame();
        game.TimedFrame(state, times);
        if (++frames % 60 == 0) {
            state.PauseTiming();
            fragments += CountLive<game::Debri>(game.Scene());
            pops += CountLive<game::Pop>(game.Scene());
            ++samples;
            state.ResumeTiming();
        }
    }
    const long long allocations = bench::gAllocations.load() - allocationsBefore;
    times.Report(state);
    state.counters["fragments"] = samples ? fragments / samples : 0;
    state.counters["pops"] = samples ? pops / samples : 0;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    if (minigame && minigame->minigameRunnig)
        state.SkipWithError("a tap opened the minigame: the figure mixes two states");
}
// A fixed number of frames (50 s of play), so that an instruction count of the run repeats.
BENCHMARK(BM_MineTappedTenTimesASecond)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

// A crystal fragment that has run its creation step, or null.
engine::SceneObject* FindCrystal(engine::Scene& scene) {
    engine::SceneObject* found = nullptr;
    scene.ForEachObject([&](engine::SceneObject& o) {
        auto* d = o.GetComponent<game::Debri>();
        if (!found && d && d->Started() && d->IsCrystal() && !o.IsPendingRemoval() &&
            o.GetComponent<engine::Collider2D>())
            found = &o;
    });
    return found;
}

// Mines until a crystal flies off, then taps it; true once a round is open and past its opening
// pause.
bool OpenRound(Game& game, RockTapper& tapper, game::MiniGameRock& minigame) {
    for (int attempt = 0; attempt < 4000 && !minigame.minigameRunnig; ++attempt) {
        if (engine::SceneObject* crystal = FindCrystal(game.Scene())) {
            const Vec3 p = crystal->Position();
            game.Runner().Tap(p.x, p.y);
            continue;
        }
        tapper.BeforeFrame();
        game.Step();
    }
    for (int i = 0; i < 120 && minigame.minigameRunnig && minigame.interval; ++i)
        game.Step();
    return minigame.minigameRunnig && !minigame.interval;
}

// A round in play: the rock turns with its four pieces, the pickaxe drops twice a second and
// knocks pieces and fragments off. Only the frames of a round in play are timed; when a round
// ends, the next one is opened from a crystal as a player would.
void BM_MinigameRound(benchmark::State& state) {
    Game game;
    game.SaveVeteran();
    if (!game.Start("Mine")) {
        state.SkipWithError("no Mine scene");
        return;
    }
    RockTapper tapper(game);
    auto* minigame = game.Find<game::MiniGameRock>("Rock003_minigame");
    if (!minigame) {
        state.SkipWithError("no minigame");
        return;
    }
    bench::FrameTimes times;
    int rounds = 0;
    int64_t frame = 0;
    for (auto _ : state) {
        if (!minigame->minigameRunnig || minigame->interval) {
            // Let the result go away, then open the next round.
            for (int i = 0; i < 240 && minigame->minigameRunnig; ++i)
                game.Step();
            game.Step(120);
            if (!OpenRound(game, tapper, *minigame)) {
                state.SkipWithError("no round could be opened");
                return;
            }
            ++rounds;
        }
        const int phase = static_cast<int>(frame++ % 30);
        if (phase == 0) {
            if (const auto at = game.FindHandler("MiniGameRock.DownPickel"))
                game.Runner().Press(at->x, at->y);
        } else if (phase == 1) {
            if (const auto at = game.FindHandler("MiniGameRock.DownPickel"))
                game.Runner().Release(at->x, at->y);
        }
        game.TimedFrame(state, times);
    }
    times.Report(state);
    state.counters["rounds"] = rounds;
}
BENCHMARK(BM_MinigameRound)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Exchange runs back to back at the top speed (the wheel's fastest, held there), the hamster
// jumping every jump time. Only frames of a run under way are timed; between runs the result is
// confirmed and the next run started by a tap on the wheel.
void BM_ExchangeRunAtTopSpeed(benchmark::State& state) {
    Game game;
    game.SaveVeteran();
    if (!game.Start("Exchange")) {
        state.SkipWithError("no Exchange scene");
        return;
    }
    auto* wheel = game.Find<game::ExchangeGame>("Wheel");
    const auto wheelAt = game.FindHandler("ExchangeGame.HamsterJump");
    if (!wheel || !wheelAt) {
        state.SkipWithError("no wheel to tap");
        return;
    }
    bench::FrameTimes times;
    int runs = 0;
    int64_t frame = 0;
    for (auto _ : state) {
        if (!wheel->isRuning) {
            // The result window comes on screen a second after the run; the button is on it.
            auto resultShown = [&] {
                const auto at = game.FindHandler("ExchangeGame.TapResultVerified");
                return at && at->x > -180 && at->x < 180;
            };
            if (runs > 0) {
                for (int i = 0; i < 600 && !resultShown(); ++i)
                    game.Step();
                game.TapHandler("ExchangeGame.TapResultVerified");
                game.Step(30);
            }
            // A run converts the largest units of every stock; the player mines between runs.
            if (auto* data = game.Find<game::GameData>("GameData")) {
                for (double* stock :
                     {&data->amethyst, &data->topaz, &data->emerald, &data->sapphire, &data->ruby})
                    *stock = 1e12;
            }
            game.Runner().Tap(wheelAt->x, wheelAt->y);
            if (!wheel->isRuning) {
                state.SkipWithError("a tap on the wheel did not start a run");
                return;
            }
            ++runs;
        }
        wheel->speed = game::ExchangeGame::LimitSpHigh;
        const int phase = static_cast<int>(frame++ % 40);
        if (phase == 0)
            game.Runner().Press(wheelAt->x, wheelAt->y);
        else if (phase == 1)
            game.Runner().Release(wheelAt->x, wheelAt->y);
        game.TimedFrame(state, times);
    }
    times.Report(state);
    state.counters["runs"] = runs;
}
BENCHMARK(BM_ExchangeRunAtTopSpeed)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The room with `pieces` pieces on its floor (the back row and column first, then the rest in
// order), their facings varied; the hamster walks between the cells left free.
void StoreRoom(engine::KeyValueStore& store, int pieces, int items) {
    for (int r = 0; r < game::MyRoom::MapSize; ++r) {
        for (int c = 0; c < game::MyRoom::MapSize; ++c)
            store.SetInt(game::MyRoom::MapKey(r, c), 0);
    }
    std::vector<engine::Vec3i> cells;
    for (int x = game::MyRoom::FloorMin; x <= game::MyRoom::FloorMax; ++x) {
        for (int y = game::MyRoom::FloorMin; y <= game::MyRoom::FloorMax; ++y) {
            if (x == game::MyRoom::FloorMax || y == game::MyRoom::FloorMax)
                cells.push_back({x, y, 0});
        }
    }
    for (int x = game::MyRoom::FloorMin; x < game::MyRoom::FloorMax; ++x) {
        for (int y = game::MyRoom::FloorMin; y < game::MyRoom::FloorMax; ++y)
            cells.push_back({x, y, 0});
    }
    for (int i = 0; i < pieces && i < static_cast<int>(cells.size()); ++i) {
        const int item = 1 + i % (items - 1);
        store.SetInt(game::MyRoom::MapKey(-cells[static_cast<size_t>(i)].x,
                                          -cells[static_cast<size_t>(i)].y),
                     item * 10 + i % 4);
    }
    store.Flush();
}

void BM_RoomFurnished(benchmark::State& state) {
    const int pieces = static_cast<int>(state.range(0));
    Game game;
    game.SaveVeteran();
    StoreRoom(game.Store(), pieces, 16);
    if (!game.Start("MyRoom")) {
        state.SkipWithError("no MyRoom scene");
        return;
    }
    game.Step(600);
    auto* hamster = game.Scene().FindAny("Hamster");
    bench::FrameTimes times;
    Vec3 last = hamster ? hamster->Position() : Vec3{};
    int moving = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        game.TimedFrame(state, times);
        ++frames;
        if (hamster) {
            const Vec3 now = hamster->Position();
            moving += (now.x != last.x || now.y != last.y) ? 1 : 0;
            last = now;
        }
    }
    times.Report(state);
    state.counters["pieces"] = pieces;
    state.counters["walking_share"] = frames ? static_cast<double>(moving) / frames : 0;
}
// 25: every floor cell taken, so the hamster has nowhere to walk; 21: four cells left for it.
BENCHMARK(BM_RoomFurnished)->Arg(25)->Arg(21)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A list screen with the whole catalogue, dragged down and back up over two seconds again and
// again (a press, a move every frame, a release), so the list lays itself out every frame.
void DragList(benchmark::State& state, const char* sceneName) {
    Game game;
    game.SaveVeteran();
    // Own one of each piece, so that the selection list shows the whole catalogue too.
    for (int i = 1; i < 16; ++i)
        game.Store().SetInt("furnitureNum" + std::to_string(i), 1);
    game.Store().Flush();
    if (!game.Start(sceneName)) {
        state.SkipWithError("no such scene");
        return;
    }
    game.Step(60);
    auto* list = game.Find<game::ListScroll>("Content");
    if (!list) {
        state.SkipWithError("no list");
        return;
    }
    const Vec3 top = list->Object().Position();
    const Vec2 from{0, top.y - 80};
    constexpr int kCycle = 120;
    bench::FrameTimes times;
    int64_t frame = 0;
    for (auto _ : state) {
        const int phase = static_cast<int>(frame++ % kCycle);
        const float travel = static_cast<float>(phase < kCycle / 2 ? phase : kCycle - phase) * 4;
        if (phase == 0)
            game.Runner().Press(from.x, from.y);
        else if (phase == kCycle - 1)
            game.Runner().Release(from.x, from.y);
        else
            game.Runner().Move(from.x, from.y + travel);
        game.TimedFrame(state, times);
    }
    times.Report(state);
    state.counters["tiles"] = list->TileCount();
}
void BM_FurnitureShopListDragged(benchmark::State& state) {
    DragList(state, "FurnitureShop");
}
BENCHMARK(BM_FurnitureShopListDragged)->UseManualTime()->Unit(benchmark::kMicrosecond);
void BM_FurnitureSelectListDragged(benchmark::State& state) {
    DragList(state, "FurnitureSelect");
}
BENCHMARK(BM_FurnitureSelectListDragged)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The screens with nothing to drive: what they cost as they stand.
void BM_SceneAtRest(benchmark::State& state, const char* sceneName) {
    Game game;
    game.SaveVeteran();
    if (!game.Start(sceneName)) {
        state.SkipWithError("no such scene");
        return;
    }
    game.Step(120);
    bench::FrameTimes times;
    for (auto _ : state) {
        game.TimedFrame(state, times);
    }
    times.Report(state);
}
BENCHMARK_CAPTURE(BM_SceneAtRest, StartUp, "StartUp")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneAtRest, Title, "Title")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneAtRest, Level, "Level")->UseManualTime()->Unit(benchmark::kMicrosecond);

// A tour of the menu bar and the room's buttons, each step a player's tap.
struct Leg {
    const char* handler;
    const char* to;
};
constexpr std::array<Leg, 8> kTour{{
    {"Menu.TapLevel", "Level"},
    {"Menu.TapShop", "Exchange"},
    {"Menu.TapMyRoom", "MyRoom"},
    {"Menu.TapFuniture", "FurnitureShop"},
    {"FurnitureShop.TapBackButton", "MyRoom"},
    {"Menu.TapFunitureSelect", "FurnitureSelect"},
    {"FurnitureSelect.TapBackButton", "MyRoom"},
    {"Menu.TapMine", "Mine"},
}};

// One scene change: the frame of the release that asks for it (the tap handler, the save with
// its flush, the new scene built, the carry, the old scene destroyed) plus the new scene's first
// frame (its creation steps and first per-frame steps). The press a frame earlier is not timed:
// a button acts on release. Each iteration is one leg of the tour, after half a second in the
// scene it leaves in which the gem total has grown (so the save has something to commit); the
// per-leg counters are the slowest time of each leg, in milliseconds.
void BM_SceneChange(benchmark::State& state) {
    Game game;
    game.SaveVeteran();
    StoreRoom(game.Store(), 21, 16);
    for (int i = 1; i < 16; ++i)
        game.Store().SetInt("furnitureNum" + std::to_string(i), 1);
    game.Store().Flush();
    if (!game.Start("Mine")) {
        state.SkipWithError("no Mine scene");
        return;
    }
    bench::FrameTimes times;
    std::array<double, kTour.size()> slowest{};
    size_t leg = 0;
    for (auto _ : state) {
        const Leg& l = kTour[leg];
        game.Step(30);
        // The player has earned something in every scene, so every change saves for real: a
        // save with nothing changed commits nothing.
        if (auto* data = game.Find<game::GameData>("GameData"))
            data->amethyst += 1;
        const auto at = game.FindHandler(l.handler);
        if (!at) {
            state.SkipWithError(
                (std::string("no control bound to ") + l.handler + " in " + game.Scene().Name())
                    .c_str());
            return;
        }
        game.Runner().Press(at->x, at->y);
        game.Step();
        game.Runner().Release(at->x, at->y);
        const double t = game.TimedStep() + game.TimedStep();
        if (game.Scene().Name() != l.to) {
            state.SkipWithError((std::string(l.handler) + " did not lead to " + l.to).c_str());
            return;
        }
        times.Add(t);
        state.SetIterationTime(t);
        slowest[leg] = std::max(slowest[leg], t);
        leg = (leg + 1) % kTour.size();
    }
    times.Report(state);
    for (size_t i = 0; i < kTour.size(); ++i) {
        const size_t from = (i + kTour.size() - 1) % kTour.size();
        state.counters[std::string(kTour[from].to) + ">" + kTour[i].to + "_max_ms"] =
            slowest[i] * 1e3;
    }
}
BENCHMARK(BM_SceneChange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);

}  // namespace

BENCHMARK_MAIN();
