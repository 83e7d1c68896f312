#pragma once
// The confirmation in front of every offer for money. This desktop build takes no payment, and the
// popup says so plainly; confirming grants the offer as if it had been bought.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace eng {
class GameObject;
}

class FreeOfferConfirm : public eng::Component {
public:
    /// What a confirmation grants; run once.
    std::function<void()> onConfirm;

    void ConfirmClick();
    void CancelClick();

    /// Asks on the canvas holding `near` whether to take `offer` (for example "500 crystals") for free;
    /// grant runs on confirmation. Does nothing while offers for money are off. Returns the popup.
    static eng::GameObject* Ask(eng::GameObject& near, const std::string& offer, std::function<void()> grant);
    /// The caption of a buy button while offers for money are off.
    static constexpr const char* kNotAvailable = "Not available";
    /// While offers for money are off, the buy button of such an offer stops reacting and says so.
    static void MarkUnavailable(eng::GameObject& button);

    static eng::Template MakeTemplate();

private:
    bool answered_ = false;
};
