/*
 * Keeps channels and notifications in memory as a State and writes all of it back as one JSON
 * record after each change. The public methods reach the state through Load, which reads the
 * record on first use and again when the engine's storage has been replaced. Schedule adds an
 * item, Update marks it delivered when its time comes and hands it to the desktop presenter, and
 * Cancel removes it. What the presenter reports as failed, or everything when there is none, goes
 * out through InGameShown.
 */
#include "services/LocalNotifications.h"

#include <algorithm>
#include <climits>

#include "engine/base/Json.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"
#include "engine/storage/Storage.h"

namespace {
// One preference holds the whole schedule, so every change is a single durable write.
const char* kKey = "drovask.notifications";
}  // namespace

// The stored record in memory. nextId is stored too, so a restart does not give an identifier
// already handed out to another notification.
struct LocalNotifications::State {
    int nextId = 1;
    std::vector<NotificationChannel> channels;
    std::vector<LocalNotification> items;
};

const char* ToString(NotificationStatus s) {
    switch (s) {
        case NotificationStatus::Unknown:
            return "Unknown";
        case NotificationStatus::Scheduled:
            return "Scheduled";
        case NotificationStatus::Delivered:
            return "Delivered";
    }
    return "?";
}

LocalNotifications::LocalNotifications(std::unique_ptr<NotificationPresenter> desktop)
    : desktop_(std::move(desktop)) {}

LocalNotifications::~LocalNotifications() = default;

// The cached state counts only for the store it came from; with another Storage instance it is
// replaced. The returned reference therefore holds only until a Load that sees a new store.
LocalNotifications::State& LocalNotifications::Load() {
    eng::Storage& store = eng::Storage::Instance();
    if (state_ && loadedFrom_ == &store) return *state_;
    auto s = std::make_unique<State>();
    std::string text;
    try {
        text = store.GetString(kKey, "");
    } catch (const eng::StorageError& e) {
        // As for a schedule that does not parse: start empty; the next change stores the schedule again.
        eng::Log::Error("Notification schedule in {} cannot be read, starting empty: {}", store.path(),
                        e.what());
    }
    if (!text.empty()) {
        try {
            eng::Json j = eng::ParseJson(text);
            // A missing nextId falls back to 1, but missing channels or items, or a missing field
            // in one of them, throws and rejects the whole record.
            s->nextId = j.value("nextId", 1);
            for (const auto& c : j.at("channels"))
                s->channels.push_back({c.at("id"), c.at("name"), c.at("description"), c.at("importance"),
                                       c.at("canBypassDnd"), c.at("canShowBadge"), c.at("enableLights"),
                                       c.at("enableVibration"), c.at("lockScreenVisibility")});
            for (const auto& n : j.at("items")) {
                auto t = eng::DateTime::Parse(n.at("fireTime").get<std::string>());
                if (!t) throw std::runtime_error("bad fireTime");
                s->items.push_back({n.at("id"), n.at("channel"), n.at("title"), n.at("text"),
                                    n.at("largeIcon"), *t, n.at("delivered")});
            }
        } catch (const std::exception& e) {
            // The record is only rewritten on the next change; until then it stays as found.
            eng::Log::Error("Notification schedule in {} unreadable, starting empty: {}", store.path(),
                            e.what());
            // Discards whatever was filled in before the error, so half a schedule is never used.
            s = std::make_unique<State>();
        }
    }
    state_ = std::move(s);
    loadedFrom_ = &store;
    return *state_;
}

// Needs a Load before it, since it uses state_ and loadedFrom_ unchecked. A storage error passes
// to the caller, which decides whether to undo its change.
void LocalNotifications::Save() {
    State& s = *state_;
    eng::Json channels = eng::Json::array(), items = eng::Json::array();
    for (const auto& c : s.channels)
        channels.push_back({{"id", c.id},
                            {"name", c.name},
                            {"description", c.description},
                            {"importance", c.importance},
                            {"canBypassDnd", c.canBypassDnd},
                            {"canShowBadge", c.canShowBadge},
                            {"enableLights", c.enableLights},
                            {"enableVibration", c.enableVibration},
                            {"lockScreenVisibility", c.lockScreenVisibility}});
    for (const auto& n : s.items)
        items.push_back({{"id", n.id},
                         {"channel", n.channel},
                         {"title", n.title},
                         {"text", n.text},
                         {"largeIcon", n.largeIcon},
                         {"fireTime", n.fireTime.ToString()},
                         {"delivered", n.delivered}});
    eng::Json j{{"nextId", s.nextId}, {"channels", std::move(channels)}, {"items", std::move(items)}};
    loadedFrom_->SetString(kKey, j.dump());
}

