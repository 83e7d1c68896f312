#pragma once
// The rewarded ad a menu screen asked for. Every screen hears every reward event, so a screen may keep its
// pending-reward key only while its own ad is on screen: an ad closed early raises nothing, and a key left
// behind would be paid by the next ad shown anywhere in the menu. Watch, once a frame, drops the key as
// soon as the ad it was set for is gone (paid, closed early or failed).
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Event.h"

class Ad;

class PendingAd {
public:
    PendingAd() = default;
    PendingAd(const PendingAd&) = delete;
    ~PendingAd();

    /// Hears the advertising manager's reward and error events until this is destroyed: a screen's
    /// onNonSkippableVideoClosed and onNonSkippableVideoShowFailed.
    void Listen(std::function<void(bool finished)> earned, std::function<void()> failed);
    /// Sets key and shows a rewarded ad for it; false (key unchanged) when none could be shown.
    bool Show(std::string& pendingKey, const std::string& key);
    /// Clears pendingKey once the ad it was set for is no longer on screen.
    void Watch(std::string& pendingKey);
    /// The ad asked for is still up.
    bool onScreen() const;

private:
    std::weak_ptr<Ad> ad_;
    eng::SubscriptionId earned_ = 0, failed_ = 0;
};
