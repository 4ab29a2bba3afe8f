/*
 * Wires an engine to a log, settings, store, random source and resources without a window, then
 * drives it by hand. Pointer calls only queue events; nothing reacts until Step runs a frame.
 */
#include "platform/headless.h"

namespace engine {

HeadlessRunner::HeadlessRunner(const Options& options)
    : log_(options.echoLog), settings_(options.settings) {
    if (options.store) {
        store_ = options.store;
    } else {
        ownStore_ = std::make_unique<MemoryStore>();
        store_ = ownStore_.get();
    }
    Random* random = options.random;
    if (!random) {
        ownRandom_ = std::make_unique<SeededRandom>(options.seed);
        random = ownRandom_.get();
    }
    // Needs log_ built first, and must itself exist before the engine is given its pointer.
    resources_ = std::make_unique<Resources>(options.resourceRoots, log_);
    EngineServices services;
    services.log = &log_;
    services.random = random;
    services.store = store_;
    services.resources = resources_.get();
    services.services = options.services;
    // Points at the runner's own copy, so changes made through GetSettings are seen by the engine.
    services.settings = &settings_;
    engine_ = std::make_unique<Engine>(services);
}

void HeadlessRunner::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        engine_->RunFrame();
}

void HeadlessRunner::Press(float x, float y, int pointer) {
    engine_->GetInput().Queue({PointerEvent::Kind::Press, pointer, {x, y}});
}

void HeadlessRunner::Move(float x, float y, int pointer) {
    engine_->GetInput().Queue({PointerEvent::Kind::Move, pointer, {x, y}});
}

void HeadlessRunner::Release(float x, float y, int pointer) {
    engine_->GetInput().Queue({PointerEvent::Kind::Release, pointer, {x, y}});
}

void HeadlessRunner::Tap(float x, float y, int pointer) {
    Press(x, y, pointer);
    // The frame in between puts press and release in separate input phases.
    Step();
    Release(x, y, pointer);
    Step();
}

}  // namespace engine
