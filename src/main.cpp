// hamster-mine on the desktop: reads the command line, opens the save, the resources and the
// engine with the game's scenes, then hands over to the desktop loop (or to the automation
// protocol). Exit status: 0 after a normal quit, 1 when the game cannot start (SDL, the font,
// broken content), 2 for bad arguments.

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation.h"
#include "platform/command_line.h"
#include "platform/engine.h"
#include "platform/font_locator.h"
#include "platform/frame_stats.h"
#include "platform/log.h"
#include "platform/quit_signals.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/save_lock.h"
#include "platform/sdl/desktop_app.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/settings.h"
#include "platform/sqlite_store.h"
#include "room/my_room.h"
#include "scenes/scenes.h"
#include "state/content_check.h"
#include "state/state_json.h"

namespace {

namespace fs = std::filesystem;

constexpr int kExitCannotStart = 1;
constexpr int kExitBadArguments = 2;
constexpr const char* kAppFolder = "hamster-mine";

int BadArguments(const std::string& error) {
    std::fprintf(stderr, "hamster-mine: %s\n%s", error.c_str(), engine::Usage().c_str());
    return kExitBadArguments;
}

int CannotStart(const std::string& error) {
    std::fprintf(stderr, "hamster-mine: %s\n", error.c_str());
    return kExitCannotStart;
}

// SDL's per-user folder for the game (~/.local/share/hamster-mine/ on Linux), made if missing.
std::optional<fs::path> DefaultDataDir(std::string& error) {
    char* path = SDL_GetPrefPath("", kAppFolder);
    if (!path) {
        error = std::string("no folder for the save (SDL_GetPrefPath: ") + SDL_GetError() +
                "); give one with --data-dir";
        return std::nullopt;
    }
    fs::path dir(path);
    SDL_free(path);
    return dir;
}

// A window asked for with no display to show it on: SDL falls back to a driver that shows nothing,
// and the player would face a game that runs where nobody can see it.
std::optional<std::string> MissingDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver == nullptr || (asked != nullptr && *asked != '\0'))
        return std::nullopt;
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)
        return std::nullopt;
    const auto shown = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(name) +
               (value != nullptr && *value != '\0' ? "=" + std::string(value) : " unset");
    };
    return "no display to open the window on (" + shown("DISPLAY") + ", " +
           shown("WAYLAND_DISPLAY") + "); run with --headless to play without a window";
}

