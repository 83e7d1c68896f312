#pragma once
// Game time as the frame loop sees it. Game code reads these instead of any clock, so pausing
// (timeScale 0) and the headless runner's fast steps work everywhere.

namespace eng {

class Time {
public:
    /// Scaled game seconds since the engine started (stops while timeScale is 0).
    static float time() { return static_cast<float>(time_); }
    /// Scaled seconds of the current frame (of the current fixed step inside FixedUpdate).
    static float deltaTime() { return inFixed_ ? fixedDeltaTime_ : deltaTime_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static void setFixedDeltaTime(float s) { fixedDeltaTime_ = s > 0 ? s : fixedDeltaTime_; }
    static float timeScale() { return timeScale_; }
    static void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    static long long frameCount() { return frameCount_; }
    static bool inFixedStep() { return inFixed_; }

private:
    friend class Engine;
    static void Reset() {
        time_ = deltaTime_ = unscaledTime_ = unscaledDeltaTime_ = 0;
        fixedDeltaTime_ = 0.02f;
        timeScale_ = 1;
        frameCount_ = 0;
        inFixed_ = false;
    }
    // Sums in double so hours of play do not drift the clock.
    static inline double time_ = 0, unscaledTime_ = 0;
    static inline float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    static inline float fixedDeltaTime_ = 0.02f, timeScale_ = 1;
    static inline long long frameCount_ = 0;
    static inline bool inFixed_ = false;
};

}  // namespace eng
