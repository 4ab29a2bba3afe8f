/*
 * Passes web addresses to SDL, remembers the house banner once asked for, and rebuilds a draw list
 * from scene, fade and banner, so a strip appears only after LoadBanner has run.
 */
#include "platform/sdl/desktop_services.h"

#include <SDL.h>

#include "platform/draw_list.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace engine {

bool DesktopServices::OpenUrl(const std::string& url) {
    const bool beside = !servedBeside_.empty() && url.starts_with(servedBeside_);
    if (SDL_OpenURL(beside ? url.c_str() + servedBeside_.size() : url.c_str()) != 0) {
        resources_.GetLog().Write("the browser did not start: " + std::string(SDL_GetError()));
        return false;
    }
    return true;
}

void DesktopServices::LoadBanner(const BannerRequest& request) {
    (void)request;  // the house banner needs no ad unit, and a smart banner at the top is all
    if (bannerShown_)
        return;
    // Set before the lookup, so a missing picture still counts as shown and is not looked up
    // again.
    bannerShown_ = true;
    bannerSprite_ = resources_.LoadSprite(kBannerSprite);
}

void BuildPicture(DrawList& list, const Scene* scene, int fadeFrames,
                  const DesktopServices* services) {
    list.Clear();
    list.SetSceneFade(fadeFrames);
    if (scene)
        list.Build(*scene);
    if (services && services->BannerShown())
        list.AddBanner(services->BannerSprite(), DesktopServices::kBannerLine);
}

}  // namespace engine
