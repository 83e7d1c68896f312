/*
 * Fills the offer's two labels and passes the purchase to ShopPanel. The gold label is worked out
 * from the crystal price inside Refresh, so it follows the player's progress only when Refresh
 * runs again.
 */
#include "ui/menu/ShopBuyCoinsForCrystals.h"

#include "data/Helpers.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "progression/PlayerStats.h"
#include "ui/menu/ShopPanel.h"

void ShopBuyCoinsForCrystals::Start() {
    Refresh();
}

void ShopBuyCoinsForCrystals::Refresh() {
    if (eng::Text* t = crystalsValText.Get()) t->text = std::to_string(crystalsValue);
    if (eng::Text* t = coinsValText.Get())
        t->text = Helpers::KFormatDigit(PlayerStats::GetShopCoinsValueByCrystals(crystalsValue));
}

void ShopBuyCoinsForCrystals::BuyCoins() {
    ShopPanel* shop = sp.Get();
    eng::GameObject* b = button.Get();
    if (shop && b) shop->BuyCoins(crystalsValue, *b);
}
