#pragma once
// What the game asks of the device besides drawing and sound: opening a web page and showing
// the banner advert. The desktop backend implements these; tests use the defaults.

#include <string>

namespace engine {

struct BannerRequest {
    enum class Size { Smart };  // full screen width, height chosen by the service
    enum class Position { Top };
    std::string adUnitId;
    Size size = Size::Smart;
    Position position = Position::Top;
};

class PlatformServices {
  public:
    virtual ~PlatformServices() = default;
    // Hands an already checked http(s) address to the system browser, without a shell.
    virtual bool OpenUrl(const std::string& url) {
        (void)url;
        return false;
    }
    // Loads and shows a banner; it stays for the rest of the run.
    virtual void LoadBanner(const BannerRequest& request) { (void)request; }
};

}  // namespace engine
