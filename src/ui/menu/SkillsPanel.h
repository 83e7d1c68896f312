#pragma once
// The skills page: a plate per skill of the player, the upgrades bought with gold, and the attention mark of
// the bottom menu's skills button while an unlocked skill is affordable. It builds its plates and then hides
// itself, so the mark works before the page is first opened.
#include <vector>

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace eng {
class GameObject;
}
class MainMenuCanvas;
class SkillPanellSkillPlate;

class SkillsPanel : public eng::Component {
public:
    /// Parent of the plates.
    eng::Ref<eng::GameObject> placeToInstantiate;
    eng::Template plateItem;
    eng::Ref<MainMenuCanvas> mmc;
    eng::Ref<eng::GameObject> bottomMenuSkillsAttentionIcon;
    /// The plates, in the order of the player's skills.
    std::vector<eng::Ref<SkillPanellSkillPlate>> itemsList;
    /// Scroll content sized for the plates.
    eng::Ref<eng::GameObject> content;
    /// Hides its own object once built (a page that the navigation shows later); off where the
    /// navigation hides the page itself.
    bool hideWhenBuilt = true;

    void RenderPlates();
    void UpdateSkillsRedGold();
    void UpgradeSkill(SkillPanellSkillPlate& spsp);
    void GoldAddedRemoved();
    /// Builds the plates and follows the gold, once (what the first activation does); a page hidden from
    /// the start calls it when mounted so that its mark works before it is first opened.
    void Prepare();

    /// Builds the page onto root (a page object of the menu, or a template's root).
    static SkillsPanel& Build(eng::GameObject& root);
    static eng::Template MakeTemplate();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    eng::SubscriptionId goldSub_ = 0;
    bool prepared_ = false;
};
