#pragma once
/// The sound device on SDL_mixer: each game channel a mixer channel (a clip cuts off what its
/// channel played; channels overlap). Opened when the caller says (Open), sounds asked for
/// before then held; without a device, one log line and silence.
///
/// Cost: Play is a hash lookup and a mixer call; a clip's first play reads its file on the
/// calling thread. Lifetime: closes the device on destruction; the log must outlive it.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio.h"

struct Mix_Chunk;

namespace engine {

class Log;

class SdlAudioDevice : public AudioDevice {
  public:
    static constexpr int kMinChannels = 8;
    static constexpr int kMaxChannels = 64;  // higher channel numbers are a game error, logged
    static constexpr int kFrequency = 44100;
    static constexpr int kChunkSamples = 512;  // about 12 ms of latency at 44.1 kHz
    static constexpr size_t kMaxHeld = 16;     // sounds held until the device opens

    explicit SdlAudioDevice(Log& log) : log_(log) {}
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the audio subsystem and the device once; returns whether sound will be heard.
    bool Open();
    // Stops every sound, frees the clips and closes the device; later sounds are dropped. Must
    // run before SDL itself is shut down (the destructor calls it too).
    void Close();

    void Play(int channel, const AudioClip& clip, float volume) override;
    bool IsPlaying(int channel) const override;
    // While the application is in the background every channel is paused.
    void SetPaused(bool paused);

  private:
    Mix_Chunk* ChunkOf(const AudioClip& clip);
    bool EnsureChannel(int channel);

    struct Held {
        int channel;
        const AudioClip* clip;
        float volume;
    };

    Log& log_;
    bool tried_ = false;
    bool open_ = false;
    bool subsystemStarted_ = false;
    int channels_ = 0;
    std::unordered_map<const AudioClip*, Mix_Chunk*> chunks_;  // null: could not be loaded
    std::vector<Held> held_;
};

}  // namespace engine
