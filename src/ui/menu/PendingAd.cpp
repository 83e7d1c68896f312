/*
 * Ties a screen's pending reward key to the one ad it was set for, held weakly so a destroyed ad
 * counts as off screen. Listen replaces earlier subscriptions, and the destructor removes them
 * because the events are static and outlive the screen.
 */
#include "ui/menu/PendingAd.h"

#include "services/AdsProvider.h"
#include "services/GameAdsManager.h"

PendingAd::~PendingAd() {
    if (earned_) GameAdsManager::RewardedEarnedAction.Unsubscribe(earned_);
    if (failed_) GameAdsManager::RewardedErrorAction.Unsubscribe(failed_);
}

void PendingAd::Listen(std::function<void(bool)> earned, std::function<void()> failed) {
    if (earned_) GameAdsManager::RewardedEarnedAction.Unsubscribe(earned_);
    if (failed_) GameAdsManager::RewardedErrorAction.Unsubscribe(failed_);
    earned_ = GameAdsManager::RewardedEarnedAction.Subscribe(std::move(earned));
    failed_ = GameAdsManager::RewardedErrorAction.Subscribe(std::move(failed));
}

bool PendingAd::Show(std::string& pendingKey, const std::string& key) {
    GameAdsManager* ads = GameAdsManager::Instance;
    if (!ads || !ads->CanShowRewarded()) return false;
    // The key is set before the ad starts, so an event raised during ShowRewarded already finds
    // it; a failed start puts the earlier key back.
    const std::string before = pendingKey;
    pendingKey = key;
    ad_ = ads->rewardedAd;
    if (ads->ShowRewarded()) return true;
    pendingKey = before;
    ad_.reset();
    return false;
}

bool PendingAd::onScreen() const {
    std::shared_ptr<Ad> ad = ad_.lock();
    return ad && ad->state() == Ad::State::Showing;
}

void PendingAd::Watch(std::string& pendingKey) {
    if (pendingKey.empty() || onScreen()) return;
    pendingKey.clear();
    ad_.reset();
}
