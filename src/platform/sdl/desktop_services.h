#pragma once
// What the desktop offers the game besides drawing and sound: web pages open in the system
// browser (SDL_OpenURL, which starts the browser without a shell), and the banner advert,
// which on the desktop is the game's own house banner: the "UI/Banner_House" picture across
// the top of the view with one line of text, shown from the first request on. Nothing goes to
// the network.
//
// Lifetime: borrows the resource loader, which must outlive it.

#include <string>

#include "platform/services.h"

namespace engine {

class Resources;
struct Sprite;

class DesktopServices : public PlatformServices {
  public:
    static constexpr const char* kBannerSprite = "UI/Banner_House";
    static constexpr const char* kBannerLine = "マイルームを家具でかざろう！";

    explicit DesktopServices(Resources& resources) : resources_(resources) {}

    bool OpenUrl(const std::string& url) override;
    void LoadBanner(const BannerRequest& request) override;

    bool BannerShown() const { return bannerShown_; }
    // The banner picture; null (a plain strip is drawn) when the resources lack it.
    const Sprite* BannerSprite() const { return bannerSprite_; }

  private:
    Resources& resources_;
    bool bannerShown_ = false;
    const Sprite* bannerSprite_ = nullptr;
};

}  // namespace engine
