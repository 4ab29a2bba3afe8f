/*
 * Finds the sound component on Start and, when the start button is tapped, sounds the tap and
 * loads the next scene.
 */
#include "navigation/titlte.h"

#include <cassert>

#include "state/sound_control.h"

namespace game {

void Titlte::Start() {
    soundControl = FindComponent<SoundControl>("SoundCtrl");
    assert(soundControl && "Titlte: the scene needs a \"SoundCtrl\" object (AddSoundCtrl)");
}

void Titlte::TapStartButton() {
    soundControl->SETap();
    LoadScene(NextScene);
}

}  // namespace game
