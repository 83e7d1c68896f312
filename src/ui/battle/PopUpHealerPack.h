#pragma once
// The heal-kit pack offered at the start of a level to a player without heal kits: for crystals or for
// a rewarded ad (Config.healKitsPromoForCrystals picks which), or declined.
#include "battle/BattlePopups.h"
#include "engine/core/Scene.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

class PopUpHealerPack : public HealerPackView {
public:
    eng::Ref<eng::GameObject> adsBtn, crystalsBtn;
    eng::Ref<eng::Text> crystalsCostText;
    /// The crystal purchase has been made.
    bool promoUsed = false;

    void OnCrystalsClick();
    /// The ad button.
    void OnYesClick();
    void OnNoClick();

    static eng::Template MakeTemplate();

protected:
    void Start() override;

private:
    bool answered_ = false;
};
