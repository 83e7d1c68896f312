#pragma once
// Starts the social SDK and reports app activation; the game's app events go through LogAppEvent.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "services/AnalyticsSink.h"

class AppEventsManager : public eng::Component {
public:
    /// The live manager (null when none).
    static inline AppEventsManager* Instance = nullptr;

    void InitCallback();
    /// The window was shown or hidden; nothing to do.
    void OnVisibilityChanged(bool isGameShown);

    /// Sends an app event while the social SDK is initialised; dropped otherwise.
    static void LogAppEvent(const std::string& name, std::vector<AnalyticsParameter> params = {});

    ~AppEventsManager() override;

protected:
    void Awake() override;
    void OnDestroy() override;
};
