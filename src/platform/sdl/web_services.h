#pragma once
/// The desktop's services in a browser page: web addresses open in a new tab; the game's own
/// pages, which the engine hands on as file:// addresses under the packed resource folder, open
/// as the copies served beside the game's page (the build puts them there).

#include <string>

#include "platform/sdl/desktop_services.h"

namespace engine {

class WebServices final : public DesktopServices {
  public:
    static constexpr const char* kPackedResources = "file:///resources/";

    using DesktopServices::DesktopServices;
    bool OpenUrl(const std::string& url) override;
};

}  // namespace engine
