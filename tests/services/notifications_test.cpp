// Local notifications: the channel, scheduling at the craft's end, cancelling, the durable schedule
// with missed notifications shown once at the next start, and the desktop or in-game display.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ServicesFixture.h"
#include "services/LibnotifyPresenter.h"
#include "services/LocalNotifications.h"
#include "services/Notificator.h"

namespace {

// Follows notifications from scheduling to display, with a fake desktop that records what it is
// asked to show and can be told to fail. Start() builds the service over a given presenter,
// listens for in-game displays and adds the Notificator that tests schedule through. What falls
// due is decided by the clock, which tests set by hand, while Run() only provides the frames in
// which it is noticed.
class FakeDesktop : public NotificationPresenter {
public:
    explicit FakeDesktop(bool works) : works_(works) {}
    // A failure is not reported here: the id is queued until the service asks for it through
    // TakeFailed().
    void Show(int id, const std::string& title, const std::string&, const std::string&) override {
        shown.push_back(title);
        if (!works_) failed_.push_back(id);
    }
    void Close(int id) override { closed.push_back(id); }
    // Hands over the queue and empties it in one step, so each failure is reported once.
    std::vector<int> TakeFailed() override { return std::exchange(failed_, {}); }
    std::vector<std::string> shown;
    std::vector<int> closed;

private:
    bool works_;
    std::vector<int> failed_;
};

class NotificationsTest : public ServicesFixture {
protected:
    /// A Notificator over notifications shown in the game (or on the given desktop).
    Notificator& Start(std::unique_ptr<NotificationPresenter> desktop = nullptr) {
        // The old subscription belongs to the service that is about to be replaced, so it has to
        // end first.
        inGame.Reset();
        Services::SetNotifications(std::make_unique<LocalNotifications>(std::move(desktop)));
        // Subscribed before the Notificator is added, so that nothing shown during its start is
        // missed.
        inGame =
            eng::Subscription(Services::notifications().InGameShown,
                              [this](const std::string& t, const std::string&) { shownInGame.push_back(t); });
        return Add<Notificator>("notificator");
    }
    void TearDown() override {
        // The same order as in Start(): let go of the event before the base fixture resets the
        // service that owns it.
        inGame.Reset();
        ServicesFixture::TearDown();
    }
    // A time on the day the fixture's clock is set to. The result is dereferenced unchecked, so
    // only valid times may be passed.
    eng::DateTime At(int h, int m, int s) { return *eng::DateTime::FromParts(2026, 3, 14, h, m, s); }
    std::vector<std::string> shownInGame;
    eng::Subscription inGame;
};

TEST_F(NotificationsTest, TheChannelIsRegisteredAndCraftingIsServed) {
    EXPECT_NE(dynamic_cast<RecordingNotificationService*>(&NotificationService::Current()), nullptr);
    auto& n = Start();
    auto c = Services::notifications().GetChannel("drovask");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name, "Drovask");
    EXPECT_EQ(c->description, "Game Notifications");
    EXPECT_EQ(c->importance, 4);
    EXPECT_FALSE(c->canBypassDnd || c->canShowBadge || c->enableLights || c->enableVibration);
    EXPECT_EQ(&NotificationService::Current(), &n);
    Add<Notificator>("second");  // registers the channel again, harmlessly, and goes
    engine->Frame(0.016);
    EXPECT_EQ(Notificator::Instance, &n);
    EXPECT_EQ(Services::notifications().GetChannel("drovask")->name, "Drovask");
    engine.reset();
    EXPECT_NE(dynamic_cast<RecordingNotificationService*>(&NotificationService::Current()), nullptr);
}

// 10:00:00 plus 120 s falls due at 10:02:00. One second earlier nothing is shown, at the exact
// time it is, and the run at 12:00 proves that a delivered notification does not come back.
TEST_F(NotificationsTest, ACraftNotificationIsShownOnceAtItsTime) {
    Start();
    int id = NotificationService::Current().CreateNotification(
        "Craft is Ready!", "It's time to pick up the craft and start a new one",
        eng::Clock::Now().AddSeconds(120));
    EXPECT_GT(id, 0);
    ASSERT_EQ(Services::notifications().All().size(), 1u);
    EXPECT_EQ(Services::notifications().All()[0].fireTime, At(10, 2, 0));
    EXPECT_EQ(Services::notifications().All()[0].largeIcon, "icon_large");
    eng::Clock::Set(At(10, 1, 59));
    Run(0.5);
    EXPECT_TRUE(shownInGame.empty());
    eng::Clock::Set(At(10, 2, 0));
    Run(0.5);
    eng::Clock::Set(At(12, 0, 0));
    Run(0.5);
    EXPECT_EQ(shownInGame, std::vector<std::string>{"Craft is Ready!"});
    EXPECT_EQ(Services::notifications().CheckStatus(id), NotificationStatus::Delivered);
}

