/*
 * Displays one skill with its bonus, upgrade price and lock state, and forwards taps on the buy
 * button. Start fills the plate from the skill's database entry; UpdateSkillData refreshes the
 * numbers, both then and after an upgrade. The plate buys nothing itself: UpSkillCkick hands it to
 * SkillsPanel, which checks the gold and calls back to refresh it.
 */
#include "ui/menu/SkillPanellSkillPlate.h"

#include "data/Config.h"
#include "data/Fibo.h"
#include "data/Helpers.h"
#include "engine/base/Json.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "progression/PlayerStats.h"
#include "ui/UiLayout.h"
#include "ui/menu/SkillsPanel.h"

// Needs skillLink with a dbLink set beforehand; otherwise the plate keeps the template's contents.
// Passing true to UpdateSkillData fills in the numbers without the upgrade animation.
void SkillPanellSkillPlate::Start() {
    const SkillPlateItemScriptAble* plate = skillLink ? skillLink->dbLink.get() : nullptr;
    if (!plate) return;
    if (eng::Image* i = iconImage.Get()) i->sprite = plate->MainSprite();
    if (eng::Text* t = title.Get()) t->text = plate->Title();
    if (eng::Text* t = description.Get()) t->text = plate->Description();
    UpdateSkillData(true);
    if (!IsActive()) {
        // The number is appended to the caption, so running this twice on one plate would show it
        // twice.
        if (eng::Text* t = defaultMinChapterText.Get())
            t->text += std::to_string(plate->MinChapterRequired());
        SetInactive();
    }
}

// The cost is looked up for the level after the current one: at currentLevel 0 it is entry 1 of
// "skillsCosts". The cast drops any fraction, and a plate without a skill costs 0.
int SkillPanellSkillPlate::Price() const {
    return skillLink ? static_cast<int>(Fibo::GetFibo("skillsCosts", skillLink->currentLevel + 1)) : 0;
}

// The required chapter is multiplied by 100 before it is compared with GetMaxChapter: a skill
// requiring chapter 3 opens once that value reaches 300, and 299 still leaves it locked. A missing
// link or database entry counts as locked, so callers that got true may use dbLink.
bool SkillPanellSkillPlate::IsActive() const {
    return skillLink && skillLink->dbLink &&
           PlayerStats::GetMaxChapter() >= skillLink->dbLink->MinChapterRequired() * 100;
}

void SkillPanellSkillPlate::SetInactive() {
    if (eng::GameObject* c = closedBg.Get()) c->SetActive(true);
    if (eng::GameObject* b = buyButton.Get()) b->SetActive(false);
}

void SkillPanellSkillPlate::SetActive() {
    if (eng::GameObject* c = closedBg.Get()) c->SetActive(false);
    if (eng::GameObject* b = buyButton.Get()) b->SetActive(true);
}

void SkillPanellSkillPlate::UpdateSkillData(bool fromStart) {
    if (!skillLink) return;
    // The first value is the bonus now, the second the increase shown beside it.
    const std::array<float, 2> v = skillLink->GetCurrentStatValue();
    if (eng::Text* t = currentValueText.Get()) t->text = "+" + eng::FloatToString(v[0]) + "%";
    if (eng::Text* t = increaseValueText.Get()) t->text = "+" + eng::FloatToString(v[1]) + "%";
    const int p = Price();
    if (eng::Text* t = buttonGoldCostText.Get()) t->text = Helpers::KFormatDigit(p);
    UpdateNeedGoldColor(p);
    if (!fromStart) IncreasingAnimation();
}

// The comparison is strict: with a price of 100, 99 gold shows red and 100 shows white.
// SkillsPanel::UpgradeSkill refuses a purchase by the same test, so colour and outcome agree.
void SkillPanellSkillPlate::UpdateNeedGoldColor(int price) {
    if (eng::Text* t = buttonGoldCostText.Get())
        t->color = PlayerStats::GetGold() < price ? Config::redColor : eng::Color::White();
}

void SkillPanellSkillPlate::IncreasingAnimation() {
    eng::Text* t = currentValueText.Get();
    if (!t) return;
    // Tweens still running from a previous upgrade are stopped first, and the scale is put back to
    // 1, so quick repeated upgrades don't start the pulse from an enlarged label.
    eng::Tweens::Kill(&t->gameObject());
    const eng::Color start = t->color;
    t->transform().localScale = eng::Vec3::One();
    // Two yoyo loops of 0.3 s go to green and back, 0.6 s in all, in step with the scale pulse
    // below.
    eng::Tweens::ColorTo(*t, Config::greenColor, 0.3f)
        ->SetLoops(2, eng::LoopType::Yoyo)
        .OnComplete([t, start] { t->color = start; });
    eng::Tweens::Scale(t->transform(), 1.2f, 0.3f)->SetLoops(2, eng::LoopType::Yoyo);
}

void SkillPanellSkillPlate::UpSkillCkick() {
    if (SkillsPanel* p = sp.Get()) p->UpgradeSkill(*this);
}

eng::Template SkillPanellSkillPlate::MakeTemplate() {
    return eng::Template("SkillPlate", [](eng::GameObject& root) {
        UiLayout layout(root, "menu/skill_plate");
        auto& p = root.AddComponent<SkillPanellSkillPlate>();
        p.iconImage = &layout.Get<eng::Image>("iconImage");
        p.title = &layout.TextOf("title");
        p.description = &layout.TextOf("description");
        p.currentValueText = &layout.TextOf("currentValueText");
        p.increaseValueText = &layout.TextOf("increaseValueText");
        p.buyButton = &layout.Object("buyButton");
        // The price label is the text of the buy button's own widget, hence the same name as the
        // line above.
        p.buttonGoldCostText = &layout.TextOf("buyButton");
        p.closedBg = &layout.Object("closedBg");
        p.defaultMinChapterText = &layout.TextOf("defaultMinChapterText");
        layout.OnClick("buyButton", p, &SkillPanellSkillPlate::UpSkillCkick);
    });
}
