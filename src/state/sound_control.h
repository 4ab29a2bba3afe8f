#pragma once
// The sound-effect player on the "SoundCtrl" object: the game's clips on two channels. A sound on
// a channel cuts off what that channel was playing; channels 0 and 1 overlap. With the player's
// sound switch off (the save's "sound" entry at 0) every sound still plays, at volume 0.

#include <vector>

namespace engine {
class UIText;
}  // namespace engine

#include "platform/audio.h"
#include "platform/component.h"

namespace game {

class SoundControl : public engine::Behaviour {
  public:
    const engine::AudioClip* soundTap = nullptr;
    const engine::AudioClip* soundTapCancel = nullptr;
    const engine::AudioClip* soundMining = nullptr;
    const engine::AudioClip* soundBreak = nullptr;
    const engine::AudioClip* soundMgRemove = nullptr;
    const engine::AudioClip* soundMgMiss = nullptr;
    const engine::AudioClip* soundMgFault = nullptr;
    const engine::AudioClip* soundMgSuccess = nullptr;
    const engine::AudioClip* soundExJump = nullptr;
    const engine::AudioClip* soundExHit = nullptr;
    const engine::AudioClip* soundExGet = nullptr;
    const engine::AudioClip* soundExResult = nullptr;
    const engine::AudioClip* soundRmSet = nullptr;
    const engine::AudioClip* soundRmRemove = nullptr;
    const engine::AudioClip* soundLvUp = nullptr;
    const engine::AudioClip* soundPurchase = nullptr;
    std::vector<engine::AudioSource*> audioSource;

    void Start() override;

    void SETap() { Play(0, soundTap); }
    void SETapCancel() { Play(0, soundTapCancel); }
    void SEMining() { Play(0, soundMining); }
    void SEBreak() { Play(1, soundBreak); }
    void SEMgRemove() { Play(0, soundMgRemove); }
    void SEMgMiss() { Play(0, soundMgMiss); }
    void SEMgFault() { Play(1, soundMgFault); }
    void SEMgSuccess() { Play(1, soundMgSuccess); }
    void SEExJump() { Play(1, soundExJump); }
    void SEExHit() { Play(0, soundExHit); }
    void SEExGet() { Play(0, soundExGet); }
    void SEExResult() { Play(1, soundExResult); }
    void SERmSet() { Play(0, soundRmSet); }
    void SERmRemove() { Play(0, soundRmRemove); }
    void SELvUp() { Play(0, soundLvUp); }
    // A bought piece of furniture: a short chime of its own, over the button's tap.
    void SEPurchase() { Play(1, soundPurchase); }

    // The save entry of the sound switch: 1 (or missing) on, 0 off.
    static constexpr const char* Key_Sound = "sound";
    bool SoundOn() const;

    // Loads the clips by their resource paths ("Sounds/Tap", ...).
    void LoadClips(engine::Resources& resources);

  private:
    void Play(size_t channel, const engine::AudioClip* clip);
};

// The on-screen sound switch: a tap turns the sound off or on, keeps the choice in the save at
// once and shows it on its label ("サウンド：オン" / "サウンド：オフ").
class SoundSwitch : public engine::Behaviour {
  public:
    engine::UIText* label = nullptr;
    SoundControl* soundControl = nullptr;

    void Start() override;
    void Toggle();

  private:
    void ShowState();
};

}  // namespace game
