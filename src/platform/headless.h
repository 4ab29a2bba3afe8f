#pragma once
// The headless runner: an engine with no window and no audio device, stepped by hand. Tests
// and tools use it to build a registered scene, run frames and inject pointer events at world
// points. It owns the log, the random source and the resources; the store is the caller's (or a
// memory store when none is given).

#include <memory>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/memory_store.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/settings.h"

namespace engine {

class HeadlessRunner {
  public:
    struct Options {
        KeyValueStore* store = nullptr;  // null: an in-memory store
        Random* random = nullptr;        // null: a SeededRandom with `seed`
        uint64_t seed = 1;
        std::vector<std::filesystem::path> resourceRoots = Resources::DefaultRoots();
        bool echoLog = false;
        Settings settings;                     // copied; the runner owns its own
        PlatformServices* services = nullptr;  // null: no browser, no banner drawn
    };

    HeadlessRunner() : HeadlessRunner(Options{}) {}
    explicit HeadlessRunner(const Options& options);

    Engine& GetEngine() { return *engine_; }
    Log& GetLog() { return log_; }
    Resources& GetResources() { return *resources_; }
    KeyValueStore& Store() { return *store_; }
    // The settings the engine reads; a test may change them between frames.
    Settings& GetSettings() { return settings_; }
    // Switches to `store` (kept alive by the caller), e.g. a save file opened with this log.
    void UseStore(KeyValueStore& store) {
        store_ = &store;
        engine_->SetStore(store);
    }
    Scene& CurrentScene() { return *engine_->CurrentScene(); }

    // Runs `frames` frames.
    void Step(int frames = 1);
    // One pointer event, delivered in the next frame (these do not run it).
    void Press(float x, float y, int pointer = 0);
    void Move(float x, float y, int pointer = 0);
    void Release(float x, float y, int pointer = 0);
    // Press in the next frame, release in the frame after; runs both frames.
    void Tap(float x, float y, int pointer = 0);

  private:
    Log log_;
    std::unique_ptr<MemoryStore> ownStore_;
    std::unique_ptr<SeededRandom> ownRandom_;
    KeyValueStore* store_;
    Settings settings_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace engine
