#pragma once
// The desktop's notification service as the local notifications see it. Show may fail later (no
// service running, the service refused): such notifications come back from TakeFailed and are shown
// in the game instead.
#include <string>
#include <vector>

class NotificationPresenter {
public:
    virtual ~NotificationPresenter() = default;
    virtual void Show(int id, const std::string& title, const std::string& text, const std::string& icon) = 0;
    /// Takes a shown notification off the desktop.
    virtual void Close(int id) = 0;
    /// Notifications the desktop could not show since the last call; main thread.
    virtual std::vector<int> TakeFailed() = 0;
};
