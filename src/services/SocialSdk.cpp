/*
 * Passes app events to the analytics sink if its dependency check succeeded at Init, and relays
 * visibility changes to the stored callback.
 */
#include "services/SocialSdk.h"

#include "services/Services.h"

void SocialSdk::Init(std::function<void()> onInit, std::function<void(bool)> onVisibilityChanged) {
    onVisibility_ = std::move(onVisibilityChanged);
    initialized_ = Services::analytics().CheckAndFixDependencies() == DependencyStatus::Available;
    // Runs after a failed check too, so the callback has to ask IsInitialized.
    if (onInit) onInit();
}

void SocialSdk::ActivateApp() {
    LogAppEvent(kEventActivatedApp);
}

void SocialSdk::LogAppEvent(const std::string& name, std::vector<AnalyticsParameter> params) {
    if (!initialized_) return;
    Services::analytics().LogAppEvent(name, std::move(params));
}

void SocialSdk::VisibilityChanged(bool shown) {
    if (onVisibility_) onVisibility_(shown);
}
