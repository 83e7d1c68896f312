#pragma once
// The battle's way to the premium offer: a button that opens it over the fight.
#include <string>

#include "engine/Component.h"

class PopupCanAvtivatePremium : public eng::Component {
public:
    /// Opens the premium offer in battle and logs where it was opened from.
    void ShowPremiumPopup(const std::string& openSource);
};
