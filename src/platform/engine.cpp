/*
 * Runs a game made of scenes in fixed steps. RunFrame takes the current scene through its steps,
 * hands queued pointer events to Press and Release before the updates, and ends by swapping in a
 * requested scene. Build makes scenes from builders registered by name, and StartWith and
 * CarryOutLoad install the result in scene_. pressedButtons_ ties a press to its later release,
 * while pendingLoad_ carries a load request to the end of the frame and mutes taps until then. Web
 * pages, banners and sounds are passed on to the device services, where null means there is none.
 */
#include "platform/engine.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <exception>

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/settings.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"

namespace engine {
namespace {

// The sound record is read by the automation protocol; without a reader it must not grow.
constexpr size_t kMaxRecordedSounds = 1024;

// An exception from a tap handler ends here as a log line, so the remaining events and the rest of
// the frame still run.
void InvokeGuarded(Engine& engine, const Handler& handler) {
    try {
        handler.Invoke();
    } catch (const std::exception& e) {
        engine.GetLog().Write("tap handler " + handler.Name() + " failed: " + e.what());
    } catch (...) {
        engine.GetLog().Write("tap handler " + handler.Name() + " failed");
    }
}

// Sorting order of the sprite that shows a hit area: its own object's, else the nearest
// parent's.
int SortingOrderOf(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->Parent()) {
        if (auto* r = p->GetComponent<SpriteRenderer>())
            return r->sortingOrder;
    }
    return 0;
}

bool IsSafeWebAddress(std::string_view url) {
    std::string lower;
    for (char c : url.substr(0, 8))
        lower.push_back(static_cast<char>(std::tolower(c)));
    size_t rest;
    if (lower.rfind("https://", 0) == 0) {
        rest = 8;
    } else if (lower.rfind("http://", 0) == 0) {
        rest = 7;
    } else {
        return false;
    }
    if (url.size() <= rest || url[rest] == '/')
        return false;  // no host
    // Read as unsigned, so that UTF-8 bytes above 0x7f pass. As negative chars they would fall
    // under the 0x20 limit and be refused.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`')
            return false;
    }
    return true;
}

// file:// address of an absolute path, every byte outside the unreserved set percent-encoded, so
// that spaces or Japanese folder names reach the browser intact.
std::string FileUrl(const std::filesystem::path& absolute) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    // Unsigned again, because c >> 4 must give an index from 0 to 15. A space (0x20) becomes %20
    // and the byte 0xE3 becomes %E3.
    for (unsigned char c : absolute.generic_string()) {
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved || c == '/') {
            url.push_back(static_cast<char>(c));
        } else {
            url.push_back('%');
            url.push_back(kHex[c >> 4]);
            url.push_back(kHex[c & 0xf]);
        }
    }
    return url;
}

}  // namespace

Engine::Engine(const EngineServices& services) : services_(services) {}

// scene_ is reset by hand because sceneLoaded_ is declared after it and would otherwise be
// destroyed first, leaving the behaviours to unsubscribe from a dead list.
Engine::~Engine() {
    // The scene's behaviours unsubscribe from this engine as they go.
    scene_.reset();
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    // Registering a name again replaces its earlier builder.
    builders_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

std::unique_ptr<Scene> Engine::Build(std::string_view name) {
    auto it = builders_.find(name);
    if (it == builders_.end())
        return nullptr;
    auto scene = std::make_unique<Scene>(*this, std::string(name));
    // The builder fills a scene that is not yet in scene_, so CurrentScene() still gives the
    // previous one, or null, while it runs.
    it->second(*scene);
    return scene;
}

bool Engine::StartWith(std::string_view name) {
    auto scene = Build(name);
    if (!scene) {
        GetLog().Write("unknown scene \"" + std::string(name) + "\"");
        return false;
    }
    scene_ = std::move(scene);
    // FramesInScene() counts from here: 0 now, 1 during the next RunFrame.
    sceneStartFrame_ = frameCount_;
    return true;
}

void Engine::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        GetLog().Write("unknown scene \"" + std::string(name) + "\"");
        return;
    }
    // The first request of a frame wins and later ones are dropped. The name is copied because the
    // caller's view need not last until the load.
    if (!pendingLoad_)
        pendingLoad_ = std::string(name);
}

void Engine::RunFrame() {
    ++frameCount_;
    // Computed from the frame number rather than summed, so rounding errors do not build up: frame
    // 1 starts at 0 s, frame 61 at 1 s.
    time_ = static_cast<double>(frameCount_ - 1) / 60.0;
    if (!scene_)
        return;
    scene_->RunCreationSteps();
    DeliverInput();
    scene_->RunUpdates();
    scene_->RunPhysics(kFrameTime);
    scene_->RunTweens(kFrameTime);
    scene_->RunSequences();
    scene_->CarryOutRemovals();
    // Comes last because it destroys the old scene, which the steps above are still running in.
    if (pendingLoad_)
        CarryOutLoad();
}

