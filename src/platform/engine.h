#pragma once
// The engine: the scene registry, the current scene, the frame loop and the services the game
// reaches through it (log, random source, store, resources, input, audio, device services).
//
// One frame, on one thread, in this order:
//   1. creation steps of behaviours that have not run theirs;
//   2. queued pointer events delivered (UI first, then world hit areas);
//   3. per-frame steps;
//   4. physics step, then trigger contacts reported;
//   5. tweens advanced;
//   6. timed sequences whose wait has run out resumed;
//   7. removals carried out;
//   8. a requested scene load carried out: the new scene is built, the scene-loaded
//      notification goes out, then the old scene is destroyed.
// The simulation always advances by exactly 1/60 s per frame.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"
#include "platform/scene.h"
#include "platform/services.h"

namespace engine {

class AudioDevice;
class KeyValueStore;
class Log;
class Random;
class Resources;
class UIElement;
struct AudioClip;
struct Settings;

// What the engine runs on. The caller owns all of these and keeps them alive longer than the
// engine. audio and services may be null (silence; no browser, no banner); settings may be null
// (the built-in values).
struct EngineServices {
    Log* log = nullptr;
    Random* random = nullptr;
    KeyValueStore* store = nullptr;
    Resources* resources = nullptr;
    AudioDevice* audio = nullptr;
    PlatformServices* services = nullptr;
    const Settings* settings = nullptr;
};

struct PlayedSound {
    uint64_t frame;
    int channel;
    std::string clip;
};

class Engine {
  public:
    using SceneBuilder = std::function<void(Scene&)>;
    using SceneLoadedHandler = std::function<void(Scene& loaded)>;

    static constexpr float kFrameTime = 1.0f / 60.0f;

    explicit Engine(const EngineServices& services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Builds `name` as the current scene at once (before the first frame). Returns false for
    // an unknown name.
    bool StartWith(std::string_view name);
    // Asks for `name` to replace the current scene at the end of this frame. Unknown names are
    // logged and ignored. Once asked, no further tap is delivered in this frame.
    void LoadScene(std::string_view name);
    bool IsLoadRequested() const { return pendingLoad_.has_value(); }

    // Runs one simulated frame of exactly 1/60 s.
    void RunFrame();

    Scene* CurrentScene() const { return scene_.get(); }
    // Frames run so far; during a frame, its own number (the first frame is 1).
    uint64_t FrameCount() const { return frameCount_; }
    // Frames the current scene has run (0 before its first frame).
    uint64_t FramesInScene() const { return frameCount_ - sceneStartFrame_; }
    // The UI button the pointer went down on, while it is still held over it; null otherwise.
    // Drawing shows it pressed.
    const SceneObject* HeldButton() const;
    // Simulated seconds at the start of the current frame.
    double Time() const { return time_; }
    const double* Clock() const { return &time_; }

    // The scene-loaded notification: called after the new scene has been built and before its
    // creation steps; the subscription ends with its owner behaviour.
    void SubscribeSceneLoaded(Behaviour& owner, SceneLoadedHandler handler);
    void UnsubscribeAll(const Behaviour& owner);

    // Application lifecycle, delivered to every started behaviour of the current scene.
    void NotifyPause(bool paused);
    void NotifyQuit();
    int targetFrameRate = 60;

    // Opens an http or https address in the system browser; anything else is refused with a
    // log line. Returns whether it was handed on.
    bool OpenUrl(std::string_view url);
    // Opens a page shipped with the game ("privacy.html") in the system browser, as a file://
    // address. The path is looked up among the resource roots only, so it can never name a file
    // outside the game's own. Returns whether it was handed on; failures are logged.
    bool OpenLocalPage(std::string_view resourcePath);
    void LoadBanner(const BannerRequest& request);
    const std::optional<BannerRequest>& Banner() const { return banner_; }

    // Sound: plays on the device (if any) and records it for the automation protocol.
    void PlaySound(int channel, const AudioClip& clip, float volume);
    std::vector<PlayedSound> TakePlayedSounds();
    const std::vector<PlayedSound>& PlayedSounds() const { return sounds_; }

    Input& GetInput() { return input_; }
    View& GetView() { return view_; }
    Log& GetLog() const { return *services_.log; }
    Random& GetRandom() const { return *services_.random; }
    KeyValueStore& Store() const { return *services_.store; }
    Resources& GetResources() const { return *services_.resources; }
    const Settings& GetSettings() const;
    AudioDevice* Audio() const { return services_.audio; }
    void SetRandom(Random& random) { services_.random = &random; }
    void SetStore(KeyValueStore& store) { services_.store = &store; }

  private:
    void DeliverInput();
    void Press(const PointerEvent& e);
    void Release(const PointerEvent& e);
    // The topmost UI element that takes a press at `world`, or null.
    UIElement* TopUiAt(Vec2 world);
    void CarryOutLoad();
    std::unique_ptr<Scene> Build(std::string_view name);

    EngineServices services_;
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::unique_ptr<Scene> scene_;
    std::optional<std::string> pendingLoad_;
    uint64_t frameCount_ = 0;
    uint64_t sceneStartFrame_ = 0;
    double time_ = 0;
    Input input_;
    View view_;
    std::map<int, ObjectId> pressedButtons_;  // pointer id -> the UI button it went down on
    struct Subscription {
        const Behaviour* owner;
        SceneLoadedHandler handler;
    };
    std::vector<Subscription> sceneLoaded_;
    std::optional<BannerRequest> banner_;
    std::vector<PlayedSound> sounds_;
};

}  // namespace engine
