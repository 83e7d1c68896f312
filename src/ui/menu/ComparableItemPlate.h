#pragma once
// One item card of the comparison popup: the item's tile, name, level, its main number (damage, health or
// quantity) and a row per stat, each marked better or worse against the other card's item. The popup sets
// item, anotherItem, compareType and fit before the card lays itself out.
#include <string>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "progression/Item.h"

namespace eng {
class GameObject;
class RectTransform;
class Text;
}  // namespace eng
class UiLayout;

class ComparableItemPlate : public eng::Component {
public:
    ItemPtr item, anotherItem;
    eng::Ref<eng::RectTransform> itemIcoRect;
    eng::Template itemTemplate;
    /// "on-character", "crafted" or "comparing".
    std::string compareType = "comparing";
    /// Extra height for the stat rows.
    float fit = 0;
    eng::Ref<eng::GameObject> onCharacterType, craftedType, comparingType;
    eng::Ref<eng::GameObject> commonGradePlate, unCommonGradePlate, rareGradePlate, epicPlate, legendaryPlate;
    eng::Ref<eng::Text> itemName, itemLvlText, dpsText;
    eng::Ref<eng::GameObject> dpsDpsImageDescription, healthDpsImageDescription, quantityImageDescription;
    eng::Color betterColor = eng::Color::FromHex("#52e070");
    eng::Color worstColor = eng::Color::FromHex("#ff6060");
    eng::Ref<eng::GameObject> betterDpsSprite, worstDpsSprite;
    /// Downward shift when a second card is above it.
    float topMargin = 0;
    eng::Ref<eng::GameObject> healthStat, critStat, critDamageStat, dodgeStat, accuracyStat, armorStat,
        penetrationStat;
    /// The inner plate whose height follows the rows.
    eng::Ref<eng::RectTransform> plateInner;
    /// The card's tile, once laid out.
    eng::Ref<eng::GameObject> tile;

    /// One stat row: stat1 x 10 shown, better or worse than stat2 x 10; hidden at 0 or less.
    void SetStat(eng::GameObject* go, float stat1, float stat2);
    /// Lays the card out (once; first activation does it when nobody did before).
    void Render();

    /// Binds the widgets of a card built from a layout; `prefix` starts each widget name.
    static ComparableItemPlate& Bind(eng::GameObject& card, const UiLayout& layout);

protected:
    void Start() override;

private:
    /// Colours the main number and shows its arrow: better when the other item's is lower.
    void MainNumber(float mine, float other);
    bool rendered_ = false;
};
