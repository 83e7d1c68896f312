/*
 * Brings up the social SDK and reports activation, at once if the SDK is already initialised,
 * otherwise from its init callback. LogAppEvent is static and goes straight to the SDK, so it does
 * not need a live manager.
 */
#include "services/AppEventsManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "services/Services.h"
#include "services/SingletonComponent.h"
#include "services/SocialSdk.h"

void AppEventsManager::Awake() {
    if (!ClaimInstance(Instance, *this)) return;
    SocialSdk& sdk = Services::social();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        return;
    }
    // The callbacks test this reference instead of capturing a raw pointer, so one that arrives
    // after the manager is gone does nothing.
    eng::Ref<AppEventsManager> self(this);
    sdk.Init(
        [self] {
            if (self) self->InitCallback();
        },
        [self](bool shown) {
            if (self) self->OnVisibilityChanged(shown);
        });
}

void AppEventsManager::InitCallback() {
    SocialSdk& sdk = Services::social();
    // Checked again, since the callback also covers a failed initialisation.
    if (sdk.IsInitialized())
        sdk.ActivateApp();
    else
        eng::Log::Info("Failed to initialize the social SDK");
}

void AppEventsManager::OnVisibilityChanged(bool) {}

void AppEventsManager::LogAppEvent(const std::string& name, std::vector<AnalyticsParameter> params) {
    Services::social().LogAppEvent(name, std::move(params));
}

void AppEventsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

AppEventsManager::~AppEventsManager() {
    if (Instance == this) Instance = nullptr;
}
