#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "desktop/SoundSynth.h"
#include "engine/audio/Audio.h"
#include "engine/base/Paths.h"

namespace {

eng::Json Recipes() {
    std::ifstream f(eng::Paths::Content("audio/sounds.json"));
    return eng::Json::parse(f).at("sounds");
}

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
        float longest = 0;
        for (const auto& l : recipe["layers"])
            longest = std::max(longest, l.value("delay", 0.f) + l.value("duration", 0.2f));
        EXPECT_NEAR(static_cast<float>(pcm.size()) / SoundSynth::kSampleRate, longest, 0.002f) << name;
        int peak = 0;
        double energy = 0;
        for (auto v : pcm) {
            peak = std::max(peak, std::abs(static_cast<int>(v)));
            energy += static_cast<double>(v) * v;
        }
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
    for (const char* clip : {"automat_shot", "pistol_shot", "snipe_shot", "shotgun_shot", "player_hit",
                             "player_dead", "player_heal", "zombie_hit", "zombie_die", "zombie_bite",
                             "explosion", "ui_click", "ui_swipe", "wheel_tick", "chest_open"})
        EXPECT_NE(eng::Audio::Get().FindClip(clip), nullptr) << clip;
    eng::Audio::Get().Reset();
}

TEST(Sounds, ABrokenRecipeNamesItsField) {
    EXPECT_NE(ErrorOf(R"({"layers": []})").find("test.layers"), std::string::npos);
    EXPECT_NE(ErrorOf(R"({"layers": [{"wave": "kazoo"}]})").find("test.layers[0].wave"), std::string::npos);
    EXPECT_NE(ErrorOf(R"({"layers": [{"duration": -1}]})").find("duration"), std::string::npos);
    EXPECT_NE(ErrorOf(R"({"layers": [{"freq": "high"}]})").find("test.layers[0].freq"), std::string::npos);
    EXPECT_NE(ErrorOf(R"({"layers": [{"freq": 0}]})").find("freq"), std::string::npos);
}
