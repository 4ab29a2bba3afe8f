#include "platform/sdl/web_services.h"

namespace engine {

bool WebServices::OpenUrl(const std::string& url) {
    const std::string packed = kPackedResources;
    if (url.compare(0, packed.size(), packed) == 0)
        return DesktopServices::OpenUrl(url.substr(packed.size()));  // beside index.html
    return DesktopServices::OpenUrl(url);
}

}  // namespace engine
