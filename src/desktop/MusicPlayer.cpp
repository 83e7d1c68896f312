/*
 * Renders the music tracks to samples, registers them as audio clips, and each frame moves one
 * looping voice towards the track the scene asks for. Make does the slow work and touches no
 * member, so it can run on a worker; Take hands the result to the audio system on the thread that
 * calls Update or StartNow. Until Take has run, Update plays nothing.
 */
#include "desktop/MusicPlayer.h"

#include <algorithm>
#include <fstream>

#include "desktop/SoundSynth.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"

namespace {

constexpr float kFadeSeconds = 0.8f;

std::string ClipName(const std::string& track) {
    return "music_" + track;
}

}  // namespace

MusicPlayer::Made MusicPlayer::Make() {
    Made m;
    const std::string path = eng::Paths::Content("audio/music.json");
    std::ifstream f(path);
    if (!f) {
        eng::Log::Warn("No music at {}", path);
        return m;
    }
    try {
        const eng::Json j = eng::Json::parse(f);
        if (j.contains("scenes")) m.scenes = j["scenes"];
        if (!j.contains("tracks") || !j["tracks"].is_object()) return m;
        for (auto& [name, track] : j["tracks"].items()) {
            // A track that fails to render is logged and skipped, and the others are still made.
            try {
                m.tracks[name] = SoundSynth::RenderMusic(name, track);
            } catch (const std::exception& e) {
                eng::Log::Error("{}: {}", path, e.what());
            }
        }
    } catch (const std::exception& e) {
        eng::Log::Error("{}: {}", path, e.what());
    }
    return m;
}

void MusicPlayer::Take(Made m) {
    for (auto& [name, pcm] : m.tracks)
        eng::Audio::Get().AddClip(ClipName(name), std::move(pcm), SoundSynth::kSampleRate, 1);
    scenes_ = m.scenes.is_object() ? m.scenes : eng::Json::object();
    ready_ = true;
}

void MusicPlayer::Start() {
    pending_ = std::async(std::launch::async, &MusicPlayer::Make);
}

void MusicPlayer::StartNow() {
    Take(Make());
}

// A scene's own entry wins. Otherwise a name like "c1_1" (a c, a digit, an underscore further on)
// takes the "levels" entry.
std::string MusicPlayer::TrackFor(const std::string& scene) const {
    if (scenes_.contains(scene) && scenes_[scene].is_string()) return scenes_[scene].get<std::string>();
    const bool level = scene.size() > 2 && scene[0] == 'c' &&
                       std::isdigit(static_cast<unsigned char>(scene[1])) &&
                       scene.find('_') != std::string::npos;
    if (level && scenes_.contains("levels") && scenes_["levels"].is_string())
        return scenes_["levels"].get<std::string>();
    return {};
}

void MusicPlayer::Update(const std::string& scene, double dt) {
    // The zero wait only polls, so a frame never blocks; get() empties the future, so the result
    // is taken once.
    if (!ready_ && pending_.valid() &&
        pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        Take(pending_.get());
    if (!ready_) return;
    eng::Audio& audio = eng::Audio::Get();
    eng::AudioBackend& out = audio.backend();
    std::string wanted = TrackFor(scene);
    // A track without a clip counts as silence, so the old one still fades out.
    if (!wanted.empty() && !audio.FindClip(ClipName(wanted))) wanted.clear();
    // A frame of 16 ms moves the fade by 0.02, so a full fade takes about 50 frames.
    const float step = static_cast<float>(dt) / kFadeSeconds;
    if (wanted != playing_) {
        // The old track fades out before the new one comes in.
        fade_ -= step;
        if (fade_ <= 0 || !out.IsPlaying(voice_)) {
            if (voice_) out.Stop(voice_);
            voice_ = 0;
            fade_ = 0;
            playing_ = wanted;
            if (!wanted.empty()) voice_ = out.Play(ClipName(wanted), 0, 1, true);
        }
    } else if (voice_) {
        fade_ = std::min(1.f, fade_ + step);
    }
    if (voice_) out.SetGain(voice_, std::clamp(audio.musicVolume, 0.f, 1.f) * std::max(fade_, 0.f));
}

void MusicPlayer::Stop() {
    // The worker is waited for, so it is not still rendering after the music has stopped.
    if (pending_.valid()) pending_.wait();
    if (voice_) eng::Audio::Get().backend().Stop(voice_);
    voice_ = 0;
    playing_.clear();
}
