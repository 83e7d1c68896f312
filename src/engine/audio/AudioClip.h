#pragma once
// A named sound: interleaved 16-bit PCM. Sounds are content; the game registers them with Audio by name
// (synthesised or loaded) and sources refer to them by that name.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;

    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    /// Seconds at pitch 1.
    float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / sampleRate : 0; }
};

}  // namespace eng
