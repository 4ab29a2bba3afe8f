// The window probe: the real desktop backend (window, renderer, input mapping, frame loop and
// quitting) around one engine scene, so the window tests can check where a click lands at any
// window size without depending on how the game lays out its screens.
//
// The scene fills the view with a button "Backdrop" and puts a button "Target" (80 x 60) at
// world (100, -200) on top of it. Taps are logged as "probe: tapped <name>", the pause and
// quit notifications as "probe: pause <0|1>" and "probe: quit"; the log goes to stderr.
// Takes the game's own options (--window, --fullscreen, --frames, ...).

#include <chrono>
#include <cstdio>
#include <span>
#include <string>

#include "platform/command_line.h"
#include "platform/engine.h"
#include "platform/font_locator.h"
#include "platform/handler.h"
#include "platform/log.h"
#include "platform/memory_store.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/sdl/desktop_app.h"
#include "platform/ui.h"

namespace {

class Lifecycle : public engine::Behaviour {
  public:
    void OnApplicationPause(bool paused) override {
        Logger().Write(std::string("probe: pause ") + (paused ? "1" : "0"));
    }
    void OnApplicationQuit() override { Logger().Write("probe: quit"); }
};

void AddButton(engine::Scene& scene, engine::SceneObject& canvas, const std::string& name,
               engine::Vec3 at, engine::Vec2 size, engine::Color color) {
    engine::SceneObject& o = scene.CreateObject(name, &canvas);
    o.SetLocalPosition(at);
    o.AddComponent<engine::UIImage>(nullptr, size, color);
    engine::Log& log = scene.GetEngine().GetLog();
    o.AddComponent<engine::UIButton>(
        engine::Handler::Function("Probe." + name,
                                  [&log, name] { log.Write("probe: tapped " + name); }),
        size);
}

void BuildProbe(engine::Scene& scene) {
    scene.CreateObject("Lifecycle").AddComponent<Lifecycle>();
    engine::SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    AddButton(scene, canvas, "Backdrop", {0, 0, 0}, {360, 640}, {0.9f, 0.95f, 1, 1});
    AddButton(scene, canvas, "Target", {100, -200, 0}, {80, 60}, {1, 0.6f, 0.7f, 1});
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    const auto options = engine::ParseCommandLine(
        std::span<const char* const>(argv + 1, static_cast<size_t>(argc > 0 ? argc - 1 : 0)),
        error);
    if (!options) {
        std::fprintf(stderr, "probe: %s\n", error.c_str());
        return 2;
    }
    engine::Log log(true);
    engine::Resources resources(engine::Resources::DefaultRoots(), log);
    engine::MemoryStore store;
    engine::SeededRandom random(1);
    engine::EngineServices services;
    services.log = &log;
    services.random = &random;
    services.store = &store;
    services.resources = &resources;
    engine::Engine engine(services);
    engine.RegisterScene("TapProbe", BuildProbe);

    engine::DesktopConfig config;
    config.width = options->windowWidth;
    config.height = options->windowHeight;
    config.fullscreen = options->fullscreen;
    config.frames = options->frames;
    config.started = start;
    const auto font = engine::FontLocator::Find(error);
    if (!font) {
        std::fprintf(stderr, "probe: %s\n", error.c_str());
        return 1;
    }
    config.font = *font;
    engine.StartWith("TapProbe");
    config.firstScene = engine.CurrentScene();
    auto app = engine::DesktopApp::Start(config, log, error);
    if (!app) {
        std::fprintf(stderr, "probe: %s\n", error.c_str());
        return 1;
    }
    app->Run(engine);
    engine.NotifyQuit();
    return 0;
}
