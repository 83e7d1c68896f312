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

class ShopBuyCrystalsForMoney : public eng::Component {
public:
    /// Crystals the pack grants.
    int crystalsValue = 0;
    /// The pack's button: where the crystals fly from.
    eng::Ref<eng::GameObject> button;
    eng::Ref<eng::Text> crystalsValText;
    /// The crystal-pack popup that grants it.
    eng::Ref<GetGemsPopup> ggp;

    void BuyCrystals();

protected:
    void Start() override;
};
