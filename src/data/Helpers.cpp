/*
 * Turns numbers into display text, rolls into item grades and a throw into a launch velocity.
 * Drawing the random roll is kept apart from judging it, so the same roll, coeff and weights give
 * the same grade. Base64 work is passed on to the engine.
 */
#include "data/Helpers.h"

#include <cctype>
#include <cmath>
#include <stdexcept>

#include "data/Config.h"
#include "engine/base/Base64.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"

std::string Helpers::GetDropGradeBasedOnCoeff(float coeff) {
    return GradeForRoll(eng::Random::Range(0.001f, 100.f), coeff);
}

// With weight 5 and coeff 2 a grade accepts rolls up to 10, less those a higher grade already
// took. A grade missing from Config::gradesDropRates is skipped.
std::string Helpers::GradeForRoll(float roll, float coeff) {
    // Each grade has its own threshold (not cumulative), checked from the highest grade down.
    for (const char* grade : {"orange", "purple", "blue", "green"}) {
        auto w = Config::gradesDropRates.find(grade);
        if (w != Config::gradesDropRates.end() && roll <= w->second * coeff) return grade;
    }
    return "gray";
}

std::string Helpers::SecondsToTimeLeft(int seconds) {
    // Smaller remainders are dropped, not rounded: 3725 gives "1h 2m".
    if (seconds >= 3600)
        return std::to_string(seconds / 3600) + "h " + std::to_string(seconds % 3600 / 60) + "m";
    if (seconds < 60) return std::to_string(seconds) + "s";
    return std::to_string(seconds / 60) + "m " + std::to_string(seconds % 60) + "s";
}

std::string Helpers::KFormatDigit(int d) {
    if (d < 100000) return std::to_string(d);
    return std::to_string(d / 1000) + "k";
}

int Helpers::Calculate10endValue(float initValue) {
    const float tenths = initValue / 10.f;
    // Halves go to even because nearbyint follows the floating-point rounding mode, which is
    // to-nearest-even by default.
    return eng::ToIntClamped(std::nearbyint(static_cast<double>(tenths)) * 10);
}

std::string Helpers::Base64Encode(const std::string& plainText) {
    return eng::Base64::Encode(plainText);
}

std::string Helpers::Base64Decode(const std::string& base64EncodedData) {
    auto bytes = eng::Base64::Decode(base64EncodedData);
    if (!bytes) throw std::invalid_argument("the text is not valid Base64");
    return *bytes;
}

std::string Helpers::CapitalizeEachFirstChar(const std::string& str) {
    std::string out = str;
    for (size_t i = 0; i < out.size(); ++i) {
        unsigned char ch = static_cast<unsigned char>(out[i]);
        // The casts matter: the cctype functions are undefined for negative char values.
        bool starts = i == 0 || std::isspace(static_cast<unsigned char>(out[i - 1]));
        if (starts && (std::isalnum(ch) || ch == '_')) out[i] = static_cast<char>(std::toupper(ch));
    }
    return out;
}

eng::Vec3 Helpers::CalculateVelocity(eng::Vec3 target, eng::Vec3 origin, float time) {
    eng::Vec3 offset = target - origin;
    eng::Vec3 horizontal{offset.x, 0.f, offset.z};
    eng::Vec3 v = horizontal / time;
    // The second term offsets the fall during the flight: a rise of 4 in 2 seconds needs 4 / 2 +
    // 9.81 * 0.5 * 2 = 11.81. The time must not be zero.
    v.y = offset.y / time + std::fabs(gravity.y) * 0.5f * time;
    return v;
}
