/*
 * Plays clips through SDL_mixer channels. AddClip stores the source samples; Play asks Variant for
 * a copy converted to the device format at the wanted pitch, made on first use and cached, then
 * starts it on a free channel. A voice id remembers its channel and chunk, and later calls check
 * that the channel still belongs to that id, because channels are reused. The factory opens the
 * device, and the backend's destructor closes it.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

namespace {

constexpr int kChannels = 32;

// SDL_mixer has no per-voice pitch, so each pitch in use gets its own converted copy of the clip,
// rounded to hundredths (hit sounds vary by +-0.15 around their pitch, so a clip has a few dozen).
class SdlAudioBackend : public AudioBackend {
public:
    // Expects the audio subsystem and the mixer device to be open already; the destructor shuts
    // both down. The format arguments are the conversion target for every clip.
    SdlAudioBackend(int freq, Uint16 format, int channels)
        : freq_(freq), format_(format), channels_(channels) {
        Mix_AllocateChannels(kChannels);
        owner_.assign(kChannels, 0);
    }
    ~SdlAudioBackend() override {
        // Channels stop before their chunks go, and chunks go before the device closes.
        Mix_HaltChannel(-1);
        for (auto& [key, c] : chunks_) Mix_FreeChunk(c.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* name() const override { return "sdl_mixer"; }

    void AddClip(const AudioClip& clip) override {
        // Replacing a clip: stop what plays the old sound and drop its copies.
        for (auto it = chunks_.begin(); it != chunks_.end();) {
            if (it->first.first != clip.name) {
                ++it;
                continue;
            }
            // The channels read samples from the vector erased below, so they must be halted
            // first.
            for (int ch = 0; ch < kChannels; ++ch)
                if (Mix_Playing(ch) && Mix_GetChunk(ch) == it->second.chunk) Mix_HaltChannel(ch);
            Mix_FreeChunk(it->second.chunk);
            it = chunks_.erase(it);
        }
        clips_[clip.name] = clip;
    }

    VoiceId Play(const std::string& clip, float gain, float pitch, bool loop) override {
        Mix_Chunk* chunk = Variant(clip, pitch);
        if (!chunk) return 0;
        // Channel -1 means the first free one. Loop count -1 repeats for ever and 0 plays once.
        int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (ch < 0 || ch >= kChannels) return 0;  // every channel busy: the one-shot is dropped
        // A channel keeps the volume of its previous sound, so it is set on each play.
        Mix_Volume(ch, Volume(gain));
        VoiceId id = ++next_;
        owner_[ch] = id;
        voices_[id] = {ch, chunk, gain};
        // Voices that end by themselves stay in the map until it passes 128 entries, then the
        // finished ones are swept out.
        if (voices_.size() > 4 * kChannels)
            std::erase_if(voices_, [this](const auto& v) { return !IsPlaying(v.first); });
        return id;
    }

    void SetGain(VoiceId v, float gain) override {
        auto it = voices_.find(v);
        if (it == voices_.end() || !IsPlaying(v)) return;
        it->second.gain = gain;
        Mix_Volume(it->second.channel, Volume(gain));
    }

    void Stop(VoiceId v) override {
        auto it = voices_.find(v);
        if (it == voices_.end()) return;
        // Without the check an old id could halt a newer sound that has taken over its channel.
        if (IsPlaying(v)) Mix_HaltChannel(it->second.channel);
        voices_.erase(it);
    }

    bool IsPlaying(VoiceId v) const override {
        auto it = voices_.find(v);
        if (it == voices_.end()) return false;
        int ch = it->second.channel;
        // The owner changes when a later voice takes the channel, so an old id reads as finished
        // even while the channel is busy.
        return owner_[ch] == v && Mix_Playing(ch) && Mix_GetChunk(ch) == it->second.chunk;
    }

    float Gain(VoiceId v) const override {
        auto it = voices_.find(v);
        return it != voices_.end() && IsPlaying(v) ? it->second.gain : 0;
    }

    void StopAll() override {
        Mix_HaltChannel(-1);
        voices_.clear();
    }

    int playingCount() const override {
        int n = 0;
        for (auto& [id, v] : voices_) n += IsPlaying(id) ? 1 : 0;
        return n;
    }

private:
    struct Chunk {
        std::vector<Uint8> data;
        Mix_Chunk* chunk = nullptr;
    };
    struct Voice {
        int channel;
        Mix_Chunk* chunk;
        float gain;
    };

    // MIX_MAX_VOLUME is 128, so a gain of 0.5 becomes 64.
    static int Volume(float gain) { return static_cast<int>(std::lround(Clamp01(gain) * MIX_MAX_VOLUME)); }

    Mix_Chunk* Variant(const std::string& name, float pitch) {
        auto clip = clips_.find(name);
        // Written as a negated test so that a NaN pitch is refused along with zero and negative
        // ones.
        if (clip == clips_.end() || !(pitch > 0)) return nullptr;
        // Pitches 1.004 and 1.0 share key 100. One below 0.005 would round to 0, so it is raised
        // to 1.
        int key = static_cast<int>(std::lround(pitch * 100));
        if (key < 1) key = 1;
        auto found = chunks_.find({name, key});
        if (found != chunks_.end()) return found->second.chunk;

        const AudioClip& c = clip->second;
        if (c.channels <= 0 || c.sampleRate <= 0 || c.frames() == 0) return nullptr;
        // Declaring the clip's rate higher by the pitch factor makes the converter shorten it by that
        // factor, which played at the device's rate is the pitch shift.
        int srcRate = std::max(1, static_cast<int>(std::lround(c.sampleRate * (key / 100.0))));
        const std::vector<Sint16>& pcm = c.samples;
        SDL_AudioCVT cvt;
        // At key 200 a 44100 Hz clip is declared as 88200 Hz; on a 44100 Hz device it comes out
        // with half the frames and sounds an octave higher.
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(c.channels), srcRate, format_,
                              static_cast<Uint8>(channels_), freq_) < 0)
            return nullptr;
        Chunk out;
        size_t bytes = pcm.size() * sizeof(Sint16);
        // SDL converts in place and may need len_mult times the input size on the way.
        out.data.resize(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
        std::memcpy(out.data.data(), pcm.data(), bytes);
        cvt.buf = out.data.data();
        cvt.len = static_cast<int>(bytes);
        if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return nullptr;
        // Shrinking does not reallocate the vector. The chunk made next points into this memory
        // and does not own it.
        out.data.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
        out.chunk = Mix_QuickLoad_RAW(out.data.data(), static_cast<Uint32>(out.data.size()));
        if (!out.chunk) return nullptr;
        auto& slot = chunks_[{name, key}];
        // Moving hands over the same heap buffer, so the chunk's pointer stays valid; a copy would
        // leave it dangling.
        slot = std::move(out);
        return slot.chunk;
    }

    static float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

    int freq_;
    Uint16 format_;
    int channels_;
    std::map<std::string, AudioClip> clips_;
    std::map<std::pair<std::string, int>, Chunk> chunks_;
    std::map<VoiceId, Voice> voices_;
    // The last voice started on each channel, 0 before the first.
    std::vector<VoiceId> owner_;
    VoiceId next_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSdlAudioBackend(std::string* error) {
    auto fail = [error](const std::string& why) -> std::unique_ptr<AudioBackend> {
        if (error) *error = why;
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("SDL audio: ") + SDL_GetError());
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // The error text is read before the shutdown call, which could change it.
        std::string why = std::string("SDL_mixer: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(why);
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The device may have opened with another format than requested, so the real one is what clips
    // are converted to.
    if (!Mix_QuerySpec(&freq, &format, &channels)) {
        std::string why = std::string("SDL_mixer: ") + Mix_GetError();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(why);
    }
    return std::make_unique<SdlAudioBackend>(freq, format, channels);
}

}  // namespace eng