uint64_t ClockSeed() {
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
           static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// --automation: the protocol runs the frames and owns the input; a window, if there is one,
// only shows them. The protocol quits the engine itself (its "quit" and the end of input).
int RunAutomation(engine::Engine& engine, engine::DesktopApp* app) {
    engine::Automation::Hooks hooks;
    hooks.state = [](engine::Engine& e) { return game::StateJson(e); };
    hooks.cell = [](engine::Engine& e, int x, int y) { return game::RoomCellCentre(e, x, y); };
    hooks.stopRequested = [] { return engine::quit_signals::Requested(); };
    if (app) {
        app->UpdateView(engine);
        hooks.afterFrame = [app, &engine] { app->PresentOnce(engine); };
    }
    engine::Automation automation(engine, std::move(hooks));
    return automation.Run(std::cin, std::cout);
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    engine::quit_signals::IgnoreWriteSignals();

    std::string error;
    const auto parsed = engine::ParseCommandLine(
        std::span<const char* const>(argv + (argc > 0 ? 1 : 0), argc > 0 ? argc - 1 : 0), error);
    if (!parsed)
        return BadArguments(error);
    const engine::CommandLine& options = *parsed;
    if (options.help) {
        std::fputs(engine::Usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("hamster-mine %s\n", HM_VERSION);
        return 0;
    }

    // The developer log goes to stderr; in automation it is also read back over the protocol.
    engine::Log log(/*echoToStderr=*/true);

    std::vector<fs::path> roots = engine::Resources::DefaultRoots();
    if (options.resources) {
        std::error_code ec;
        if (!fs::is_directory(*options.resources, ec)) {
            return BadArguments("--resources: " + options.resources->string() +
                                " is not a directory");
        }
        roots.front() = *options.resources;  // the generated clips stay where the build put them
    }
    engine::Resources resources(roots, log);

    std::optional<fs::path> dataDir = options.dataDir;
    if (!dataDir)
        dataDir = DefaultDataDir(error);
    if (!dataDir)
        return CannotStart(error);
    // One save, one owner: a second copy on the same folder would save over the first one's.
    std::error_code madeDir;
    fs::create_directories(*dataDir, madeDir);
    engine::SaveLock::Outcome claim = engine::SaveLock::Outcome::Unavailable;
    const std::unique_ptr<engine::SaveLock> saveLock =
        engine::SaveLock::Claim(*dataDir, claim, error);
    if (claim == engine::SaveLock::Outcome::HeldByAnother)
        return CannotStart(error);
    if (claim == engine::SaveLock::Outcome::Unavailable)
        log.Write("save lock: " + error);
    std::unique_ptr<engine::SqliteStore> store = engine::SqliteStore::Open(*dataDir, log);

    const fs::path shippedConfig =
        resources.Locate("config", ".json").value_or(roots.front() / "config.json");
    const engine::Settings settings =
        engine::Settings::Load(shippedConfig, *dataDir / "config.json", log);

    if (const auto broken = game::CheckContent(resources))
        return CannotStart(*broken);

    // Pictures are painted with a window, or headless only for a screenshot (and not at all
    // in a headless automation run without one).
    const bool headless = options.headless;
    const bool pictures = !headless || options.screenshot.has_value();
    engine::DesktopConfig config;
    config.width = options.windowWidth;
    config.height = options.windowHeight;
    config.fullscreen = options.fullscreen;
    config.headless = headless;
    config.pictures = pictures;
    if (pictures) {
        const auto font = engine::FontLocator::Find(error);
        if (!font)
            return CannotStart(error);
        config.font = *font;
    }

    engine::SdlAudioDevice audio(log);
    engine::DesktopServices services(resources);
    engine::SeededRandom random(options.seed.value_or(ClockSeed()));
    engine::EngineServices engineServices;
    engineServices.log = &log;
    engineServices.random = &random;
    engineServices.store = store.get();
    engineServices.resources = &resources;
    engineServices.audio = (options.mute || headless) ? nullptr : &audio;
    if (!engineServices.audio)
        log.Write(std::string("sound is off (") + (options.mute ? "--mute" : "--headless") + ")");
    engineServices.services = &services;
    engineServices.settings = &settings;
    engine::Engine engine(engineServices);
    game::RegisterGameScenes(engine);

    const std::string scene = options.scene.value_or(game::kFirstScene);
    if (!engine.HasScene(scene))
        return BadArguments("no scene called \"" + scene + "\"");

    engine::FrameStats stats;
    config.frames = options.frames;
    config.stats = options.stats ? &stats : nullptr;
    config.started = started;
    config.audio = engineServices.audio ? &audio : nullptr;
    config.services = &services;
    // Blocked on standard input, the protocol could not see SDL's quit event: SIGTERM keeps
    // its default meaning there, and "quit" or the end of input is the saving way out. Without
    // pictures SDL does not start at all, and the quit signals are caught without it.
    const bool sdlHandlesQuit = !options.automation && pictures;
    if (options.automation && pictures)
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The scene is built before SDL starts, so that its pictures are prepared meanwhile.
    if (!engine.StartWith(scene))
        return CannotStart("the scene \"" + scene + "\" did not build");
    config.firstScene = engine.CurrentScene();
    std::unique_ptr<engine::DesktopApp> app = engine::DesktopApp::Start(config, log, error);
    if (!app)
        return CannotStart(error);
    if (!headless) {
        if (const auto missing = MissingDisplay())
            return CannotStart(*missing);
    }
    engine::quit_signals::Route(sdlHandlesQuit);
    log.Write("started: scene " + scene + ", save in " + dataDir->string() + ", pictures by " +
              app->RendererName());

    int status = 0;
    if (options.automation) {
        if (config.audio)
            audio.Open();
        status = RunAutomation(engine, pictures && !headless ? app.get() : nullptr);
    } else {
        app->Run(engine);
    }

    if (options.screenshot && !app->WriteScreenshot(engine, *options.screenshot, error)) {
        log.Write("screenshot: " + error);
        if (status == 0)
            status = kExitCannotStart;
    }
    if (!options.automation)
        engine.NotifyQuit();
    store->Flush();
    if (options.stats) {
        std::FILE* out = options.automation ? stderr : stdout;  // stdout carries the protocol
        std::fputs(stats.Report().c_str(), out);
    }
    return status;
}
