#pragma once
// The premium offer, in the menu and in battle. Its buy action asks for the no-payment confirmation;
// in battle it then grants premium and closes, in the menu it hands over to the menu canvas (menuPurchase).
// While offers for money are off the buy button shows as not available.
#include <functional>
#include <string>

#include "battle/BattlePopups.h"
#include "engine/core/Scene.h"

class GetPremPopup : public PremiumPopupView {
public:
    /// The menu's premium hand-off (the menu canvas sets it); unset, a purchase in the menu grants here.
    static inline std::function<void(const std::string& type)> menuPurchase;

    /// The buy action of the offer named `type`.
    void ClickPurchase(const std::string& type);
    /// Shrinks to 0.01 in 0.3 s, then destroys the backdrop when asked, then itself.
    void Close(bool destroyBlack);

    static eng::Template MakeTemplate();

protected:
    void Start() override;
};
