#include "state/sound_control.h"

#include "platform/resources.h"
#include "platform/scene_object.h"

namespace game {

void SoundControl::Start() {
    audioSource = Object().GetComponentsInChildren<engine::AudioSource>(true);
}

void SoundControl::Play(size_t channel, const engine::AudioClip* clip) {
    // Another behaviour's creation step may ask for a sound before this one has run its own.
    if (audioSource.empty())
        Start();
    if (channel >= audioSource.size())
        return;
    engine::AudioSource& source = *audioSource[channel];
    source.clip = clip;
    source.Play();
}

void SoundControl::LoadClips(engine::Resources& r) {
    soundTap = r.LoadClip("Sounds/Tap");
    soundTapCancel = r.LoadClip("Sounds/TapCancel");
    soundMining = r.LoadClip("Sounds/Mining");
    soundBreak = r.LoadClip("Sounds/Break");
    soundMgRemove = r.LoadClip("Sounds/MgRemove");
    soundMgMiss = r.LoadClip("Sounds/MgMiss");
    soundMgFault = r.LoadClip("Sounds/MgFault");
    soundMgSuccess = r.LoadClip("Sounds/MgSuccess");
    soundExJump = r.LoadClip("Sounds/ExJump");
    soundExHit = r.LoadClip("Sounds/ExHit");
    soundExGet = r.LoadClip("Sounds/ExGet");
    soundExResult = r.LoadClip("Sounds/ExResult");
    soundRmSet = r.LoadClip("Sounds/RmSet");
    soundRmRemove = r.LoadClip("Sounds/RmRemove");
    soundLvUp = r.LoadClip("Sounds/LvUp");
}

}  // namespace game
