#pragma once
// The first crafting popup: which kind of item to craft (weapon, armor, accessory).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace eng {
class GameObject;
}
class BattlePanel;

class PopUpCraftChooseCraftType : public eng::Component {
public:
    eng::Ref<BattlePanel> bp;
    eng::Ref<eng::GameObject> black;
    int slotId = 0;
    bool buttonsActive() const;

    /// Closes and opens the grade popup for that kind over the same backdrop.
    void ContinueCraft(const std::string& craftType);
    /// Closes with the backdrop.
    void Close();

    static eng::Template MakeTemplate();
};
