#pragma once
// The game's one entry to advertising: keeps an interstitial and a rewarded ad loaded, shows them on
// request, paces interstitials, counts watched ads and reports the watching milestones.
//
// Screens that offer a reward subscribe to RewardedEarnedAction and RewardedErrorAction while they
// exist, test CanShowRewarded, remember their pending reward, call ShowRewarded and grant the reward
// when RewardedEarnedAction(true) arrives. Every event reaches every subscriber.
#include <memory>
#include <string>

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "services/AdsProvider.h"

class GameAdsManager : public eng::Component {
public:
    /// The live manager (null when none).
    static inline GameAdsManager* Instance = nullptr;

    /// Game time before which no interstitial may be shown.
    float nextInterstitial = 0;
    float NextInterstitial() const { return nextInterstitial; }
    void SetNextInterstitial(float t) { nextInterstitial = t; }

    std::shared_ptr<Ad> rewardedAd;
    std::shared_ptr<Ad> interstitial;
    /// Registered as a test device in every request (from the services settings).
    std::string testDeviceId;

    /// A rewarded ad was watched (finished) — the only value raised is true.
    static inline eng::Event<bool> RewardedEarnedAction;
    /// A rewarded ad failed to show.
    static inline eng::Event<> RewardedErrorAction;

    /// Shows the loaded rewarded ad; false, changing nothing, when none is loaded.
    bool ShowRewarded();
    bool CanShowRewarded() const;
    /// Shows the loaded interstitial, if any.
    void ShowInterstitial();
    bool CanShowInterstitial() const;
    /// Logs the milestone events of the watched counts; after every shown ad.
    void CheckWatchedCount();

    /// The unit a format loads from: the test unit in debug mode.
    static std::string UnitId(AdFormat f);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

public:
    ~GameAdsManager() override;

private:
    void RequestInterstitial();
    void RequestRewardedAd();
    AdRequest MakeRequest() const;
    void LogMilestone(const char* event);
    bool duplicate_ = false;
};
