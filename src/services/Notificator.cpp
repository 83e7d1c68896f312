/*
 * Connects crafting to the local notification schedule. Awake makes the component the current
 * NotificationService and registers the channel that CreateNotification schedules on; Update then
 * drives delivery. Storage errors from these requests end in StoreFailed, which logs and raises
 * them instead of letting them reach the game.
 */
#include "services/Notificator.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Storage.h"
#include "services/LocalNotifications.h"
#include "services/Services.h"
#include "services/SingletonComponent.h"

// The channel is registered even when the instance was not claimed; a repeat only updates it. It
// must come before CreateNotification, because Schedule throws for an unknown channel.
void Notificator::Awake() {
    if (ClaimInstance(Instance, *this)) NotificationService::Install(this);
    NotificationChannel c;
    c.id = kChannelId;
    c.name = "Drovask";
    c.description = "Game Notifications";
    c.importance = 4;
    c.canBypassDnd = false;
    c.canShowBadge = false;
    c.enableLights = false;
    c.enableVibration = false;
    c.lockScreenVisibility = 0;
    try {
        Services::notifications().RegisterChannel(c);
    } catch (const eng::StorageError& e) {
        StoreFailed("the notification channel was not stored", e);
    }
}

void Notificator::StoreFailed(const char* what, const eng::StorageError& e) {
    // The game goes on; the schedule is stored again with its next change.
    eng::Log::Error("{}: {}", what, e.what());
    eng::Storage::WriteFailed.Raise(e.what());
}

void Notificator::Update() {
    // Just the live instance drives the schedule, so a second component does not run it twice in a
    // frame.
    if (Instance == this) Services::notifications().Update(eng::Clock::Now());
}

int Notificator::CreateNotification(const std::string& title, const std::string& text, eng::DateTime time) {
    try {
        return Services::notifications().Schedule(kChannelId, title, text, time, kLargeIcon);
    } catch (const eng::StorageError& e) {
        StoreFailed("the notification was not scheduled", e);
        return 0;  // no notification: removing it later does nothing
    }
}

void Notificator::RemoveNotification(int identifier) {
    // 0 is what a failed CreateNotification returned, so callers can pass it back unchecked.
    if (identifier == -1 || identifier == 0) return;
    try {
        LocalNotifications& n = Services::notifications();
        NotificationStatus s = n.CheckStatus(identifier);
        if (s == NotificationStatus::Scheduled || s == NotificationStatus::Delivered) n.Cancel(identifier);
    } catch (const eng::StorageError& e) {
        StoreFailed("the notification was not removed", e);
    } catch (const std::exception& e) {
        eng::Log::Error("RemoveNotification {}: {}", identifier, e.what());
        throw;
    }
}

void Notificator::ScheduleDailyNotifications() {}

// Reached from both OnDestroy and the destructor; the second call finds Instance changed and
// returns.
void Notificator::Release() {
    if (Instance != this) return;
    Instance = nullptr;
    // Uninstalls only itself, so a service installed in the meantime stays.
    if (&NotificationService::Current() == this) NotificationService::Install(nullptr);
}

void Notificator::OnDestroy() {
    Release();
}

Notificator::~Notificator() {
    Release();
}
