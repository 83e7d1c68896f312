/*
 * Takes the choice of item kind and hands it, with the slot, to the battle panel, which opens the
 * next crafting popup. Taps count only while the PopUpClass on the same object has its buttons
 * active, so a second tap during the closing animation is ignored.
 */
#include "ui/menu/PopUpCraftChooseCraftType.h"

#include "engine/core/GameObject.h"
#include "ui/UiLayout.h"
#include "ui/menu/BattlePanel.h"
#include "ui/menu/PopUpClass.h"

bool PopUpCraftChooseCraftType::buttonsActive() const {
    const auto* p = GetComponent<PopUpClass>();
    return p && p->buttonsActive;
}

void PopUpCraftChooseCraftType::ContinueCraft(const std::string& craftType) {
    if (!buttonsActive()) return;
    auto* anim = GetComponent<PopUpClass>();
    // Panel and slot are copied before the close begins. The false leaves the backdrop standing
    // for the next popup.
    eng::Ref<BattlePanel> panel = bp;
    const int slot = slotId;
    anim->CloseAnimated(false);
    if (BattlePanel* p = panel.Get()) p->StartCraftChooseQualityPopup(craftType, slot, false);
}

void PopUpCraftChooseCraftType::Close() {
    if (auto* anim = GetComponent<PopUpClass>()) {
        // PopUpClass destroys its own blackBg, so the backdrop must be handed over before the
        // close.
        anim->blackBg = black;
        anim->CloseAnimated(true);
    }
}

eng::Template PopUpCraftChooseCraftType::MakeTemplate() {
    return eng::Template("PopUpCraftChooseCraftType", [](eng::GameObject& root) {
        UiLayout layout(root, "menu/craft_choose_type");
        root.AddComponent<PopUpClass>();
        auto& p = root.AddComponent<PopUpCraftChooseCraftType>();
        eng::Ref<PopUpCraftChooseCraftType> self(&p);
        for (const char* kind : {"weapon", "armor", "accessory"}) {
            const std::string k = kind;
            layout.OnClick(k + "Button", [self, k] {
                if (auto* s = self.Get()) s->ContinueCraft(k);
            });
        }
        layout.OnClick("closeButton", p, &PopUpCraftChooseCraftType::Close);
    });
}
