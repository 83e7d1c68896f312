/*
 * Stands in for a sound device by keeping time only. AddClip stores a clip's length, Play turns it
 * into an end time, and the queries compare that with the unscaled clock. No callback marks the
 * end of a voice: it simply stops counting as playing once its time has passed.
 */
#include <map>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Time.h"

namespace eng {

namespace {

// Headless: voices last as long as their clip would play (by unscaled time), so sources report
// isPlaying as they would with a device.
class SilentAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "silent"; }

    void AddClip(const AudioClip& clip) override { lengths_[clip.name] = clip.length(); }

    VoiceId Play(const std::string& clip, float gain, float pitch, bool loop) override {
        auto it = lengths_.find(clip);
        // Also keeps the division below away from zero.
        if (it == lengths_.end() || pitch <= 0) return 0;
        // Expired voices are dropped only here, once more than 256 entries have piled up.
        if (voices_.size() > 256)
            std::erase_if(voices_, [this](const auto& v) { return !IsPlaying(v.first); });
        VoiceId id = ++next_;
        // A 3 second clip at pitch 1.5 ends 2 seconds from now.
        voices_[id] = {Time::unscaledTime() + it->second / pitch, gain, loop};
        return id;
    }

    void SetGain(VoiceId v, float gain) override {
        if (auto it = voices_.find(v); it != voices_.end()) it->second.gain = gain;
    }

    void Stop(VoiceId v) override { voices_.erase(v); }

    bool IsPlaying(VoiceId v) const override {
        auto it = voices_.find(v);
        if (it == voices_.end()) return false;
        // A looping voice ignores its end time and lasts until it is stopped.
        return it->second.loop || Time::unscaledTime() < it->second.endsAt;
    }

    float Gain(VoiceId v) const override {
        auto it = voices_.find(v);
        return it != voices_.end() && IsPlaying(v) ? it->second.gain : 0;
    }

    void StopAll() override { voices_.clear(); }

    int playingCount() const override {
        int n = 0;
        for (auto& [id, v] : voices_) n += IsPlaying(id) ? 1 : 0;
        return n;
    }

private:
    struct Voice {
        float endsAt;
        float gain;
        bool loop;
    };
    std::map<std::string, float> lengths_;
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSilentAudioBackend() {
    return std::make_unique<SilentAudioBackend>();
}

}  // namespace eng
