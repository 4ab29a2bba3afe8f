// hamster-mine in a browser page: the same save, resources, engine and scenes as on the
// desktop, run by the page's animation frames (platform/sdl/web_app.h). The page has filled the
// save folder from the browser's storage before this starts (web/page.js). The page's address
// may carry a few of the desktop's options (?seed=7&scene=Mine&automation&mute, which page.js
// hands on as arguments); the automation protocol is the page's hamsterMine.automation(line).

#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "platform/automation.h"
#include "platform/command_line.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/web_app.h"
#include "platform/settings.h"
#include "platform/sqlite_store.h"
#include "platform/write_through_store.h"
#include "room/my_room.h"
#include "scenes/scenes.h"
#include "state/content_check.h"
#include "state/state_json.h"

// The page's own hooks (platform/sdl/web_library.js).
extern "C" void hm_tell_page_started();
extern "C" void hm_tell_page_cannot_start(const char* why);
// Starts writing the save folder through to IndexedDB in one transaction, or marks another
// write due when one is under way (so what the browser keeps is always a whole flush).
extern "C" void hm_write_save_through();

namespace {

namespace fs = std::filesystem;

constexpr const char* kFont = "/fonts/MTLmr3m.ttf";
// Its files are kept in the page's IndexedDB (emscripten's IDBFS); page.js fills it from there
// before the program starts.
constexpr const char* kSaveFolder = "/save";

// Everything the page's game is made of. Made once and kept for the page's life: the frames run
// from the browser after main has returned.
struct WebGame {
    engine::Log log{/*echoToStderr=*/true};
    engine::Resources resources{engine::Resources::DefaultRoots(), log};
    std::unique_ptr<engine::SqliteStore> file;
    std::unique_ptr<engine::WriteThroughStore> save;
    engine::Settings settings;
    engine::SdlAudioDevice audio{log};
    engine::DesktopServices services{resources, engine::DesktopServices::kPackedPages};
    engine::SeededRandom random{
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())};
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::WebApp> app;
    std::unique_ptr<engine::Automation> automation;
    std::string reply;
};

WebGame* web = nullptr;

int CannotStart(const std::string& error) {
    std::fprintf(stderr, "hamster-mine: %s\n", error.c_str());
    hm_tell_page_cannot_start(error.c_str());
    return 1;
}

}  // namespace

extern "C" {

// One automation command line in, its one JSON line out (valid until the next call). Listings
// leave the game running; the first command that runs frames (step, tap, press, move, release,
// quit) hands them to the caller, and the page's own frames only paint from then on.
EMSCRIPTEN_KEEPALIVE const char* hm_automation(const char* line) {
    if (!web || !web->app)
        return R"({"ok":false,"error":"the game has not started"})";
    if (!web->automation) {
        engine::Automation::Hooks hooks;
        hooks.state = [](engine::Engine& e) { return game::StateJson(e); };
        hooks.cell = [](engine::Engine& e, int x, int y) { return game::RoomCellCentre(e, x, y); };
        web->automation = std::make_unique<engine::Automation>(*web->engine, std::move(hooks));
    }
    const std::string command(line ? line : "");
    std::istringstream words(command);
    std::string verb;
    words >> verb;
    static const std::set<std::string> runFrames = {"step", "tap",     "press",
                                                    "move", "release", "quit"};
    if (runFrames.count(verb))
        web->app->DriveByAutomation();
    bool quit = false;
    web->reply = web->automation->Execute(command, quit);
    if (quit) {
        web->save->Flush();
        emscripten_cancel_main_loop();
    }
    return web->reply.c_str();
}

// The page is idle after the start: the first scene's pictures are handed to it to keep for
// the next visit (`keep`: it can keep them), or freed.
EMSCRIPTEN_KEEPALIVE void hm_keep_first_scene(int keep) {
    if (web && web->app)
        web->app->KeepFirstScene(keep != 0);
}

// The page was hidden (another tab, the phone locked) or shown again.
EMSCRIPTEN_KEEPALIVE void hm_page_hidden(int hidden) {
    if (web && web->app)
        web->app->PageHidden(hidden != 0);
}

// The page is being left (closed, reloaded, navigated away): saved as quitting saves.
EMSCRIPTEN_KEEPALIVE void hm_page_left() {
    if (web && web->app)
        web->app->PageLeft();
}

}  // extern "C"

int main(int argc, char** argv) {
    std::string error;
    const auto options = engine::ParseCommandLine(
        std::span<const char* const>(argv + (argc > 0 ? 1 : 0), argc > 0 ? argc - 1 : 0), error);
    if (!options)
        return CannotStart(error);

    web = new WebGame();  // never freed: the page's end is the program's
    engine::Log& log = web->log;
    if (options->seed)
        web->random.Seed(*options->seed);
    web->file = engine::SqliteStore::Open(kSaveFolder, log);
    web->save = std::make_unique<engine::WriteThroughStore>(*web->file, hm_write_save_through);
    const fs::path shipped =
        web->resources.Locate("config", ".json")
            .value_or(engine::Resources::DefaultRoots().front() / "config.json");
    web->settings = engine::Settings::Load(shipped, fs::path(kSaveFolder) / "config.json", log);
    if (const auto broken = game::CheckContent(web->resources))
        return CannotStart(*broken);
    const size_t checkedSprites = web->resources.LoadedSprites().size();

    engine::EngineServices services;
    services.log = &log;
    services.random = &web->random;
    services.store = web->save.get();
    services.resources = &web->resources;
    services.audio = options->mute ? nullptr : &web->audio;
    services.services = &web->services;
    services.settings = &web->settings;
    web->engine = std::make_unique<engine::Engine>(services);
    game::RegisterGameScenes(*web->engine);
    const std::string scene = options->scene.value_or(game::kFirstScene);
    if (!web->engine->HasScene(scene) || !web->engine->StartWith(scene))
        return CannotStart("no scene called \"" + scene + "\"");

    engine::WebApp::Config config;
    config.font = kFont;
    config.audio = services.audio ? &web->audio : nullptr;
    config.services = &web->services;
    config.firstPicture = hm_tell_page_started;
    config.firstSceneSprites = checkedSprites;
    web->app = engine::WebApp::Start(config, *web->engine, log, error);
    if (!web->app)
        return CannotStart(error);
    if (options->automation)
        web->app->DriveByAutomation();  // from the very first frame, as on the desktop
    log.Write("started: scene " + scene + ", save in " + web->file->FilePath().string() +
              ", pictures by " + web->app->RendererName());
    web->app->Run();  // the page hears of the start with the first picture
    return 0;
}