// The second notification has the same time, so its display shows that removal goes by identifier.
// Removing 0, -1 or an id already removed has no effect.
TEST_F(NotificationsTest, ACancelledNotificationIsNeverShown) {
    auto& n = Start();
    int id = n.CreateNotification("Craft is Ready!", "text", At(10, 2, 0));
    int other = n.CreateNotification("Other", "text", At(10, 2, 0));
    n.RemoveNotification(id);
    n.RemoveNotification(0);
    n.RemoveNotification(-1);
    n.RemoveNotification(id);  // neither scheduled nor delivered any more: nothing
    EXPECT_EQ(Services::notifications().CheckStatus(id), NotificationStatus::Unknown);
    eng::Clock::Set(At(11, 0, 0));
    Run(0.5);
    EXPECT_EQ(shownInGame, std::vector<std::string>{"Other"});
    EXPECT_EQ(Services::notifications().CheckStatus(other), NotificationStatus::Delivered);
}

TEST_F(NotificationsTest, AMissedNotificationIsShownOnceAtTheNextStart) {
    std::string db = (dir / "drovask.db").string();
    // Plays one run of the game over the same database file. The closing order matters: engine,
    // subscription and services go while the disk storage still exists, and the instance is
    // switched back before that storage is destroyed.
    auto session = [&](auto body) {
        eng::Storage disk(db);
        eng::Storage::SetInstance(&disk);
        engine = std::make_unique<eng::Engine>();
        Start();
        body(*Notificator::Instance);
        engine.reset();
        inGame.Reset();
        Services::Reset();
        eng::Storage::SetInstance(&store);
    };
    session([&](Notificator& n) { n.CreateNotification("Craft is Ready!", "text", At(10, 2, 0)); });
    EXPECT_TRUE(shownInGame.empty()) << "the game was closed before it fell due";
    // Only the clock moves while no session is open, so the notification due at 10:02 is overdue
    // at 18:00.
    eng::Clock::Set(At(18, 0, 0));
    session([&](Notificator&) { Run(1); });
    EXPECT_EQ(shownInGame, std::vector<std::string>{"Craft is Ready!"});
    // A third start finds nothing to show, so the delivery itself must have been saved to the
    // file.
    session([&](Notificator&) { Run(1); });
    EXPECT_EQ(shownInGame.size(), 1u) << "shown once only";
}

TEST_F(NotificationsTest, TheDesktopShowsThemAndAFailingDesktopFallsBackToTheGame) {
    for (bool works : {true, false}) {
        engine = std::make_unique<eng::Engine>();
        shownInGame.clear();
        auto desktop = std::make_unique<FakeDesktop>(works);
        // Moving the pointer hands over ownership but leaves the object in place. The reference
        // holds until the service is replaced.
        FakeDesktop& d = *desktop;
        auto& n = Start(std::move(desktop));
        // Due at the current time, so the next frames show it without moving the clock.
        int id = n.CreateNotification("Craft is Ready!", "text", At(10, 0, 0));
        Run(0.1);
        EXPECT_EQ(d.shown, std::vector<std::string>{"Craft is Ready!"});
        // The desktop is tried first in both cases; the game shows the text only when the desktop
        // reported a failure.
        EXPECT_EQ(shownInGame.size(), works ? 0u : 1u);
        n.RemoveNotification(id);  // delivered: taken off the desktop
        EXPECT_EQ(d.closed, std::vector<int>{id});
    }
}

TEST_F(NotificationsTest, WithoutANotificationServiceLibnotifyFallsBackToTheGame) {
    const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied because changing the environment may invalidate the pointer that getenv() returned.
    std::string saved = old ? old : "";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir / "no-bus").string()).c_str(), 1);
    auto desktop = std::make_unique<LibnotifyPresenter>();
    LibnotifyPresenter& lib = *desktop;
    auto& n = Start(std::move(desktop));
    n.CreateNotification("Craft is Ready!", "text", At(10, 0, 0));
    // The first run hands the due notification to the presenter; the run after Flush() gives the
    // game frames in which to take over the failed one.
    Run(0.05);
    lib.Flush();
    Run(0.05);
    EXPECT_EQ(shownInGame, std::vector<std::string>{"Craft is Ready!"});
    // A variable that was absent has to be removed again, since an empty value is not the same as
    // none.
    if (old)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    else
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

// Each failed write is reported through WriteFailed and leaves the schedule as it was: a failed
// creation returns 0, which RemoveNotification() ignores, and a failed removal keeps the
// notification scheduled.
TEST_F(NotificationsTest, StorageErrorsAreReportedAndChangeNothing) {
    auto& n = Start();
    int id = n.CreateNotification("Kept", "text", At(11, 0, 0));
    std::vector<std::string> reported;
    eng::Subscription sub(eng::Storage::WriteFailed,
                          [&](const std::string& why) { reported.push_back(why); });
    store.FailNthWrite(1);
    EXPECT_EQ(n.CreateNotification("Lost", "text", At(11, 0, 0)), 0) << "no notification to remove later";
    // The failure applies to one write only, so it is armed again for the removal.
    store.FailNthWrite(1);
    n.RemoveNotification(id);
    EXPECT_EQ(reported.size(), 2u);
    ASSERT_EQ(Services::notifications().All().size(), 1u);
    EXPECT_EQ(Services::notifications().CheckStatus(id), NotificationStatus::Scheduled);
    int next = n.CreateNotification("Next", "text", At(11, 0, 0));
    EXPECT_EQ(next, id + 1) << "a failed schedule uses up no identifier";
}

}  // namespace
