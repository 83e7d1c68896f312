#pragma once
// Local notifications on the desktop: channels and a schedule kept durably in the engine's storage,
// shown when due on the desktop (NotificationPresenter) or, with no desktop service, in the game.
// A notification that fell due while the game was closed is shown once at the next start.
// Main thread only.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/Event.h"
#include "services/NotificationPresenter.h"

namespace eng {
class Storage;
}

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    int lockScreenVisibility = 0;
};

struct LocalNotification {
    int id = 0;
    std::string channel;
    std::string title;
    std::string text;
    std::string largeIcon;
    eng::DateTime fireTime;
    bool delivered = false;
};

enum class NotificationStatus { Unknown, Scheduled, Delivered };
const char* ToString(NotificationStatus s);

struct NotificationError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class LocalNotifications {
public:
    /// desktop may be null: everything is then shown in the game.
    explicit LocalNotifications(std::unique_ptr<NotificationPresenter> desktop);
    ~LocalNotifications();

    /// Registering an existing channel again updates it.
    void RegisterChannel(const NotificationChannel& c);
    std::optional<NotificationChannel> GetChannel(const std::string& id);
    /// Stores the notification; its identifier is above 0. Throws NotificationError for an unknown channel
    /// and StorageError when it cannot be stored.
    int Schedule(const std::string& channel, const std::string& title, const std::string& text,
                 eng::DateTime fireTime, const std::string& largeIcon = "");
    NotificationStatus CheckStatus(int id);
    /// Removes a scheduled notification, or takes a delivered one off the desktop.
    void Cancel(int id);
    /// Shows what is due at `now`, each notification once; once per frame.
    void Update(eng::DateTime now);
    std::vector<LocalNotification> All();

    /// A notification shown in the game (title, text), because no desktop service took it.
    eng::Event<const std::string&, const std::string&> InGameShown;
    /// Delivered notifications are forgotten this long after their time.
    static constexpr eng::TimeSpan kKeepDelivered = eng::TimeSpan::FromDays(7);

private:
    struct State;
    State& Load();
    void Save();

    std::unique_ptr<NotificationPresenter> desktop_;
    std::unique_ptr<State> state_;
    /// The store the state was read from (owned by the App); compared to notice a new store.
    eng::Storage* loadedFrom_ = nullptr;
};
