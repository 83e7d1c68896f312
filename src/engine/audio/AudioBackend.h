#pragma once
// Where voices are mixed: a device (SDL_mixer) or nowhere (the silent backend, headless or without an
// audio device). A voice is one playing instance of a clip; ids are never reused, so a stale id is
// simply not playing.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace eng {

using VoiceId = std::uint64_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    /// Makes a clip playable (again, when replaced under the same name).
    virtual void AddClip(const AudioClip& clip) = 0;
    /// Starts a voice with a linear gain (0..1) and a pitch (playback-rate factor); 0 when it cannot.
    virtual VoiceId Play(const std::string& clip, float gain, float pitch, bool loop) = 0;
    virtual void SetGain(VoiceId v, float gain) = 0;
    virtual void Stop(VoiceId v) = 0;
    virtual bool IsPlaying(VoiceId v) const = 0;
    /// The gain a voice was last given (0 once it stopped).
    virtual float Gain(VoiceId v) const = 0;
    virtual void StopAll() = 0;
    /// Voices playing now.
    virtual int playingCount() const = 0;
};

/// Plays nothing, but keeps voices "playing" for their clip's length in real (unscaled) time.
std::unique_ptr<AudioBackend> CreateSilentAudioBackend();
/// Opens the default audio device through SDL_mixer; null (and the reason in error) when there is none.
std::unique_ptr<AudioBackend> CreateSdlAudioBackend(std::string* error = nullptr);

}  // namespace eng
