/*
 * Plays sound effects on the audio sources found under one object and switches them on or off
 * through a single store entry. The player reads that entry again for each sound and the switch
 * only writes it, so neither has to tell the other about a change. A missing entry counts as on in
 * both.
 */
#include "state/sound_control.h"

#include "platform/engine.h"
#include "platform/key_value_store.h"
#include "platform/resources.h"
#include "platform/scene_object.h"
#include "platform/ui.h"

namespace game {

void SoundControl::Start() {
    audioSource = Object().GetComponentsInChildren<engine::AudioSource>(true);
}

void SoundControl::Play(size_t channel, const engine::AudioClip* clip) {
    // Another behaviour's creation step may ask for a sound before this one has run its own.
    if (audioSource.empty())
        Start();
    // A channel without a source is skipped: with a single source, the sounds of channel 1 are
    // dropped.
    if (channel >= audioSource.size())
        return;
    engine::AudioSource& source = *audioSource[channel];
    source.clip = clip;
    // Set at the start of each sound only, so a toggle does not touch the volume of a channel
    // until its next sound.
    source.volume = SoundOn() ? 1.0f : 0.0f;
    source.Play();
}

// Until this has run the clip pointers are null, and Play hands them to the source as they are.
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
    soundPurchase = r.LoadClip("Sounds/Purchase");
}

bool SoundControl::SoundOn() const {
    return GetEngine().Store().GetInt(Key_Sound, 1) != 0;
}

void SoundSwitch::Start() {
    ShowState();
}

void SoundSwitch::Toggle() {
    engine::KeyValueStore& store = GetEngine().Store();
    const bool on = store.GetInt(SoundControl::Key_Sound, 1) != 0;
    // Must come before SETap, whose volume SoundOn reads back from the store: going from 1 to 0,
    // the tap already plays at volume 0.
    store.SetInt(SoundControl::Key_Sound, on ? 0 : 1);
    store.Flush();
    if (soundControl)
        soundControl->SETap();  // heard only when the sound has just come on
    ShowState();
}

void SoundSwitch::ShowState() {
    if (label)
        label->SetText(GetEngine().Store().GetInt(SoundControl::Key_Sound, 1) != 0
                           ? "サウンド：オン"
                           : "サウンド：オフ");
}

}  // namespace game
