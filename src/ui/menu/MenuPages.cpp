/*
 * Mounts the builders of the inventory, shop, heroes and skills pages. They follow one path:
 * remember the page's rectangle, let the page's class build itself onto the page, hand it the
 * canvas, then connect it to the bottom menu or the holder. The builders capture nothing and take
 * what they need from the context, since they run again for each new menu scene.
 */
#include "ui/menu/MenuPages.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/menu/BottomMenu.h"
#include "ui/menu/ChangeHero.h"
#include "ui/menu/InventoryController.h"
#include "ui/menu/MainMenuCanvas.h"
#include "ui/menu/MainMenuScene.h"
#include "ui/menu/PanelHolder.h"
#include "ui/menu/ShopPanel.h"
#include "ui/menu/SkillsPanel.h"
#include "ui/menu/SwitchPlayerSkin.h"

namespace {

/// The page's rectangle as the shell placed it; a page's layout must not move it.
struct KeptRect {
    // Must be created before the page is built, or it would remember the layout's rectangle
    // instead. A page without a RectTransform is left alone.
    explicit KeptRect(eng::GameObject& page) : rt(page.GetComponent<eng::RectTransform>()) {
        if (rt) {
            min = rt->anchorMin;
            max = rt->anchorMax;
            pivot = rt->pivot;
            offMin = rt->offsetMin();
            offMax = rt->offsetMax();
        }
    }
    // Runs when the builder returns, after the layout has had its say. Anchors and pivot go back
    // first because the offsets are measured against them.
    ~KeptRect() {
        if (!rt) return;
        rt->anchorMin = min;
        rt->anchorMax = max;
        rt->pivot = pivot;
        rt->setOffsetMin(offMin);
        rt->setOffsetMax(offMax);
    }
    eng::RectTransform* rt;
    eng::Vec2 min, max, pivot, offMin, offMax;
};

// The callback holds a Ref, not the page reference itself, so a refresh after the page is gone
// does nothing instead of calling into a dead object.
template <class T, class F>
void Refresh(BottomMenu& menu, T& page, F method) {
    eng::Ref<T> ref(&page);
    menu.attentionRefreshers.push_back([ref, method] {
        if (T* p = ref.Get()) (p->*method)();
    });
}

}  // namespace

void RegisterMenuPages() {
    MountMenuPage(MenuPage::kInventory, [](MenuPageContext& c) {
        KeptRect keep(c.page);
        InventoryController& inv = InventoryController::Build(c.page);
        inv.mmc = &c.mmc;
        inv.uiCanvas = &c.mmc.gameObject();
        inv.bottomMenuInventoryAttentionIcon = c.bottomMenu.AttentionMark(MenuPage::kInventory);
        Refresh(c.bottomMenu, inv, &InventoryController::UpdateBottomAttentionIcon);
        if (SwitchPlayerSkin* figure = inv.heroFigure.Get()) c.holder.inventoryModel = &figure->gameObject();
    });
    MountMenuPage(MenuPage::kShop, [](MenuPageContext& c) {
        KeptRect keep(c.page);
        ShopPanel& shop = ShopPanel::Build(c.page);
        shop.mc = &c.mmc;
        shop.bottomMenuShopAttentionIcon = c.bottomMenu.AttentionMark(MenuPage::kShop);
        Refresh(c.bottomMenu, shop, &ShopPanel::UpdateDailyQuestsPlatesUi);
    });
    // No attention mark or refresher here, as no bottom button leads to this page.
    MountMenuPage(MenuPage::kHeroes, [](MenuPageContext& c) {
        KeptRect keep(c.page);
        ChangeHero& heroes = ChangeHero::Build(c.page);
        heroes.mmc = &c.mmc;
        if (SwitchPlayerSkin* figure = heroes.switchPlayerSkin.Get())
            c.holder.switchCharModel = &figure->gameObject();
    });
    MountMenuPage(MenuPage::kSkills, [](MenuPageContext& c) {
        KeptRect keep(c.page);
        SkillsPanel& skills = SkillsPanel::Build(c.page);
        skills.mmc = &c.mmc;
        skills.bottomMenuSkillsAttentionIcon = c.bottomMenu.AttentionMark(MenuPage::kSkills);
        // The holder shows and hides the page; the plates are built now so that the mark works at once.
        skills.hideWhenBuilt = false;
        skills.Prepare();
        Refresh(c.bottomMenu, skills, &SkillsPanel::UpdateSkillsRedGold);
    });
}
