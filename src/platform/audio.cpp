/*
 * Hands a source's clip, channel and volume to the engine.
 */
#include "platform/audio.h"

#include "platform/engine.h"

namespace engine {

void AudioSource::Play() {
    if (clip)
        GetEngine().PlaySound(channel, *clip, volume);
}

}  // namespace engine