void Engine::DeliverInput() {
    input_.BeginFrame();
    for (const PointerEvent& e : input_.TakeQueued()) {
        // Tracking comes before the load check, so the pointer state stays current even for events
        // whose taps are dropped.
        input_.Track(e);
        if (pendingLoad_)
            continue;  // a scene change was asked for: no more taps this frame
        if (e.kind == PointerEvent::Kind::Press)
            Press(e);
        if (e.kind == PointerEvent::Kind::Release)
            Release(e);
    }
}

// One walk finds both the topmost blocking UI element and the front collider, and the UI wins
// whatever the sorting orders. A collider's handler runs at once, while a button is only noted
// here and taps in Release.
void Engine::Press(const PointerEvent& e) {
    UIElement* topUi = nullptr;
    Collider2D* topHit = nullptr;
    int topOrder = INT_MIN;
    // A press looks at every component of the scene, so it goes by the kind each got when it
    // was added rather than casting each one; the walk skips objects on their way out, so only
    // a component's own removal is left to see.
    auto visit = [&](SceneObject& o, bool underCanvas) {
        // The static_casts below rely on this kind matching the real class of the component.
        const ComponentKind sought =
            underCanvas ? ComponentKind::UIElement : ComponentKind::Collider;
        for (const auto& c : o.Components()) {
            if (c->GetKind() != sought || c->RemovedItself())
                continue;
            if (underCanvas) {
                auto* ui = static_cast<UIElement*>(c.get());
                // A modal element takes the press wherever it lands, even outside its own bounds.
                if (ui->blocksPointer && (ui->modal || ui->Contains(e.world)))
                    topUi = ui;  // later = on top
            } else {
                auto* col = static_cast<Collider2D*>(c.get());
                // A collider without a handler is passed over, so it does not hide a tappable one
                // behind it.
                if (!col->tapHandler.IsBound() || !col->IsLive() || !col->OverlapPoint(e.world)) {
                    continue;
                }
                const int order = SortingOrderOf(o);
                // On equal orders the one visited later wins: with 3, 5, 5 the second 5 is hit.
                if (order >= topOrder) {
                    topOrder = order;
                    topHit = col;
                }
            }
        }
    };
    scene_->ForEachActive(visit);

    if (topUi) {
        // The object's id is kept instead of a pointer, as the object may be gone by the release.
        // A blocking element that is not a button swallows the press and leaves nothing to
        // release.
        if (auto* button = dynamic_cast<UIButton*>(topUi)) {
            pressedButtons_[e.pointerId] = button->Object().Id();
        }
        return;  // the UI took the pointer
    }
    if (topHit)
        InvokeGuarded(*this, topHit->tapHandler);
}

void Engine::Release(const PointerEvent& e) {
    auto it = pressedButtons_.find(e.pointerId);
    if (it == pressedButtons_.end())
        return;
    SceneObject* o = it->second.Get();
    // Forgotten before the checks, so a press gives at most one tap, whether or not this release
    // counts.
    pressedButtons_.erase(it);
    if (!o || !o->ActiveInHierarchy() || o->IsPendingRemoval())
        return;
    // Press does not look at interactable: a disabled button still takes the press, and only here
    // is its tap withheld.
    auto* button = o->GetComponent<UIButton>();
    // A panel that came up between the press and the release covers the button now.
    if (button && button->interactable && button->Contains(e.world) && TopUiAt(e.world) == button) {
        InvokeGuarded(*this, button->onTap);
    }
}

const SceneObject* Engine::HeldButton() const {
    if (!input_.IsDown())
        return nullptr;
    // Only the button held by pointer 0 is reported.
    const auto it = pressedButtons_.find(0);
    const SceneObject* o = it == pressedButtons_.end() ? nullptr : it->second.Get();
    if (!o || !o->ActiveInHierarchy() || o->IsPendingRemoval())
        return nullptr;
    const auto* button = o->GetComponent<UIButton>();
    if (!button || !button->interactable || !button->Contains(input_.PointerWorld()))
        return nullptr;
    return o;
}

// Picks by the same rule as Press. The two must stay in step, since Release taps only if this
// returns the very button that was pressed.
UIElement* Engine::TopUiAt(Vec2 world) {
    UIElement* top = nullptr;
    auto visit = [&](SceneObject& o, bool underCanvas) {
        if (!underCanvas)
            return;
        for (const auto& c : o.Components()) {
            if (c->GetKind() != ComponentKind::UIElement || c->RemovedItself())
                continue;
            auto* ui = static_cast<UIElement*>(c.get());
            if (ui->blocksPointer && (ui->modal || ui->Contains(world)))
                top = ui;
        }
    };
    scene_->ForEachActive(visit);
    return top;
}

