#pragma once
// The crystal-pack offer. Each pack (ShopBuyCrystalsForMoney) asks for the no-payment confirmation and
// then grants its crystals here; while offers for money are off the packs show as not available.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace eng {
class GameObject;
}
class CanvasHelper;

class GetGemsPopup : public eng::Component {
public:
    /// The canvas' helper (the crystals fly out of the pack's button).
    eng::Ref<CanvasHelper> ch;

    /// Grants the crystals of a pack, saves, logs the purchase and closes.
    void BuyCrystals(int crystals, eng::GameObject& animationPlaceGo);
    void CloseClick();

    static eng::Template MakeTemplate();
};
