#pragma once
// One gold-for-crystals offer of the shop: the crystals it costs and the gold they buy at the player's
// progress.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng
class ShopPanel;

class ShopBuyCoinsForCrystals : public eng::Component {
public:
    /// Crystals paid.
    int crystalsValue = 0;
    /// Where the gold flies from.
    eng::Ref<eng::GameObject> button;
    eng::Ref<eng::Text> coinsValText, crystalsValText;
    eng::Ref<ShopPanel> sp;

    void BuyCoins();
    /// Shows the price and what it buys now.
    void Refresh();

protected:
    void Start() override;
};
