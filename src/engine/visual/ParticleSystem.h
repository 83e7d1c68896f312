#pragma once
// A particle emitter (muzzle flashes, door lights, dust, sparks, flames). Game code only plays and stops
// it; the renderer draws the effect its look names while it plays. A non-looping effect stops by itself
// after `duration` seconds of game time.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace eng {

class ParticleSystem : public Component {
public:
    /// Seconds one play lasts when not looping.
    float duration = 1;
    bool loop = false;
    bool playOnAwake = false;
    /// The effect's entry in the looks data (content/render/looks.json); empty: nothing is drawn.
    std::string look;

    void Play() {
        playing_ = true;
        startedAt_ = Time::time();
        ++plays_;
    }
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    /// Times Play was called (effects that only flash are checked by this in tests).
    int playCount() const { return plays_; }
    /// Seconds since the current play began.
    float playTime() const { return playing_ ? Time::time() - startedAt_ : 0; }

protected:
    void Awake() override {
        if (playOnAwake) Play();
    }
    void Update() override {
        if (playing_ && !loop && Time::time() - startedAt_ >= duration) playing_ = false;
    }

private:
    bool playing_ = false;
    float startedAt_ = 0;
    int plays_ = 0;
};

}  // namespace eng
