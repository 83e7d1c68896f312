#pragma once
// Small formatting, conversion and random-pick routines shared across the game.
#include <string>

#include "engine/base/Math.h"

class Helpers {
public:
    /// Gravity of the world used by thrown bodies.
    static inline eng::Vec3 gravity{0.f, -9.81f, 0.f};

    /// A grade from a roll in [0.001, 100] against each grade's weight times coeff, highest grade first.
    static std::string GetDropGradeBasedOnCoeff(float coeff);
    /// The grade a given roll selects (the deterministic half of GetDropGradeBasedOnCoeff).
    static std::string GradeForRoll(float roll, float coeff);
    /// "1h 5m", "2m 7s", "59s".
    static std::string SecondsToTimeLeft(int seconds);
    /// Plain below 100000, else whole thousands + "k".
    static std::string KFormatDigit(int d);
    /// Rounded to tens, halves to even (45 -> 40, 55 -> 60).
    static int Calculate10endValue(float initValue);
    static std::string Base64Encode(const std::string& plainText);
    /// Throws std::invalid_argument for text that is not valid Base64.
    static std::string Base64Decode(const std::string& base64EncodedData);
    /// Upper-cases every word character at the start or after white space ("blue automat" -> "Blue Automat").
    static std::string CapitalizeEachFirstChar(const std::string& str);
    /// Launch velocity that lands a body thrown from origin on target after `time` seconds.
    static eng::Vec3 CalculateVelocity(eng::Vec3 target, eng::Vec3 origin, float time);
};
