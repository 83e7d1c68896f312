#pragma once
// The advertising SDK as the game sees it: ad objects that load, show once and report through events,
// and the full-screen card of the ad being shown. All callbacks run on the main thread, from Tick or
// from the call that caused them. While a card is up the game is paused (time scale 0).
//
// Derived providers decide only how a load ends (HouseAdsProvider: after a load time, filled at a
// rate; ScriptedAdsProvider: at once). Showing, closing and the reward rules are shared.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Event.h"

class AdsProvider;

enum class AdFormat { Interstitial, Rewarded };

struct AdRequest {
    std::vector<std::string> testDevices;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

/// What the house-ad card shows; the UI draws it, tests read it.
struct AdCard {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    std::string title;
    std::string text;
    /// Real seconds the card has been up.
    float elapsed = 0;
    /// Rewarded: seconds to watch for the reward. Interstitial: seconds before it can be closed.
    float duration = 0;
    /// The request registered this machine as a test device.
    bool testAd = false;

    bool countdownDone() const { return elapsed >= duration; }
    /// Whole seconds left on the countdown, 0 once done.
    int secondsLeft() const;
    /// A rewarded card can always be closed (forfeiting the reward); an interstitial after its delay.
    bool canClose() const { return format == AdFormat::Rewarded || countdownDone(); }
};

/// One ad: load it, wait for OnAdLoaded, show it once; a new ad is created for the next showing.
class Ad : public std::enable_shared_from_this<Ad> {
public:
    enum class State { Idle, Loading, Loaded, Failed, Showing, Closed, Destroyed };

    Ad(AdsProvider* provider, AdFormat format, std::string unitId);
    ~Ad();
    Ad(const Ad&) = delete;

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    State state() const { return state_; }
    bool IsLoaded() const { return state_ == State::Loaded; }
    const AdRequest& request() const { return request_; }

    void LoadAd(const AdRequest& request);
    /// Shows a loaded ad; anything else ends in OnAdFailedToShow.
    void Show();
    /// Drops the ad: no further events.
    void Destroy();

    eng::Event<> OnAdLoaded;
    eng::Event<const std::string&> OnAdFailedToLoad;
    eng::Event<> OnAdOpening;
    eng::Event<const std::string&> OnAdFailedToShow;
    eng::Event<const AdReward&> OnUserEarnedReward;
    eng::Event<> OnAdClosed;
    eng::Event<> OnAdLeavingApplication;

private:
    friend class AdsProvider;
    void ClearHandlers();
    /// The provider that made the ad (owned by Services); it sets this to null when it goes first.
    AdsProvider* provider_;
    AdFormat format_;
    std::string unitId_;
    State state_ = State::Idle;
    AdRequest request_;
    float loadElapsed_ = 0;
};

const char* ToString(AdFormat f);
const char* ToString(Ad::State s);

class AdsProvider {
public:
    virtual ~AdsProvider();
    AdsProvider(const AdsProvider&) = delete;

    virtual const char* name() const = 0;

    /// Starts the SDK; onComplete runs on the next Tick.
    void Initialize(std::function<void()> onComplete);
    bool initialized() const { return initialized_; }
    std::shared_ptr<Ad> CreateAd(AdFormat format, const std::string& unitId);

    /// Advances loads and the shown card by real seconds; once per frame.
    void Tick(float unscaledDt);

    /// The card of the ad being shown, or null.
    const AdCard* card() const { return shown_ ? &card_ : nullptr; }
    /// The card's close button; false (nothing happens) while an interstitial cannot close yet.
    bool CloseCard();

    // ---- controls for tests and the console ("ads ready|notready|fail|finish|close-early") ----
    /// Every ad still loading finishes loading now, filled; loads are no longer held.
    void ForceReady();
    /// Loaded ads go back to loading and every load is held until ForceReady.
    void ForceNotReady();
    bool loadsHeld() const { return held_; }
    /// The next Show fails with OnAdFailedToShow.
    void FailNextShow() { failNextShow_ = true; }
    bool failNextShow() const { return failNextShow_; }
    /// The shown ad is watched to its end and closed; false when none is shown.
    bool FinishShown();
    /// The shown ad is closed at once, earning nothing; false when none is shown.
    bool CloseShownEarly();
    /// The live ads, oldest first.
    std::vector<std::shared_ptr<Ad>> ads() const;

protected:
    struct Timings {
        float rewardedCountdown = 5;
        float interstitialCloseAfter = 2;
    };
    explicit AdsProvider(Timings t) : timings_(t) {}
    /// Whether a loading ad has finished after `elapsed` real seconds of loading: nullopt while still
    /// loading, true when filled, false when the load failed.
    virtual std::optional<bool> LoadOutcome(const Ad& ad, float elapsed) = 0;
    /// Title and text for the card of an ad about to be shown.
    virtual void FillCard(AdCard& card) = 0;
    /// The identifier of this machine for test-ad requests (empty: none).
    std::string thisDevice;

private:
    friend class Ad;
    void Load(Ad& ad);
    void Show(Ad& ad);
    void Forget(Ad& ad);
    void FinishLoad(Ad& ad, bool filled);
    void Close(bool earned);

    Timings timings_;
    std::vector<std::weak_ptr<Ad>> ads_;
    std::shared_ptr<Ad> shown_;
    AdCard card_;
    float pausedTimeScale_ = 1;
    bool held_ = false;
    bool failNextShow_ = false;
    bool initialized_ = false;
    std::function<void()> initDone_;
};