void Engine::CarryOutLoad() {
    const std::string name = *pendingLoad_;
    // Cleared before building, so a LoadScene call from the builder or a handler counts as a new
    // request, carried out at the end of the next frame.
    pendingLoad_.reset();
    std::unique_ptr<Scene> next = Build(name);
    if (!next)
        return;
    const auto subscribers = sceneLoaded_;  // handlers may subscribe or unsubscribe
    for (const auto& s : subscribers) {
        try {
            // scene_ is still the old scene here, so handlers must use the scene they are given
            // rather than CurrentScene().
            s.handler(*next);
        } catch (const std::exception& ex) {
            GetLog().Write(std::string("scene-loaded handler failed: ") + ex.what());
        }
    }
    // The new scene is installed before the old one is destroyed, so CurrentScene() is already the
    // new one during that teardown.
    std::unique_ptr<Scene> old = std::move(scene_);
    scene_ = std::move(next);
    sceneStartFrame_ = frameCount_;
    // A pointer still held from the old scene must not tap anything when it is released in the new
    // one.
    pressedButtons_.clear();
    old.reset();
}

void Engine::SubscribeSceneLoaded(Behaviour& owner, SceneLoadedHandler handler) {
    sceneLoaded_.push_back({&owner, std::move(handler)});
}

void Engine::UnsubscribeAll(const Behaviour& owner) {
    // The owner serves only as an address to compare, and all its subscriptions go together.
    std::erase_if(sceneLoaded_, [&](const Subscription& s) { return s.owner == &owner; });
}

void Engine::NotifyPause(bool paused) {
    if (!scene_)
        return;
    // The loop walks its own copy, so a hook that changes the scene's list cannot upset the
    // iteration.
    const std::vector<Behaviour*> list = scene_->Behaviours();
    for (Behaviour* b : list) {
        if (b->Started() && !b->IsRemoved())
            b->OnApplicationPause(paused);
    }
}

void Engine::NotifyQuit() {
    if (!scene_)
        return;
    const std::vector<Behaviour*> list = scene_->Behaviours();
    for (Behaviour* b : list) {
        if (b->Started() && !b->IsRemoved())
            b->OnApplicationQuit();
    }
}

bool Engine::OpenUrl(std::string_view url) {
    if (!IsSafeWebAddress(url)) {
        GetLog().Write("refused to open \"" + std::string(url) + "\": only http and https pages");
        return false;
    }
    if (!services_.services || !services_.services->OpenUrl(std::string(url))) {
        GetLog().Write("could not open \"" + std::string(url) + "\"");
        return false;
    }
    return true;
}

bool Engine::OpenLocalPage(std::string_view resourcePath) {
    const std::optional<std::filesystem::path> file =
        services_.resources ? services_.resources->Locate(resourcePath, "") : std::nullopt;
    if (!file) {
        GetLog().Write("no page \"" + std::string(resourcePath) + "\" among the game's resources");
        return false;
    }
    std::error_code ec;
    // FileUrl needs an absolute path. If links cannot be resolved, the plain absolute form is used
    // instead.
    std::filesystem::path absolute = std::filesystem::weakly_canonical(*file, ec);
    if (ec)
        absolute = std::filesystem::absolute(*file, ec);
    const std::string url = FileUrl(absolute);
    // Goes straight to the service, because this class's own OpenUrl accepts only http and https.
    if (!services_.services || !services_.services->OpenUrl(url)) {
        GetLog().Write("could not open \"" + url + "\"");
        return false;
    }
    return true;
}

const Settings& Engine::GetSettings() const {
    // Static, so the returned reference stays valid after the call.
    static const Settings builtIn;
    return services_.settings ? *services_.settings : builtIn;
}

void Engine::LoadBanner(const BannerRequest& request) {
    // Remembered even without device services, so Banner() still reports the request.
    banner_ = request;
    if (services_.services)
        services_.services->LoadBanner(request);
}

void Engine::PlaySound(int channel, const AudioClip& clip, float volume) {
    // At the limit the oldest entry makes room. Sounds are recorded even when there is no audio
    // device.
    if (sounds_.size() >= kMaxRecordedSounds)
        sounds_.erase(sounds_.begin());
    sounds_.push_back({frameCount_, channel, clip.path});
    if (services_.audio)
        services_.audio->Play(channel, clip, volume);
}

std::vector<PlayedSound> Engine::TakePlayedSounds() {
    std::vector<PlayedSound> out;
    // The swap empties the record, so each sound is handed out once.
    out.swap(sounds_);
    return out;
}

}  // namespace engine
