#pragma once
// The music of the window: the tracks of content/audio/music.json are made on a worker thread once the
// window is up (the first frame never waits for them), then each scene plays its track in a loop — the
// menu one in "MainMenu", the battle one in the levels — fading over when the scene changes. Its volume is
// the settings' music volume (Audio::musicVolume); the pause popup's game-sound switch does not touch it.
#include <future>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/base/Json.h"

class MusicPlayer {
public:
    /// Begins making the tracks in the background.
    void Start();
    /// Makes them now, on this thread (tests).
    void StartNow();
    /// Once a frame with the scene in view and the real seconds since the last frame.
    void Update(const std::string& scene, double dt);
    /// Stops the music (the window closes).
    void Stop();

    /// The track a scene plays ("" for none).
    std::string TrackFor(const std::string& scene) const;
    /// The voice playing now (0 for none) and its track.
    eng::VoiceId voice() const { return voice_; }
    const std::string& playing() const { return playing_; }

private:
    struct Made {
        std::map<std::string, std::vector<std::int16_t>> tracks;
        eng::Json scenes;
    };
    static Made Make();
    void Take(Made m);
    std::future<Made> pending_;
    bool ready_ = false;
    eng::Json scenes_ = eng::Json::object();
    std::string playing_;
    eng::VoiceId voice_ = 0;
    /// 0..1: the fade of the voice playing now.
    float fade_ = 0;
};
