/*
 * Renders the game's sound recipes and music tracks to 16-bit samples and measures them, then
 * plays music through the audio engine. The expected lengths and peaks are worked out from the
 * same JSON the synthesiser reads, so retuning a sound needs no change here. The clip and music
 * tests share the one Audio instance and reset it before and after use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "desktop/MusicPlayer.h"
#include "desktop/SoundSynth.h"
#include "engine/audio/Audio.h"
#include "engine/base/Paths.h"

namespace {

eng::Json Recipes() {
    std::ifstream f(eng::Paths::Content("audio/sounds.json"));
    return eng::Json::parse(f).at("sounds");
}

// Returns an empty string when the recipe renders; a search in it finds nothing, so a wrongly
// accepted recipe fails its check. Exceptions of other types pass through and fail the test.
std::string ErrorOf(const char* recipe) {
    try {
        SoundSynth::Render("test", eng::Json::parse(recipe));
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "";
}

}  // namespace

// Every sound of the game comes out as long as its layers say, audible, within its volume, and the same
// on every run.
TEST(Sounds, EveryRecipeRendersAudibleAndRepeatable) {
    eng::Json all = Recipes();
    ASSERT_GT(all.size(), 20u);
    for (auto& [name, recipe] : all.items()) {
        auto pcm = SoundSynth::Render(name, recipe);
        // Layers overlap, so the length is the latest end, not the sum: one of 0.2 s and one of
        // 0.3 s delayed by 0.1 s make 0.4 s. The fallbacks 0 and 0.2 must match the synthesiser's
        // own.
        float longest = 0;
        for (const auto& l : recipe["layers"])
            longest = std::max(longest, l.value("delay", 0.f) + l.value("duration", 0.2f));
        EXPECT_NEAR(static_cast<float>(pcm.size()) / SoundSynth::kSampleRate, longest, 0.002f) << name;
        int peak = 0;
        double energy = 0;
        for (auto v : pcm) {
            peak = std::max(peak, std::abs(static_cast<int>(v)));
            // Summed as double because a few squared 16-bit samples would already overflow an int.
            energy += static_cast<double>(v) * v;
        }
        // At the fallback volume of 0.8 the limit is 26213 + 1; the extra step leaves room for
        // rounding.
        EXPECT_LE(peak, static_cast<int>(recipe.value("volume", 0.8f) * 32767) + 1) << name;
        EXPECT_GT(std::sqrt(energy / static_cast<double>(pcm.size())), 300) << name << " is nearly silent";
        EXPECT_EQ(pcm, SoundSynth::Render(name, recipe)) << name;
        // No click at the end.
        EXPECT_LT(std::abs(static_cast<int>(pcm.back())), 1500) << name;
    }
}

TEST(Sounds, TheClipsTheGameAsksForAreThere) {
    eng::Audio::Get().Reset();
    EXPECT_GT(SoundSynth::RegisterGameSounds(), 20);
    for (const char* clip :
         {"automat_shot", "pistol_shot", "snipe_shot", "shotgun_shot", "player_hit", "player_dead",
          "player_heal", "zombie_hit", "zombie_die", "zombie_bite", "explosion", "ui_click", "ui_swipe",
          "wheel_tick", "chest_open", "item_reveal", "item_equip"})
        EXPECT_NE(eng::Audio::Get().FindClip(clip), nullptr) << clip;
    eng::Audio::Get().Reset();
}

TEST(Sounds, ABrokenRecipeNamesItsField) {
    EXPECT_NE(ErrorOf(R"({"layers": []})").find("test.layers"), std::string::npos);
    EXPECT_NE(ErrorOf(R"({"layers": [{"wave": "kazoo"}]})").find("test.layers[0].wave"), std::string::npos);
    EXPECT_NE(ErrorOf(R"({"layers": [{"duration": -1}]})").find("duration"), std::string::npos);
    // A wrong type here, a number out of range in the next check: both must name the field.
    EXPECT_NE(ErrorOf(R"({"layers": [{"freq": "high"}]})").find("test.layers[0].freq"), std::string::npos);
    EXPECT_NE(ErrorOf(R"({"layers": [{"freq": 0}]})").find("freq"), std::string::npos);
}

// The music: each track is as long as its bars, loud enough, and plays in its scenes at the music volume,
// fading over to the next scene's track.
TEST(Music, TracksLoopTheirBarsAndFollowTheSceneAndTheVolume) {
    std::ifstream f(eng::Paths::Content("audio/music.json"));
    const eng::Json tracks = eng::Json::parse(f).at("tracks");
    ASSERT_GE(tracks.size(), 2u);
    for (auto& [name, t] : tracks.items()) {
        const std::vector<std::int16_t> pcm = SoundSynth::RenderMusic(name, t);
        // 8 bars of 4 beats at 120 bpm would give 8 * 4 * 60 / 120 = 16 seconds.
        const double seconds =
            t["bars"].get<double>() * t["beatsPerBar"].get<double>() * 60 / t["bpm"].get<double>();
        EXPECT_NEAR(static_cast<double>(pcm.size()) / SoundSynth::kSampleRate, seconds, 0.01) << name;
        int peak = 0;
        for (std::int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 8000) << name;
    }
    EXPECT_NEAR(SoundSynth::NoteFrequency("A4"), 440, 0.01);
    // C#3 lies 20 semitones below A4: 440 * 2^(-20/12) is about 138.59. A letter that is no note,
    // like H, gives 0.
    EXPECT_NEAR(SoundSynth::NoteFrequency("C#3"), 138.59f, 0.01);
    EXPECT_EQ(SoundSynth::NoteFrequency("H2"), 0);

    eng::Audio::Get().Reset();
    MusicPlayer music;
    music.StartNow();
    EXPECT_EQ(music.TrackFor("MainMenu"), "menu");
    EXPECT_EQ(music.TrackFor("c2_7"), "battle");
    EXPECT_EQ(music.TrackFor("Init"), "");
    eng::Audio::Get().musicVolume = 0.5f;
    // 90 steps of 1/60 s are 1.5 s, by which time the fade-in must be over and the gain equal to
    // the music volume.
    for (int i = 0; i < 90; ++i) music.Update("c1_1", 1.0 / 60);
    ASSERT_EQ(music.playing(), "battle");
    EXPECT_NEAR(eng::Audio::Get().backend().Gain(music.voice()), 0.5f, 1e-3);
    eng::Audio::Get().musicVolume = 0.2f;
    // A single step has to bring the new volume through, without another fade.
    music.Update("c1_1", 1.0 / 60);
    EXPECT_NEAR(eng::Audio::Get().backend().Gain(music.voice()), 0.2f, 1e-3);
    // Kept before the scene changes, since voice() is read from the player and the old track must
    // be checked after the switch. The 2 s that follow have to be enough for it to fade out and
    // stop.
    const eng::VoiceId battle = music.voice();
    for (int i = 0; i < 120; ++i) music.Update("MainMenu", 1.0 / 60);
    EXPECT_EQ(music.playing(), "menu");
    EXPECT_FALSE(eng::Audio::Get().backend().IsPlaying(battle));
    music.Stop();
    eng::Audio::Get().Reset();
}
