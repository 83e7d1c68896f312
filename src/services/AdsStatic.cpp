/*
 * Passes the ad queries and show calls on to the GameAdsManager instance, answering false or doing
 * nothing while there is none, so callers need no null check; the consent value is only logged.
 */
#include "services/AdsStatic.h"

#include "engine/base/Log.h"
#include "services/GameAdsManager.h"

void AdsStatic::InitAdMediation(bool hasConsent) {
    eng::Log::Info("Ad mediation consent: {}", hasConsent ? "yes" : "no");
}

bool AdsStatic::CanShowRewarded() {
    return GameAdsManager::Instance && GameAdsManager::Instance->CanShowRewarded();
}

bool AdsStatic::CanShowInterstitial() {
    return GameAdsManager::Instance && GameAdsManager::Instance->CanShowInterstitial();
}

bool AdsStatic::ShowRewarded() {
    return GameAdsManager::Instance && GameAdsManager::Instance->ShowRewarded();
}

void AdsStatic::ShowInterstitial() {
    if (GameAdsManager::Instance) GameAdsManager::Instance->ShowInterstitial();
}
