#pragma once
// What the game's behaviour tests share: the real scenes in the headless runner, a real save
// file in a temporary directory, a scripted random source, and ways to find and tap controls
// by their handler name ("Menu.TapShop") or by their text, as a player would.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/physics.h"
#include "platform/sqlite_store.h"
#include "platform/tap_target.h"
#include "platform/ui.h"
#include "scenes/scenes.h"
#include "state/game_data.h"
#include "state/sound_control.h"

namespace game::test {

// A fresh directory under the system's temporary folder, removed at the end.
class TempDir {
  public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "hamster-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline std::filesystem::path TestData(const std::string& name) {
    return std::filesystem::path(HM_TEST_DATA_DIR) / name;
}

class GameTest : public ::testing::Test {
  protected:
    // `extraRoots` come before the game's own resources (a test catalogue, say).
    explicit GameTest(std::vector<std::filesystem::path> extraRoots = {}) {
        engine::HeadlessRunner::Options options;
        options.random = &random;
        for (auto it = extraRoots.rbegin(); it != extraRoots.rend(); ++it) {
            options.resourceRoots.insert(options.resourceRoots.begin(), *it);
        }
        runner = std::make_unique<engine::HeadlessRunner>(options);
        OpenStore();
        RegisterGameScenes(runner->GetEngine());
    }

    // (Re)opens the save file in the data directory, as a restart of the game would.
    void OpenStore() {
        store.reset();
        store = engine::SqliteStore::Open(dataDir.Path(), runner->GetLog());
        runner->UseStore(*store);
    }

    engine::Engine& Engine() { return runner->GetEngine(); }
    engine::Scene& Scene() { return runner->CurrentScene(); }
    engine::Log& Log() { return runner->GetLog(); }

    // Starts `name` as the first scene and runs its first frame (creation steps included).
    void StartScene(const std::string& name, int frames = 1) {
        ASSERT_TRUE(Engine().StartWith(name)) << name;
        runner->Step(frames);
    }
    // Loads `name` the way the game does (at the end of a frame) and runs the new scene's first
    // frame.
    void GoTo(const std::string& name) {
        Engine().LoadScene(name);
        runner->Step(1);
        ASSERT_EQ(Scene().Name(), name);
        runner->Step(1);
    }
    void Step(int frames = 1) { runner->Step(frames); }

    GameData& Data() {
        engine::SceneObject* o = Scene().Find("GameData");
        EXPECT_NE(o, nullptr) << "no GameData in " << Scene().Name();
        return *o->GetComponent<GameData>();
    }

    template <class T>
    T* FindBehaviour(const std::string& objectName) {
        engine::SceneObject* o = Scene().FindAny(objectName);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // Where a control bound to `handler` can be tapped (engine::FindTapTarget).
    std::optional<engine::Vec2> FindHandler(const std::string& handler) {
        return engine::FindTapTarget(Scene(), handler);
    }

    // Taps the control bound to `handler` (press, then release a frame later).
    void TapHandler(const std::string& handler) {
        const auto at = FindHandler(handler);
        ASSERT_TRUE(at.has_value())
            << "no control bound to " << handler << " in " << Scene().Name();
        runner->Tap(at->x, at->y);
    }
    void TapAt(float x, float y) { runner->Tap(x, y); }

    // The first active UI text whose content is `text`, or null.
    engine::UIText* FindText(const std::string& text) {
        engine::UIText* found = nullptr;
        Scene().ForEachObject([&](engine::SceneObject& o) {
            if (found || !o.ActiveInHierarchy())
                return;
            auto* t = o.GetComponent<engine::UIText>();
            if (t && t->text == text)
                found = t;
        });
        return found;
    }

    // Clip names played since the last call ("Sounds/Tap", ...).
    std::vector<std::string> Sounds() {
        std::vector<std::string> names;
        for (const auto& s : Engine().TakePlayedSounds())
            names.push_back(s.clip);
        return names;
    }
    // Developer log lines written since the last call.
    std::vector<std::string> NewLog() { return Log().TakeNew(); }

    TempDir dataDir;
    engine::ScriptedRandom random;
    std::unique_ptr<engine::HeadlessRunner> runner;
    std::unique_ptr<engine::SqliteStore> store;
};

}  // namespace game::test
