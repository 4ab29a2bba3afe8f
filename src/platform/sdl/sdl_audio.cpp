/*
 * Plays clips through SDL_mixer in stages that do not go back: sounds are held until Open, which
 * replays them or, on failure, drops them, and Close ends sound for good. `tried_` and `open_`
 * together tell the stage. Play readies the channel with EnsureChannel and the sound with ChunkOf.
 * Clips are known by their address, so a held one must still be alive when Open runs.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/resources.h"

namespace engine {
namespace {

#if defined(__linux__) && !defined(__ANDROID__)
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card ALSA prints lines of its own before SDL reports the failure, which the
// game logs in one line: the library SDL opens is given a handler that says nothing first.
void QuietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa)
        return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto* set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(IgnoreAlsaMessage);
    // Kept open: SDL's own dlopen shares this copy and its handler.
}
#else
void QuietAlsa() {}
#endif

}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
    Close();
}

void SdlAudioDevice::Close() {
    tried_ = true;  // no reopening after a close
    held_.clear();
    // Playback stops first, the chunks are freed while the mixer is still open, and the device
    // closes before its subsystem.
    if (open_)
        Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : chunks_) {
        if (chunk)
            Mix_FreeChunk(chunk);
    }
    chunks_.clear();
    if (open_)
        Mix_CloseAudio();
    // Clearing both flags lets the destructor call Close again without closing or quitting
    // anything twice.
    open_ = false;
    if (subsystemStarted_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = false;
}

bool SdlAudioDevice::Open() {
    // A later call repeats the first outcome, and after Close it gives false.
    if (tried_)
        return open_;
    tried_ = true;
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.Write(std::string("no audio device (") + SDL_GetError() + "): the game is silent");
        held_.clear();
        return false;
    }
    subsystemStarted_ = true;
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSamples) != 0) {
        log_.Write(std::string("no audio device (") + Mix_GetError() + "): the game is silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
        held_.clear();
        return false;
    }
    open_ = true;
    channels_ = Mix_AllocateChannels(kMinChannels);
    // `open_` must be true by now: with `tried_` set and `open_` false, Play would drop these
    // sounds. They replay in the order asked, so of two on one channel the later is heard.
    const std::vector<Held> held = std::move(held_);
    held_.clear();
    for (const Held& h : held)
        Play(h.channel, *h.clip, h.volume);
    return true;
}

bool SdlAudioDevice::EnsureChannel(int channel) {
    if (channel < 0 || channel >= kMaxChannels) {
        log_.Write("no sound channel " + std::to_string(channel) + " (0 to " +
                   std::to_string(kMaxChannels - 1) + ")");
        return false;
    }
    // Asking for channel 11 with 8 allocated raises the count to 12. The check below still refuses
    // the channel if the mixer allocated fewer.
    if (channel >= channels_)
        channels_ = Mix_AllocateChannels(channel + 1);
    return channel < channels_;
}

Mix_Chunk* SdlAudioDevice::ChunkOf(const AudioClip& clip) {
    // The null entry goes in before the load, so a clip that fails is logged once and not read
    // again at each play.
    auto [it, fresh] = chunks_.try_emplace(&clip, nullptr);
    if (fresh) {
        it->second = Mix_LoadWAV(clip.file.c_str());
        if (!it->second) {
            log_.Write("could not load sound \"" + clip.path + "\" (" + clip.file.string() +
                       "): " + Mix_GetError());
        }
    }
    return it->second;
}

void SdlAudioDevice::Play(int channel, const AudioClip& clip, float volume) {
    if (!open_) {
        // Sounds past kMaxHeld are dropped, as are those asked for after a failed open or a close.
        if (!tried_ && held_.size() < kMaxHeld)
            held_.push_back({channel, &clip, volume});
        return;
    }
    if (!EnsureChannel(channel))
        return;
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk)
        return;
    // A clamp lets NaN through, so a volume that is not finite plays at full. A volume of 0.5
    // becomes 0.5 * 128 = 64 for the mixer.
    const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
    // On a named channel the mixer stops what it played and starts this clip from the start.
    if (Mix_PlayChannel(channel, chunk, 0) < 0) {
        log_.Write("could not play sound \"" + clip.path + "\": " + Mix_GetError());
    }
}

bool SdlAudioDevice::IsPlaying(int channel) const {
    // The mixer takes -1 as all channels, so a negative number must not reach it.
    if (!open_ || channel < 0 || channel >= channels_)
        return false;
    // A paused channel still counts as playing.
    return Mix_Playing(channel) != 0;
}

void SdlAudioDevice::SetPaused(bool paused) {
    if (!open_)
        return;
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

}  // namespace engine
