/*
 * Takes ads from loading through showing to closing. An Ad passes its calls to its provider, which
 * changes the state and raises the events; Tick moves loads on by asking the derived class for an
 * outcome, and counts the time of the shown card. The provider holds weak references, except to
 * the ad being shown, so callers must keep their ads alive until then. Show saves the time scale
 * and stops the game; Close, Forget and the destructor put the saved value back.
 */
#include "services/AdsProvider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

int AdCard::secondsLeft() const {
    float left = duration - elapsed;
    // Rounds up, so 4.2 seconds left reads 5 and the count reaches 0 only when the time is really
    // over.
    return left > 0 ? static_cast<int>(std::ceil(left)) : 0;
}

const char* ToString(AdFormat f) {
    return f == AdFormat::Rewarded ? "rewarded" : "interstitial";
}

const char* ToString(Ad::State s) {
    switch (s) {
        case Ad::State::Idle:
            return "idle";
        case Ad::State::Loading:
            return "loading";
        case Ad::State::Loaded:
            return "loaded";
        case Ad::State::Failed:
            return "failed";
        case Ad::State::Showing:
            return "showing";
        case Ad::State::Closed:
            return "closed";
        case Ad::State::Destroyed:
            return "destroyed";
    }
    return "?";
}

// ---- Ad ----

Ad::Ad(AdsProvider* provider, AdFormat format, std::string unitId)
    : provider_(provider), format_(format), unitId_(std::move(unitId)) {}

Ad::~Ad() = default;

void Ad::LoadAd(const AdRequest& request) {
    request_ = request;
    if (state_ == State::Destroyed || state_ == State::Showing) return;
    if (!provider_) {
        state_ = State::Failed;
        // A handler may let go of the caller's last reference; this one keeps the ad alive until
        // the event has been raised. It requires the ad to be owned by a shared_ptr, as CreateAd
        // makes it.
        auto keep = shared_from_this();
        OnAdFailedToLoad.Raise("No advertising provider");
        return;
    }
    provider_->Load(*this);
}

void Ad::Show() {
    if (state_ == State::Destroyed) return;
    if (!provider_) {
        auto keep = shared_from_this();
        OnAdFailedToShow.Raise("No advertising provider");
        return;
    }
    provider_->Show(*this);
}

void Ad::Destroy() {
    if (state_ == State::Destroyed) return;
    // Must come before the handlers are cleared and while provider_ is still set: Forget takes
    // down the card if this ad is up, without raising a reward or close event.
    if (provider_) provider_->Forget(*this);
    state_ = State::Destroyed;
    ClearHandlers();
}

void Ad::ClearHandlers() {
    OnAdLoaded.Clear();
    OnAdFailedToLoad.Clear();
    OnAdOpening.Clear();
    OnAdFailedToShow.Clear();
    OnUserEarnedReward.Clear();
    OnAdClosed.Clear();
    OnAdLeavingApplication.Clear();
}

// ---- AdsProvider ----

AdsProvider::~AdsProvider() {
    if (shown_) eng::Time::setTimeScale(pausedTimeScale_);
    // Ads may outlive the provider. With the pointer cleared, their later LoadAd and Show calls
    // report a failure through their events.
    for (auto& w : ads_)
        if (auto a = w.lock()) a->provider_ = nullptr;
}

void AdsProvider::Initialize(std::function<void()> onComplete) {
    // An empty callback becomes one that does nothing, because Tick sets initialized_ only when
    // initDone_ holds something.
    initDone_ = onComplete ? std::move(onComplete) : [] {};
}

std::shared_ptr<Ad> AdsProvider::CreateAd(AdFormat format, const std::string& unitId) {
    auto ad = std::make_shared<Ad>(this, format, unitId);
    ads_.push_back(ad);
    return ad;
}

std::vector<std::shared_ptr<Ad>> AdsProvider::ads() const {
    std::vector<std::shared_ptr<Ad>> out;
    for (auto& w : ads_)
        if (auto a = w.lock(); a && a->state_ != Ad::State::Destroyed) out.push_back(a);
    return out;
}

