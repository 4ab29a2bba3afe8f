#pragma once
// Audio sources. A source plays one clip at a time on its channel: playing a clip cuts off what
// that channel was playing, and different channels overlap. Devices are the backend's; without
// one (headless, --mute) sounds are silent but still recorded for the automation protocol.

#include "platform/component.h"
#include "platform/resources.h"

namespace engine {

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // Starts `clip` on `channel` from the beginning, stopping what that channel played.
    virtual void Play(int channel, const AudioClip& clip, float volume) = 0;
    virtual bool IsPlaying(int channel) const = 0;
};

class AudioSource : public Component {
  public:
    AudioSource() = default;
    explicit AudioSource(int channel_) : channel(channel_) {}

    const AudioClip* clip = nullptr;
    int channel = 0;
    float volume = 1;

    // Plays `clip` from the beginning; nothing when there is no clip.
    void Play();
};

}  // namespace engine
