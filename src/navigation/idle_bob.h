#pragma once
// A gentle idle float for the art of the start-up and title screens: the object rises by
// `height` and settles back, eased, for as long as its scene lasts. Both legs are absolute
// moves between the rest height and the top, so hours of bobbing never drift.
//
// Cost: one tween at a time. Lifetime: the tweens end with the object or the scene; nothing
// is called back after that.

#include "platform/component.h"

namespace game {

class IdleBob : public engine::Behaviour {
  public:
    float height = 6;     // world units above the rest position
    float period = 3.2f;  // seconds for a rise and a fall

    void Start() override;

  private:
    void Rise();
    void Fall();

    float restY_ = 0;
};

}  // namespace game
