/*
 * Holds the one installed service and falls back to an in-memory recorder while there is none. The
 * recorder only stores requests and schedules nothing.
 */
#include "progression/NotificationService.h"

namespace {
NotificationService* g_installed = nullptr;
}

NotificationService& NotificationService::Current() {
    return g_installed ? *g_installed : RecordingNotificationService::Default();
}

// The pointer is not owned: call Install(nullptr) before destroying s, or Current would return a
// dangling reference.
void NotificationService::Install(NotificationService* s) {
    g_installed = s;
}

int RecordingNotificationService::CreateNotification(const std::string& title, const std::string& text,
                                                     eng::DateTime time) {
    int id = nextId_++;
    created.push_back({id, title, text, time});
    return id;
}

void RecordingNotificationService::RemoveNotification(int identifier) {
    removed.push_back(identifier);
}

RecordingNotificationService& RecordingNotificationService::Default() {
    static RecordingNotificationService s;
    return s;
}
