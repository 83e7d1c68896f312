#pragma once
// The hero figure of the menu: the body rig of the hero's gender with the hero's head and body, holding a
// model of the equipped weapon. It follows the equipment (the weapon changes with the gun slot) and shows
// any hero it is switched to; the animator next to it drives the rig in view. The figure is drawn with the
// battle's figures (a Visual per hero, content/render/looks.json "hero_<id>"), shown in a page through a
// FigureView widget.
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class Scene;
}  // namespace eng
class UiLayout;

/// One hero's look: the rig's gender and the head and body shown on it.
struct completeSkin {
    int dlId = 0;
    /// "male", or any other value for the female rig.
    std::string gender = "male";
    eng::Ref<eng::GameObject> head, body;
};

class SwitchPlayerSkin : public eng::Component {
public:
    eng::Ref<eng::GameObject> maleBp, femaleBp;
    eng::Ref<eng::GameObject> maleAutomat, maleShotGun, maleSnipe, malePistol, femaleAutomat, femaleShotGun,
        femaleSnipe, femalePistol;
    /// Indexed by hero id.
    std::vector<completeSkin> skins;
    int activeId = 0;
    eng::Ref<eng::GameObject> activeHead, activeBody, activeWeaponSkin;

    void SwitchSkin(int skinId);
    void UpdateWeaponSkin();
    void EquipmentChangerCb();

    /// The rig in view.
    eng::GameObject* ShownRig() const;

    /// A figure object in the scene (outside every canvas) with both rigs, a look per catalogue hero and
    /// the four weapon models of each rig.
    static SwitchPlayerSkin& CreateFigure(eng::Scene& scene, const std::string& name);
    /// A figure shown in the layout's widget `widget` (a FigureView seen from the layout's setting
    /// "figureDistance", in metres, when it has one).
    static SwitchPlayerSkin& ShowIn(const UiLayout& layout, const std::string& widget,
                                    const std::string& name);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool Female() const;
    eng::SubscriptionId equipmentSub_ = 0;
};
