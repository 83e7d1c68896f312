#pragma once
// The social layer's SDK on the desktop: app events go to the analytics sink, marked as social. It is
// initialised when the sink can be written; app events are dropped while it is not.
#include <functional>
#include <string>
#include <vector>

#include "services/AnalyticsSink.h"

class SocialSdk {
public:
    // The SDK's standard events and parameter.
    static constexpr const char* kEventActivatedApp = "fb_mobile_activate_app";
    static constexpr const char* kEventCompletedTutorial = "fb_mobile_tutorial_completion";
    static constexpr const char* kEventAchievedLevel = "fb_mobile_level_achieved";
    static constexpr const char* kEventUnlockedAchievement = "fb_mobile_achievement_unlocked";
    static constexpr const char* kParameterLevel = "fb_level";

    bool IsInitialized() const { return initialized_; }
    /// Completes at once: onInit runs before this returns. onVisibilityChanged is kept for the window's
    /// focus changes.
    void Init(std::function<void()> onInit, std::function<void(bool)> onVisibilityChanged);
    void ActivateApp();
    void LogAppEvent(const std::string& name, std::vector<AnalyticsParameter> params = {});
    /// The window was shown or hidden.
    void VisibilityChanged(bool shown);

private:
    bool initialized_ = false;
    std::function<void(bool)> onVisibility_;
};
