#pragma once
// What crafting needs of local notifications: schedule one at a date with a title and a text, and cancel
// it by its id. The services layer installs the platform implementation (Notificator) at start-up and
// uninstalls it when it is destroyed; until then, and in tests, a recording implementation answers.
#include <string>
#include <vector>

#include "engine/base/DateTime.h"

class NotificationService {
public:
    virtual ~NotificationService() = default;
    /// Schedules a notification at `time`; returns its id (never 0 or -1 for a scheduled one).
    virtual int CreateNotification(const std::string& title, const std::string& text, eng::DateTime time) = 0;
    /// Cancels a notification; 0 and -1 name none.
    virtual void RemoveNotification(int identifier) = 0;

    /// The installed service, else the built-in recording one.
    static NotificationService& Current();
    /// Installs `s` (null goes back to the recording one). The caller keeps ownership.
    static void Install(NotificationService* s);
};

/// Keeps what was asked of it; ids count up from 1.
class RecordingNotificationService : public NotificationService {
public:
    struct Created {
        int id;
        std::string title;
        std::string text;
        eng::DateTime time;
    };
    std::vector<Created> created;
    std::vector<int> removed;

    int CreateNotification(const std::string& title, const std::string& text, eng::DateTime time) override;
    void RemoveNotification(int identifier) override;

    /// The instance used while nothing is installed.
    static RecordingNotificationService& Default();

private:
    int nextId_ = 1;
};
