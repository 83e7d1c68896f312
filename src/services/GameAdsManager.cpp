/*
 * Keeps one rewarded ad and one interstitial loaded ahead of time. After the ad service
 * initialises, both are requested, and closing or failing makes the handlers request a
 * replacement. The Show methods refuse when nothing is loaded; otherwise they set the time for the
 * next interstitial, show the ad, raise the watched counter and check it for milestones.
 */
#include "services/GameAdsManager.h"

#include "data/Config.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "progression/PlayerStats.h"
#include "services/AnalyticsController.h"
#include "services/AppEventsManager.h"
#include "services/HouseAdCard.h"
#include "services/Services.h"
#include "services/SingletonComponent.h"

void GameAdsManager::Awake() {
    duplicate_ = !ClaimInstance(Instance, *this);
    if (duplicate_) return;
    testDeviceId = Services::settings().testDeviceId;
    // The card is added only when the object does not already carry one.
    if (!GetComponent<HouseAdCard>()) gameObject().AddComponent<HouseAdCard>();
}

void GameAdsManager::Start() {
    if (duplicate_) return;
    // Initialisation may finish after this component is destroyed, so the callback tests a
    // reference before using it.
    eng::Ref<GameAdsManager> self(this);
    Services::ads().Initialize([self] {
        if (!self) return;
        self->RequestRewardedAd();
        self->RequestInterstitial();
    });
}

void GameAdsManager::Update() {
    // Real seconds: the card counts down while the game is paused under it.
    if (Instance == this) Services::ads().Tick(eng::Time::unscaledDeltaTime());
}

void GameAdsManager::OnDestroy() {
    // Destroy is called explicitly because resetting the pointer only gives up this owner's share,
    // and ShowRewarded or ShowInterstitial may hold another.
    if (rewardedAd) rewardedAd->Destroy();
    if (interstitial) interstitial->Destroy();
    rewardedAd.reset();
    interstitial.reset();
    if (Instance == this) Instance = nullptr;
}

GameAdsManager::~GameAdsManager() {
    if (Instance == this) Instance = nullptr;
}

// Debug mode selects the test units, read from the settings anew on each request.
std::string GameAdsManager::UnitId(AdFormat f) {
    const ServicesSettings& s = Services::settings();
    if (f == AdFormat::Rewarded) return Config::debugMode ? s.rewardedTestUnit : s.rewardedUnit;
    return Config::debugMode ? s.interstitialTestUnit : s.interstitialUnit;
}

AdRequest GameAdsManager::MakeRequest() const {
    return AdRequest{{testDeviceId}};
}

void GameAdsManager::RequestInterstitial() {
    // There is no previous ad on the first request; on later ones it is destroyed before its
    // pointer is overwritten.
    if (interstitial) interstitial->Destroy();
    interstitial = Services::ads().CreateAd(AdFormat::Interstitial, UnitId(AdFormat::Interstitial));
    Ad& ad = *interstitial;
    ad.OnAdLoaded.Subscribe([] { eng::Log::Info("Interstitial loaded"); });
    ad.OnAdFailedToLoad.Subscribe([this](const std::string& e) {
        eng::Log::Info("Interstitial failed to load: {}", e);
        RequestInterstitial();
    });
    ad.OnAdOpening.Subscribe([] { eng::Log::Info("Interstitial opening"); });
    ad.OnAdClosed.Subscribe([this] {
        eng::Log::Info("Interstitial closed");
        RequestInterstitial();
    });
    ad.OnAdLeavingApplication.Subscribe([] { eng::Log::Info("Interstitial leaving the application"); });
    // Loading starts last, so every handler is already subscribed if the result arrives during the
    // call.
    ad.LoadAd(MakeRequest());
}

