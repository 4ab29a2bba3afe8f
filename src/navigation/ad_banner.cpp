/*
 * Requests a banner through the engine, which outlives this object, unless one is already up.
 */
#include "navigation/ad_banner.h"

#include "platform/engine.h"
#include "platform/settings.h"

namespace game {

void AdBanner::Start() {
    engine::Engine& engine = GetEngine();
    const std::string& adUnitId = engine.GetSettings().adUnitId;
    // A banner for a different ad unit does not count, so the request still goes out.
    if (engine.Banner() && engine.Banner()->adUnitId == adUnitId)
        return;
    engine::BannerRequest request;
    request.adUnitId = adUnitId;
    request.size = engine::BannerRequest::Size::Smart;
    request.position = engine::BannerRequest::Position::Top;
    engine.LoadBanner(request);
}

}  // namespace game
