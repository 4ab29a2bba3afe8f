#pragma once
// The title screen: its start button goes into the mine. Never refused.

#include "platform/component.h"

namespace game {

class SoundControl;

class Titlte : public engine::Behaviour {
  public:
    SoundControl* soundControl = nullptr;  // "SoundCtrl", found on creation

    void Start() override;

    void TapStartButton();

    static constexpr const char* NextScene = "Mine";
};

}  // namespace game
