#pragma once
// The game's sound effects, made at start-up from the recipes in content/audio/sounds.json: each sound is
// a few layers (a tone sweeping between two pitches or noise through a sweeping low-pass filter) under an
// attack and an exponential decay, mixed and softly limited. Nothing is downloaded and the sounds are the
// same on every run (the noise is seeded by the sound's name).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Json.h"

class SoundSynth {
public:
    /// Effects have little above 10 kHz; half the CD rate halves the start-up work.
    static constexpr int kSampleRate = 22050;

    /// 16-bit mono PCM of one recipe ({"layers": [...], "volume": v}). Throws std::invalid_argument naming
    /// the field for a recipe it cannot use.
    static std::vector<std::int16_t> Render(const std::string& name, const eng::Json& recipe,
                                            int rate = kSampleRate);

    /// Renders every recipe of the file and registers the clips with the engine's audio under their names.
    /// Returns how many were registered; a broken recipe is logged and skipped.
    static int RegisterAll(const std::string& path);
    /// The recipes of content/audio/sounds.json.
    static int RegisterGameSounds();
};
