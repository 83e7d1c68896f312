#pragma once
// One crystal pack: shows its amount, and its buy action asks for the no-payment confirmation before the
// crystals are granted.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng
class GetGemsPopup;
class ShopPanel;

class ShopBuyCrystalsForMoney : public eng::Component {
public:
    /// Crystals the pack grants.
    int crystalsValue = 0;
    /// The pack's button: where the crystals fly from.
    eng::Ref<eng::GameObject> button;
    eng::Ref<eng::Text> crystalsValText;
    /// Who grants it: the shop when the pack is one of its own, else the crystal-pack popup.
    eng::Ref<ShopPanel> sp;
    eng::Ref<GetGemsPopup> ggp;

    void BuyCrystals();

protected:
    void Start() override;
};
