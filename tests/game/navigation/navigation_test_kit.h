#pragma once
// What the navigation tests add to the game test kit: a device that records the pages it is
// asked to open and the banners it is asked to show, wired into the headless runner.

#include <string>
#include <vector>

#include "game/game_test_kit.h"
#include "platform/services.h"

namespace game::test {

class RecordingDevice : public engine::PlatformServices {
  public:
    bool OpenUrl(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    void LoadBanner(const engine::BannerRequest& request) override { banners.push_back(request); }

    std::vector<std::string> opened;
    std::vector<engine::BannerRequest> banners;
};

class NavigationTest : public GameTest {
  protected:
    NavigationTest() { Rebuild({}); }

    // A new runner on the same save file with `device` as its device and `extraRoots` before
    // the game's resources.
    void Rebuild(const std::vector<std::filesystem::path>& extraRoots) {
        store.reset();
        engine::HeadlessRunner::Options options;
        options.random = &random;
        options.services = &device;
        options.resourceRoots.insert(options.resourceRoots.begin(), extraRoots.begin(),
                                     extraRoots.end());
        runner = std::make_unique<engine::HeadlessRunner>(options);
        OpenStore();
        RegisterGameScenes(Engine());
    }

    engine::Settings& Settings() { return runner->GetSettings(); }

    RecordingDevice device;
};

}  // namespace game::test
