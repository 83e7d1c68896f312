#pragma once
// One skill plate: the bonus now and what the next level adds, the upgrade price in gold (red while the
// gold is short), and a lock cover while the skill's chapter is not reached.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "progression/SkillItem.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng
class SkillsPanel;

class SkillPanellSkillPlate : public eng::Component {
public:
    eng::Ref<eng::Image> iconImage;
    eng::Ref<eng::Text> currentValueText, increaseValueText, buttonGoldCostText;
    /// The lock cover.
    eng::Ref<eng::GameObject> closedBg;
    eng::Ref<eng::GameObject> buyButton;
    /// The lock caption; the required chapter number is added to the template's text.
    eng::Ref<eng::Text> defaultMinChapterText;
    eng::Ref<eng::Text> title, description;
    SkillItemPtr skillLink;
    eng::Ref<SkillsPanel> sp;

    /// The upgrade button.
    void UpSkillCkick();
    void UpdateSkillData(bool fromStart);
    /// The skill's chapter is reached.
    bool IsActive() const;
    void SetActive();
    void SetInactive();
    void UpdateNeedGoldColor(int price);
    void IncreasingAnimation();
    /// The gold the next level costs.
    int Price() const;

    static eng::Template MakeTemplate();

protected:
    void Start() override;
};