void GameAdsManager::RequestRewardedAd() {
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd = Services::ads().CreateAd(AdFormat::Rewarded, UnitId(AdFormat::Rewarded));
    Ad& ad = *rewardedAd;
    ad.OnAdLoaded.Subscribe([] { eng::Log::Info("Rewarded ad loaded"); });
    ad.OnAdFailedToLoad.Subscribe([this](const std::string& e) {
        eng::Log::Info("Rewarded ad failed to load: {}", e);
        RequestRewardedAd();
    });
    ad.OnAdOpening.Subscribe([] { eng::Log::Info("Rewarded ad opening"); });
    ad.OnAdFailedToShow.Subscribe([this](const std::string& e) {
        eng::Log::Info("Rewarded ad failed to show: {}", e);
        // The replacement is requested before the error is announced, so listeners run when
        // rewardedAd already points to the new ad.
        RequestRewardedAd();
        RewardedErrorAction.Raise();
    });
    // Earning the reward and closing the ad are separate events: this one only announces the
    // reward, while the replacement waits for OnAdClosed.
    ad.OnUserEarnedReward.Subscribe([](const AdReward& r) {
        eng::Log::Info("Rewarded ad earned: {} {}", r.type, r.amount);
        RewardedEarnedAction.Raise(true);
    });
    ad.OnAdClosed.Subscribe([this] {
        eng::Log::Info("Rewarded ad closed");
        RequestRewardedAd();
    });
    ad.LoadAd(MakeRequest());
}

bool GameAdsManager::CanShowRewarded() const {
    return rewardedAd && rewardedAd->IsLoaded();
}

bool GameAdsManager::CanShowInterstitial() const {
    return interstitial && interstitial->IsLoaded();
}

bool GameAdsManager::ShowRewarded() {
    if (!CanShowRewarded()) return false;
    // Pushes the next interstitial back after a rewarded ad, using game time and a delay separate
    // from the interstitialTimer used below. The Show methods only write this value and do not
    // test it.
    nextInterstitial = eng::Time::time() + Config::nextInterstitialAfterRewarded;
    // Held: a failure to show replaces rewardedAd from inside Show.
    std::shared_ptr<Ad> ad = rewardedAd;
    ad->Show();
    PlayerStats::rewardedWatched = eng::AddClamped(PlayerStats::rewardedWatched, 1);
    CheckWatchedCount();
    return true;
}

void GameAdsManager::ShowInterstitial() {
    if (!CanShowInterstitial()) return;
    nextInterstitial = eng::Time::time() + Config::interstitialTimer;
    // Held for the same reason as in ShowRewarded: closing the ad replaces the member, possibly
    // while Show is still running.
    std::shared_ptr<Ad> ad = interstitial;
    ad->Show();
    PlayerStats::interstitialWatched = eng::AddClamped(PlayerStats::interstitialWatched, 1);
    CheckWatchedCount();
}

// Compares for equality, so it must run once after each single increment: a jump past a number
// would miss its milestone, and a second call at the same count would log it again. One call can
// report two: with 20 rewarded and 20 interstitial ads watched, a rewarded ad that just brought
// the count to 20 logs watched-20-rewarded and, for the total of 40, watched-40-total-ads.
void GameAdsManager::CheckWatchedCount() {
    static constexpr std::pair<int, const char*> kRewarded[] = {
        {20, "watched-20-rewarded"}, {50, "watched-50-rewarded"}, {200, "watched-200-rewarded"}};
    static constexpr std::pair<int, const char*> kTotal[] = {{15, "watched-15-total-ads"},
                                                             {40, "watched-40-total-ads"},
                                                             {100, "watched-100-total-ads"},
                                                             {350, "watched-350-total-ads"}};
    for (const auto& [n, event] : kRewarded)
        if (PlayerStats::rewardedWatched == n) LogMilestone(event);
    int total = PlayerStats::interstitialWatched + PlayerStats::rewardedWatched;
    for (const auto& [n, event] : kTotal)
        if (total == n) LogMilestone(event);
}

void GameAdsManager::LogMilestone(const char* event) {
    AnalyticsController::LogEvent(event);
    // App events have no collection switch like the one that stops analytics events in the sink,
    // so debug mode is tested here.
    if (!Config::debugMode) AppEventsManager::LogAppEvent(event);
}