void AdsProvider::Tick(float unscaledDt) {
    if (initDone_) {
        initialized_ = true;
        // The member is emptied before the call, so a callback that calls Initialize again has its
        // new callback kept for the next Tick.
        std::exchange(initDone_, nullptr)();
    }
    std::erase_if(ads_, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
    // A snapshot: loads started by this tick's handlers finish on a later tick, so an ad that fails at
    // once and is reloaded at once cannot spin inside one frame.
    for (auto& ad : ads()) {
        // Checked again for each ad, since an earlier handler in this loop may have changed its
        // state or held the loads. Held loads gather no time.
        if (ad->state_ != Ad::State::Loading || held_) continue;
        ad->loadElapsed_ += unscaledDt;
        if (auto filled = LoadOutcome(*ad, ad->loadElapsed_)) FinishLoad(*ad, *filled);
    }
    // Real time is needed here, as the game's own time stands still while a card is up.
    if (shown_) card_.elapsed += unscaledDt;
}

void AdsProvider::Load(Ad& ad) {
    ad.state_ = Ad::State::Loading;
    ad.loadElapsed_ = 0;
}

void AdsProvider::FinishLoad(Ad& ad, bool filled) {
    auto keep = ad.shared_from_this();
    if (filled) {
        // The state changes before the event, so a handler may call Show right away.
        ad.state_ = Ad::State::Loaded;
        ad.OnAdLoaded.Raise();
    } else {
        ad.state_ = Ad::State::Failed;
        ad.OnAdFailedToLoad.Raise("No fill");
    }
}

// An ad refused because it is not loaded, or because another is up, keeps its state; a loaded one
// can be shown later. The forced failure is used up only by a Show that passes both checks, and it
// leaves the ad Failed.
void AdsProvider::Show(Ad& ad) {
    auto keep = ad.shared_from_this();
    const char* error = nullptr;
    if (ad.state_ != Ad::State::Loaded) {
        error = "The ad is not loaded";
    } else if (shown_) {
        error = "Another ad is being shown";
    } else if (failNextShow_) {
        failNextShow_ = false;
        ad.state_ = Ad::State::Failed;
        error = "The ad could not be shown";
    }
    if (error) {
        ad.OnAdFailedToShow.Raise(error);
        return;
    }
    ad.state_ = Ad::State::Showing;
    shown_ = keep;
    card_ = AdCard{};
    card_.format = ad.format_;
    card_.unitId = ad.unitId_;
    card_.duration =
        ad.format_ == AdFormat::Rewarded ? timings_.rewardedCountdown : timings_.interstitialCloseAfter;
    const auto& devices = ad.request_.testDevices;
    card_.testAd =
        !thisDevice.empty() && std::find(devices.begin(), devices.end(), thisDevice) != devices.end();
    // Format, unit, duration and the test flag are already set, so the derived class can choose
    // its text by them.
    FillCard(card_);
    pausedTimeScale_ = eng::Time::timeScale();
    eng::Time::setTimeScale(0);
    ad.OnAdOpening.Raise();
}

void AdsProvider::Close(bool earned) {
    // Callers check that an ad is shown. Clearing shown_ and restoring the time scale before the
    // events lets a handler show another ad at once, while the local reference keeps this one
    // alive. The reward is raised before the close.
    auto ad = std::move(shown_);
    shown_.reset();
    eng::Time::setTimeScale(pausedTimeScale_);
    ad->state_ = Ad::State::Closed;
    if (earned) ad->OnUserEarnedReward.Raise(AdReward{"Reward", 1});
    ad->OnAdClosed.Raise();
}

bool AdsProvider::CloseCard() {
    if (!shown_ || !card_.canClose()) return false;
    // With a duration of 5, a rewarded card closed at 3 seconds earns nothing; an interstitial
    // with a duration of 2 is refused at 1 second.
    Close(card_.format == AdFormat::Rewarded && card_.countdownDone());
    return true;
}

bool AdsProvider::FinishShown() {
    if (!shown_) return false;
    // Moves the clock forward to the end, never back, if the card has been up longer.
    card_.elapsed = std::max(card_.elapsed, card_.duration);
    Close(card_.format == AdFormat::Rewarded);
    return true;
}

bool AdsProvider::CloseShownEarly() {
    if (!shown_) return false;
    Close(false);
    return true;
}

void AdsProvider::ForceReady() {
    held_ = false;
    for (auto& ad : ads())
        if (ad->state_ == Ad::State::Loading) FinishLoad(*ad, true);
}

void AdsProvider::ForceNotReady() {
    held_ = true;
    // Load also resets the load time, so these ads start over once loads are released by other
    // means than being filled at once.
    for (auto& ad : ads())
        if (ad->state_ == Ad::State::Loaded) Load(*ad);
}

void AdsProvider::Forget(Ad& ad) {
    if (shown_.get() == &ad) {
        shown_.reset();
        eng::Time::setTimeScale(pausedTimeScale_);
    }
    std::erase_if(ads_, [&](const std::weak_ptr<Ad>& w) {
        auto a = w.lock();
        return !a || a.get() == &ad;
    });
    ad.provider_ = nullptr;
}
