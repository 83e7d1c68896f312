#pragma once
// The battle's way to the premium offer: a button that opens it over the fight.
#include <string>

#include "engine/core/Component.h"

class UiLayout;

class PopupCanAvtivatePremium : public eng::Component {
public:
    /// Opens the premium offer in battle and logs where it was opened from.
    void ShowPremiumPopup(const std::string& openSource);

    /// Makes a button of a layout open the offer; the source is the layout's setting "premiumSource",
    /// else `defaultSource`.
    static PopupCanAvtivatePremium& Attach(const UiLayout& layout, const std::string& widget,
                                           const std::string& defaultSource);
};
