#pragma once
// The banner advert at the top of the screen: on creation it asks the device for a banner of the
// smart size (full width, the service picks the height) at the top, for the game's ad unit (a
// setting), with a plain request. The banner then stays for the rest of the run; it is never
// hidden or removed.
//
// Every scene after the title carries one. The first one requests the banner; the later ones
// find it already up for the same ad unit and leave it alone, so a run never stacks banners.

#include "platform/component.h"

namespace game {

class AdBanner : public engine::Behaviour {
  public:
    void Start() override;
};

}  // namespace game
