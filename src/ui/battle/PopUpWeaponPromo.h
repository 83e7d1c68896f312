#pragma once
// The weapon offer at the start of a level: a purple weapon at the player's level with 20 heal
// kits and 20 blue crafting parts, for crystals. Buying equips the weapon and restarts the level
// without an offer.
#include "battle/BattlePopups.h"
#include "data/InvItemDataScriptAble.h"
#include "engine/core/Scene.h"
#include "progression/Item.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
class CanvasPopupHelper;

class PopUpSpecialPromo : public eng::Component {
public:
    eng::Ref<CanvasPopupHelper> cph;
    eng::Ref<eng::Text> itemTitleText;
    eng::Ref<eng::Image> itemImage;
    eng::Ref<eng::Text> itemDescriptionText;
    eng::Ref<eng::Text> crystalsCostText;
    /// The catalogue entry of the offered weapon.
    InvItemRef itemSource;
    /// The item shown (not in the inventory); the bought one is rolled again.
    ItemPtr preview;

    /// Grade of the offered weapon.
    static constexpr const char* kGrade = "purple";

    void BuyByCrystals();
    void OnNoClick();

    static eng::Template MakeTemplate();

protected:
    void Start() override;

private:
    int PreviewLevel() const;
    bool answered_ = false;
};
