#pragma once
// The menu's top bar: gold, crystals, the gear level and the heal kits. It follows the player model's
// events while it exists, and each change pulses the number that changed.
#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

class TopStats : public eng::Component {
public:
    eng::Ref<eng::GameObject> goldIcon, crystalsIcon;
    eng::Ref<eng::Text> goldText, crystalsText, lvlText, healKitsText;

    void GoldAdded();
    void CrystalsAdded();
    void EquipmentChanged();
    void HealKitsChanged();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static void Write(eng::Text* t, const std::string& value, bool pulse);
    eng::SubscriptionId gold_ = 0, crystals_ = 0, equipment_ = 0, kits_ = 0;
};
