/*
 * Keeps the registered clips itself so that the backend can be exchanged while the program runs.
 * SetBackend stops the old backend and hands each stored clip to the new one; Open and Reset both
 * go through it. Passing null selects the silent backend, which lets callers use backend() without
 * a null check.
 */
#include "engine/audio/Audio.h"

#include "engine/base/Log.h"

namespace eng {

Audio::Audio() : backend_(CreateSilentAudioBackend()) {}

Audio& Audio::Get() {
    static Audio a;
    return a;
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> b) {
    if (backend_) backend_->StopAll();
    backend_ = b ? std::move(b) : CreateSilentAudioBackend();
    for (auto& [name, clip] : clips_) backend_->AddClip(clip);
}

std::string Audio::Open(bool headless) {
    if (!headless) {
        std::string why;
        if (auto sdl = CreateSdlAudioBackend(&why)) {
            SetBackend(std::move(sdl));
            return backend_->name();
        }
        Log::Warn("No audio device ({}); sounds are silent", why);
    }
    SetBackend(nullptr);
    return backend_->name();
}

void Audio::AddClip(AudioClip clip) {
    std::string name = clip.name;
    auto& slot = clips_[name];
    slot = std::move(clip);
    // Passes the stored clip, since the argument has been moved from.
    backend_->AddClip(slot);
}

void Audio::AddClip(const std::string& name, std::vector<std::int16_t> samples, int sampleRate,
                    int channels) {
    AddClip(AudioClip{name, sampleRate, channels, std::move(samples)});
}

const AudioClip* Audio::FindClip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

void Audio::Reset() {
    // Cleared before the swap, or SetBackend would register the old clips with the new backend.
    clips_.clear();
    SetBackend(nullptr);
    mixer_ = AudioMixer();
    listenerVolume = 1;
}

}  // namespace eng
