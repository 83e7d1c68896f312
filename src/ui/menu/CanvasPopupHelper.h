#pragma once
// On the battle canvas: opens the crystal-pack offer and the special weapon offer over a backdrop.
#include "battle/BattlePopups.h"
#include "engine/core/Scene.h"

class CanvasPopupHelper : public PopupOpener {
public:
    eng::Template blackTemplate;
    /// The crystal-pack popup (GetGemsPopup).
    eng::Template crystalsPopupTemplate;
    /// The special weapon offer (PopUpSpecialPromo).
    eng::Template specialPromoTemplate;

    void OpenGetCrystalsPopup() override;
    bool OpenSpecialPromoPopup() override;

private:
    eng::GameObject* Open(const eng::Template& t);
};
