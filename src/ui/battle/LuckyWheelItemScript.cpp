/*
 * Dresses a wheel tile for its prize. The template builds the tile and fills its references; Start
 * then turns on the picture that matches the sector's type, so item has to be set before Start
 * runs. After that, SetChoosed and UnSetChoosed only switch the veil.
 */
#include "ui/battle/LuckyWheelItemScript.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UiLayout.h"
#include "ui/UiStyle.h"

namespace {
void Show(const eng::Ref<eng::GameObject>& go, bool on) {
    if (eng::GameObject* g = go.Get()) g->SetActive(on);
}
}  // namespace

void LuckyWheelItemScript::Start() {
    if (!item) return;
    const std::string& t = item->type;
    std::string title;
    std::string grade;
    // Each known type turns on one picture. An unknown type gets none and an empty title, but its
    // count is still written.
    if (t == "parts-green") {
        Show(partGreenImg, true);
        title = "Parts";
        grade = "green";
    } else if (t == "parts-gray") {
        Show(partGrayImg, true);
        title = "Parts";
        grade = "gray";
    } else if (t == "big-coin" || t == "mid-coin" || t == "small-coin") {
        Show(t == "big-coin" ? bigCoinImg : t == "mid-coin" ? midCoinImg : smallCoinImg, true);
        title = "Coins";
    } else if (t == "crystal-small" || t == "crystal-mid") {
        Show(t == "crystal-small" ? smallCrystalImg : midCrystalImg, true);
        title = "Crystals";
    } else if (t == "heal-kit") {
        Show(healKitImg, true);
        title = "First aid kit";
        // This prize is shown without an amount; the count set further down lands on a hidden
        // text.
        if (eng::Text* c = countText.Get()) c->gameObject().SetActive(false);
        Show(countPlate, false);
    }
    if (eng::Text* x = titleText.Get()) x->text = title;
    if (eng::Text* c = countText.Get()) c->text = std::to_string(item->count);
    if (eng::Text* m = gradeMark.Get()) {
        // Only the parts types set a grade, so the mark is hidden on other tiles.
        m->gameObject().SetActive(!grade.empty());
        if (!grade.empty()) {
            const UiStyle::GradeLook& look = UiStyle::Get().Grade(grade);
            m->text = look.mark;
            m->color = look.color;
            // The frame is the image on the tile's own object, coloured only if there is one.
            if (auto* frame = GetComponent<eng::Image>()) frame->color = look.color;
        }
    }
}

// The highlighted tile is the uncovered one, so choosing it hides the veil.
void LuckyWheelItemScript::SetChoosed() {
    Show(white, false);
}

void LuckyWheelItemScript::UnSetChoosed() {
    Show(white, true);
}

eng::Template LuckyWheelItemScript::MakeTemplate() {
    return eng::Template("LuckyWheelItem", [](eng::GameObject& root) {
        UiLayout layout(root, "popups/wheel_tile");
        auto& s = root.AddComponent<LuckyWheelItemScript>();
        s.titleText = &layout.TextOf("titleText");
        s.countText = &layout.TextOf("countText");
        s.countPlate = &layout.Object("countPlate");
        s.white = &layout.Object("white");
        s.gradeMark = &layout.TextOf("gradeMark");
        s.partGreenImg = &layout.Object("partGreenImg");
        s.partGrayImg = &layout.Object("partGrayImg");
        s.smallCoinImg = &layout.Object("smallCoinImg");
        s.midCoinImg = &layout.Object("midCoinImg");
        s.bigCoinImg = &layout.Object("bigCoinImg");
        s.smallCrystalImg = &layout.Object("smallCrystalImg");
        s.midCrystalImg = &layout.Object("midCrystalImg");
        s.healKitImg = &layout.Object("healKitImg");
    });
}
