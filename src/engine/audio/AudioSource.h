#pragma once
// A sound emitter on an object. Play restarts its own voice; PlayOneShot starts an extra voice that may
// overlap the others. The effective gain is volume x volumeScale x the output group's gain (with its
// parents) x the listener volume; sources follow mixer changes while they play (each frame). A source
// plays only while active and enabled; disabling or destroying it stops its voices.
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace eng {

class AudioSource : public Component {
public:
    /// Clip name (registered with Audio).
    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    /// Mixer group name; empty routes to the master.
    std::string outputGroup;

    void Play();
    void Stop();
    /// An overlapping play of a clip at volume x volumeScale (this source's clip when empty).
    void PlayOneShot(const std::string& clipName = "", float volumeScale = 1);
    /// Its own voice is playing (one-shots not counted).
    bool isPlaying() const;
    /// Voices of this source still playing, one-shots included.
    int playingVoices() const;
    /// The linear gain a voice of this source gets now, for a volumeScale of 1.
    float EffectiveGain() const;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Voice {
        VoiceId id;
        float scale;
    };
    VoiceId Start(const std::string& clipName, float scale, bool looping);
    void Prune();
    VoiceId main_ = 0;
    float mainScale_ = 1;
    std::vector<Voice> shots_;
    float lastGain_ = -1;
};

}  // namespace eng
