#pragma once
/// What the desktop offers the game besides drawing and sound: web pages in the system browser
/// (SDL_OpenURL, no shell), and the game's own house banner as the banner advert. Nothing goes
/// to the network. Lifetime: borrows the resource loader, which must outlive it.

#include <string>
#include <utility>

#include "platform/services.h"

namespace engine {

class Resources;
struct Sprite;

class DrawList;
class Scene;

class DesktopServices : public PlatformServices {
  public:
    static constexpr const char* kBannerSprite = "UI/Banner_House";
    static constexpr const char* kBannerLine = "マイルームを家具でかざろう！";

    // What the game's own pages are under in the browser's packed file system.
    static constexpr const char* kPackedPages = "file:///resources/";

    // `servedBeside`: addresses under this prefix open relative to the page that shows the
    // game (the browser build passes kPackedPages); empty on the desktop.
    explicit DesktopServices(Resources& resources, std::string servedBeside = "")
        : resources_(resources), servedBeside_(std::move(servedBeside)) {}

    bool OpenUrl(const std::string& url) override;
    void LoadBanner(const BannerRequest& request) override;

    bool BannerShown() const { return bannerShown_; }
    // The banner picture; null (a plain strip is drawn) when the resources lack it.
    const Sprite* BannerSprite() const { return bannerSprite_; }

  private:
    Resources& resources_;
    std::string servedBeside_;
    bool bannerShown_ = false;
    const Sprite* bannerSprite_ = nullptr;
};

// A picture's draw list, made again: the scene (null for none), coming in over `fadeFrames`
// when it is new, and the banner of `services` (null for none) when it is shown.
void BuildPicture(DrawList& list, const Scene* scene, int fadeFrames,
                  const DesktopServices* services);

}  // namespace engine
