#pragma once
// The game's sound: one backend (silent until the program opens a device), the clips by name, the mixer
// and the listener volume. Lives for the whole program, across scene loads.
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace eng {

class Audio {
public:
    static Audio& Get();

    AudioBackend& backend() { return *backend_; }
    /// Swaps the backend; every registered clip moves to the new one. Null installs the silent one.
    void SetBackend(std::unique_ptr<AudioBackend> b);
    /// Tries the device (SDL_mixer) unless headless; falls back to silence. Returns the backend's name.
    std::string Open(bool headless);

    /// Registers (or replaces) a clip; its name is the key.
    void AddClip(AudioClip clip);
    /// 16-bit PCM given by name, rate and channel count.
    void AddClip(const std::string& name, std::vector<std::int16_t> samples, int sampleRate,
                 int channels = 1);
    const AudioClip* FindClip(const std::string& name) const;

    AudioMixer& mixer() { return mixer_; }
    /// The listener's volume (0..1), on top of every group.
    float listenerVolume = 1;

    /// Silent backend, no clips, the default mixer (tests).
    void Reset();

private:
    Audio();
    std::unique_ptr<AudioBackend> backend_;
    std::map<std::string, AudioClip> clips_;
    AudioMixer mixer_;
};

}  // namespace eng
