#pragma once
// The game's local notifications: registers the "drovask" channel and schedules one notification per
// started craft. The live instance serves crafting through NotificationService from creation until it
// is destroyed, and shows due notifications every frame. A schedule that cannot be stored is logged and
// reported as progress not saved (eng::Storage::WriteFailed); the game goes on without that notification.
#include <string>

#include "engine/base/DateTime.h"
#include "engine/core/Component.h"
#include "progression/NotificationService.h"

namespace eng {
struct StorageError;
}

class Notificator : public eng::Component, public NotificationService {
public:
    /// The live instance (null when none).
    static inline Notificator* Instance = nullptr;

    static constexpr const char* kChannelId = "drovask";
    static constexpr const char* kLargeIcon = "icon_large";

    /// Schedules a notification on the "drovask" channel at `time`; returns its identifier.
    int CreateNotification(const std::string& title, const std::string& text, eng::DateTime time) override;
    /// Cancels a scheduled or delivered notification; nothing for 0 and -1. A platform error is logged and
    /// thrown on.
    void RemoveNotification(int identifier) override;
    /// Called by the start-up flow; no daily notification is scheduled.
    void ScheduleDailyNotifications();

    ~Notificator() override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Release();
    static void StoreFailed(const char* what, const eng::StorageError& e);
};
