#pragma once
// One item tile: the grade's frame and rank mark, the icon, the level or stack count and the new badge.
// In the inventory a tap clears the new mark and opens the comparison popup; tiles inside plates and popups
// (canCompare false) only show their item. The item is linked before the tile's first frame.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "progression/Item.h"

namespace eng {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace eng

class UIItem : public eng::Component {
public:
    /// Grade frames of "gray", "green", "blue", "purple", "orange"; all hidden in the template.
    eng::Ref<eng::GameObject> greyGradeObj, greenGradeObj, blueGradeObj, purpleGradeObj, orangeGradeObj;
    eng::Ref<eng::GameObject> newBadge;
    eng::Ref<eng::Image> itemSpriteObj;
    /// "Lv." and the level, or the stack count.
    eng::Ref<eng::Text> lvlText;
    eng::Ref<eng::GameObject> lvlBackBadge;
    /// The grade's rank mark ("I" .. "V").
    eng::Ref<eng::Text> gradeMark;
    ItemPtr itemLink;
    /// A tap opens the comparison popup.
    bool canCompare = true;
    /// "inventory", or "on-character" for a paper-doll tile.
    std::string source = "inventory";

    const ItemPtr& ItemLink() const { return itemLink; }

    /// The tile's tap.
    void CompareItem();
    void UpdateStackValue();
    void DisableNewBadge();

    /// The tile (190 x 196) of content/ui/menu/item_tile.json.
    static eng::Template MakeTemplate();
    /// A tile for `item` under parent; compare false makes a display-only tile.
    static UIItem& Create(const eng::Template& t, eng::Transform& parent, const ItemPtr& item, bool compare);
    /// A display tile for `item` in the place of `rect` (a sibling with the same anchors, edges and scale).
    static UIItem& CreateIn(const eng::Template& t, eng::RectTransform& rect, const ItemPtr& item);

protected:
    void Start() override;
};
