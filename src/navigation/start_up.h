#pragma once
// The start-up screen, the first scene of a run: its start button goes on to the title, its
// detail button opens the privacy-policy page in the browser. Neither is ever refused.

#include "platform/component.h"

namespace game {

class SoundControl;

class StartUp : public engine::Behaviour {
  public:
    SoundControl* soundControl = nullptr;  // "SoundCtrl", found on creation

    void Start() override;

    void TapStartButton();
    // Opens the page named by the privacyPolicyUrl setting: an http(s) address in the browser, a
    // plain file name as the page shipped with the game. Anything else (a path, another scheme)
    // is refused with a log line; the tap still sounds, as the player did nothing wrong.
    void TapDetailButton();

    static constexpr const char* NextScene = "Title";
};

}  // namespace game
