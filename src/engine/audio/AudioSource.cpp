/*
 * Turns play requests on a component into backend voices. Play holds one main voice and
 * PlayOneShot collects extra ones in a list; both go through the private Start, which checks the
 * state and the clip and works out the gain. Update pushes a new gain to the held voices when it
 * differs from the last one used, and rests while none is held.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/core/GameObject.h"

#include <set>

namespace eng {
namespace {
// A missing clip is a content fault worth one line, not one per shot.
void WarnMissingClip(const std::string& object, const std::string& clip) {
    static std::set<std::string> warned;
    // Keyed by clip alone, so only the first object that asks for it is named.
    if (warned.insert(clip).second) Log::Warn("AudioSource on '{}': no clip '{}'", object, clip);
}
}  // namespace

float AudioSource::EffectiveGain() const {
    if (mute) return 0;
    Audio& a = Audio::Get();
    // An unknown group name gives -1 here, which GroupGain treats as the master.
    int group = outputGroup.empty() ? 0 : a.mixer().FindGroup(outputGroup);
    return Clamp01(volume) * a.mixer().GroupGain(group) * Clamp01(a.listenerVolume);
}

VoiceId AudioSource::Start(const std::string& clipName, float scale, bool looping) {
    if (!isActiveAndEnabled() || clipName.empty()) return 0;
    Audio& a = Audio::Get();
    if (!a.FindClip(clipName)) {
        WarnMissingClip(gameObject().name, clipName);
        return 0;
    }
    RestFromUpdate(false);  // its gain follows the mixer while it sounds
    lastGain_ = EffectiveGain();
    // lastGain_ leaves the scale out, so Update can compare it with EffectiveGain directly and
    // multiply each shot's scale back in.
    return a.backend().Play(clipName, lastGain_ * Clamp01(scale), pitch, looping);
}

void AudioSource::Play() {
    // Stopped first so a restart never overlaps itself. An id of 0 matches no voice, and main_
    // becomes 0 again if Start refuses.
    Audio::Get().backend().Stop(main_);
    main_ = Start(clip, 1, loop);
}

void AudioSource::Stop() {
    AudioBackend& b = Audio::Get().backend();
    b.Stop(main_);
    main_ = 0;
    for (const Voice& v : shots_) b.Stop(v.id);
    shots_.clear();
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    Prune();
    if (VoiceId id = Start(clipName.empty() ? clip : clipName, volumeScale, false))
        shots_.push_back({id, volumeScale});
}

bool AudioSource::isPlaying() const {
    return main_ && Audio::Get().backend().IsPlaying(main_);
}

int AudioSource::playingVoices() const {
    AudioBackend& b = Audio::Get().backend();
    int n = isPlaying() ? 1 : 0;
    for (const Voice& v : shots_) n += b.IsPlaying(v.id) ? 1 : 0;
    return n;
}

void AudioSource::Prune() {
    AudioBackend& b = Audio::Get().backend();
    std::erase_if(shots_, [&b](const Voice& v) { return !b.IsPlaying(v.id); });
}

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    if (!main_ && shots_.empty()) return RestFromUpdate(true);  // silent: a horde holds thousands of these
    Prune();
    float g = EffectiveGain();
    if (g == lastGain_) return;
    lastGain_ = g;
    AudioBackend& b = Audio::Get().backend();
    if (main_) b.SetGain(main_, g);
    for (const Voice& v : shots_) b.SetGain(v.id, g * Clamp01(v.scale));
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace eng