// When Save throws, the channel stays registered in memory: Schedule accepts it, and the next
// successful Save stores it as well.
void LocalNotifications::RegisterChannel(const NotificationChannel& c) {
    State& s = Load();
    auto it = std::find_if(s.channels.begin(), s.channels.end(), [&](auto& x) { return x.id == c.id; });
    if (it != s.channels.end())
        *it = c;
    else
        s.channels.push_back(c);
    Save();
}

std::optional<NotificationChannel> LocalNotifications::GetChannel(const std::string& id) {
    for (const auto& c : Load().channels)
        if (c.id == id) return c;
    return std::nullopt;
}

int LocalNotifications::Schedule(const std::string& channel, const std::string& title,
                                 const std::string& text, eng::DateTime fireTime,
                                 const std::string& largeIcon) {
    State& s = Load();
    if (!GetChannel(channel)) throw NotificationError("no notification channel \"" + channel + "\"");
    int id = s.nextId;
    // Starts over at 1 after INT_MAX, which avoids signed overflow and keeps identifiers above 0.
    s.nextId = id == INT_MAX ? 1 : id + 1;
    s.items.push_back({id, channel, title, text, largeIcon, fireTime, false});
    try {
        Save();
    } catch (...) {
        // Undoes both changes, so a caller that gets the exception has no notification left
        // behind. The new item is the last one, so pop_back removes exactly that.
        s.items.pop_back();
        s.nextId = id;
        throw;
    }
    return id;
}

// Unknown also covers notifications that were cancelled, and delivered ones already dropped by
// Update after kKeepDelivered.
NotificationStatus LocalNotifications::CheckStatus(int id) {
    for (const auto& n : Load().items)
        if (n.id == id) return n.delivered ? NotificationStatus::Delivered : NotificationStatus::Scheduled;
    return NotificationStatus::Unknown;
}

void LocalNotifications::Cancel(int id) {
    State& s = Load();
    auto it = std::find_if(s.items.begin(), s.items.end(), [&](auto& n) { return n.id == id; });
    if (it == s.items.end()) return;
    // Copied before the erase, both to put it back when saving fails and to know afterwards
    // whether it was delivered.
    LocalNotification gone = *it;
    s.items.erase(it);
    try {
        Save();
    } catch (...) {
        // It returns at the end instead of its old place, which does no harm: items are found by
        // id, and Update sorts what is due.
        s.items.push_back(gone);
        throw;
    }
    // Comes after the save, so a failed Cancel leaves the desktop untouched. An undelivered item
    // was never handed to the desktop.
    if (gone.delivered && desktop_) desktop_->Close(id);
}

// Marks what is due, forgets old deliveries, saves, and only then shows. The order lets the stored
// flag precede the display.
void LocalNotifications::Update(eng::DateTime now) {
    State& s = Load();
    std::vector<LocalNotification> due;
    bool changed = false;
    for (auto& n : s.items)
        if (!n.delivered && n.fireTime <= now) {
            // Marked before it is shown: after a crash it is lost rather than shown twice.
            n.delivered = true;
            // A copy, because the erase below may remove the item itself. One that fell due 10
            // days ago, while the game was closed, is marked, erased as older than 7 days, and
            // still shown from this list.
            due.push_back(n);
            changed = true;
        }
    size_t before = s.items.size();
    std::erase_if(s.items, [&](const LocalNotification& n) {
        return n.delivered && n.fireTime + kKeepDelivered < now;
    });
    changed |= s.items.size() != before;
    // Runs every frame, so the store is written only when something changed. A failed save does
    // not stop the showing; the flags in memory keep the same items from coming up again next
    // frame.
    if (changed) {
        try {
            Save();
        } catch (const std::exception& e) {
            eng::Log::Error("Notification schedule not saved: {}", e.what());
        }
    }

    // Items stand in the order they were scheduled; several due together are shown earliest first.
    std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.fireTime < b.fireTime; });
    std::vector<int> failed;
    for (const auto& n : due) {
        if (desktop_)
            desktop_->Show(n.id, n.title, n.text, n.largeIcon);
        else
            failed.push_back(n.id);
    }
    // The presenter may answer late, so these ids can belong to notifications handed over in
    // earlier frames.
    if (desktop_)
        for (int id : desktop_->TakeFailed()) failed.push_back(id);
    for (int id : failed) {
        // The due list comes first because its copies outlast the erase; ids from earlier frames
        // are looked up in the schedule.
        auto it = std::find_if(due.begin(), due.end(), [&](auto& n) { return n.id == id; });
        const LocalNotification* n = it != due.end() ? &*it : nullptr;
        if (!n)
            for (auto& x : s.items)
                if (x.id == id) n = &x;
        if (!n) continue;  // cancelled before the desktop answered
        // Copied because a subscriber may schedule or cancel in response, which changes the items
        // that n can point into.
        std::string title = n->title, text = n->text;
        eng::Log::Info("Notification: {} - {}", title, text);
        InGameShown.Raise(title, text);
    }
}

std::vector<LocalNotification> LocalNotifications::All() {
    return Load().items;
}
