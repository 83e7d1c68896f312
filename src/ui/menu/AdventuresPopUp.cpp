/*
 * Lets the player pick an adventure level and start it. Start restores the last choice and swaps
 * the enter button for the locked one when progress is too low. The arrows move choosedLvl within
 * its limits, and each change goes through UpdateArrows, which redraws the arrow colours, the
 * level text and the difficulty marker from that one field. StartClick stores the choice and hands
 * it to SceneDirector.
 */
#include "ui/menu/AdventuresPopUp.h"

#include <algorithm>

#include "battle/SceneDirector.h"
#include "data/Config.h"
#include "data/Fibo.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/PlayerStats.h"
#include "ui/SceneRequest.h"
#include "ui/UiLayout.h"
#include "ui/WidgetState.h"
#include "ui/menu/MainMenuCanvas.h"
#include "ui/menu/PopUpClass.h"
#include "ui/menu/SelectChapter.h"

using WidgetState::Show;

void AdventuresPopUp::Start() {
    // 1. PopUpClass opens itself.
    // 2.
    if (eng::PlayerPrefs::HasKey("lastChoosedAdventureLvl"))
        choosedLvl = eng::PlayerPrefs::GetInt("lastChoosedAdventureLvl", choosedLvl);
    // The restored level is capped at the best completed, not one above it: with a best of 3, a
    // stored 4 opens on 3. With nothing completed the cap gives 0, which the next line lifts to 1.
    choosedLvl = std::min(choosedLvl, PlayerStats::maxAdventuresCompleted);
    if (choosedLvl <= 0) choosedLvl = 1;
    // 3.
    if (PlayerStats::GetMaxChapter() < 300) {
        // Only the enter and locked widgets are swapped; the arrows and the marker keep working
        // while adventures are locked.
        Show(buttonEnter, false);
        Show(textEnter, false);
        Show(buttonLocked, true);
        Show(textLocked, true);
    }
    // 4.
    UpdateArrows();
}

void AdventuresPopUp::UpdateArrows() {
    const int best = PlayerStats::maxAdventuresCompleted;
    // 1.
    bool right = best >= choosedLvl, left = choosedLvl >= 2;
    // With nothing completed only level 1 can be chosen. Without this line the colours would
    // follow the plain comparisons above rather than that rule.
    if (best == 0) right = left = false;
    // The colours only hint at what is possible; the limits themselves are kept in ArrowClick.
    if (eng::Image* a = arrowRight.Get()) a->color = right ? activeArrowColor : disabledArrowColor;
    if (eng::Image* a = arrowLeft.Get()) a->color = left ? activeArrowColor : disabledArrowColor;
    // 2.
    if (eng::Text* t = choosedLvlText.Get()) t->text = "Selected Level : " + std::to_string(choosedLvl);
    // 3.
    const float h = Fibo::GetFibo("adventuresHp", choosedLvl);
    const float power = PlayerStats::GetCharPowerOnlyAttackDps();
    // How strong the level is against the hero: the level's health factor times the base damage,
    // over the hero's attack power. A product of 300 against a power of 150 gives 2, and a larger
    // value means a harder level. A power of zero would divide by zero, so it gets a fixed 2.
    const float k = power > 0 ? h * static_cast<float>(Config::baseLevel1Dps) / power : 2.f;
    eng::Log::Info("charPower - {}", k);
    eng::Log::Info("currentLevelHealthCoeff - {}", h);
    if (eng::RectTransform* rt = difficultTriangleRect.Get())
        rt->setAnchoredPosition({SelectChapter::MarkerX(k), rt->anchoredPosition().y});
}

// Stays between 1 and one above the best completed: with a best of 3, a right tap on 3 gives 4 and
// another leaves it at 4. An unknown direction only redraws.
void AdventuresPopUp::ArrowClick(const std::string& direction) {
    if (direction == "left")
        choosedLvl = std::max(choosedLvl - 1, 1);
    else if (direction == "right")
        choosedLvl = std::min(choosedLvl + 1, PlayerStats::maxAdventuresCompleted + 1);
    UpdateArrows();
}

void AdventuresPopUp::LockedClick() {
    if (MainMenuCanvas* m = mmc.Get()) m->SimpleMessage("Complete Chapter 2 First");
}

void AdventuresPopUp::StartClick() {
    // Stored before the scene check, so the choice is remembered even when the start is refused.
    eng::PlayerPrefs::SetInt("lastChoosedAdventureLvl", choosedLvl);
    // The pack's first level is drawn by the start; every level scene of the table is registered.
    if (!SceneRequest::Allowed("c1_1")) return;
    SceneDirector::PlayAdventures(choosedLvl);
}

void AdventuresPopUp::Close() {
    if (auto* p = GetComponent<PopUpClass>()) p->CloseAnimated(true);
}

// mmc is not set here; until the creator sets it, a tap on the locked button shows no message.
eng::Template AdventuresPopUp::MakeTemplate() {
    return eng::Template("AdventuresPopUp", [](eng::GameObject& root) {
        UiLayout layout(root, "menu/adventures");
        root.AddComponent<PopUpClass>();
        auto& a = root.AddComponent<AdventuresPopUp>();
        a.choosedLvlText = &layout.TextOf("choosedLvlText");
        a.arrowLeft = &layout.Get<eng::Image>("arrowLeft");
        a.arrowRight = &layout.Get<eng::Image>("arrowRight");
        a.buttonEnter = &layout.Object("buttonEnter");
        a.textEnter = &layout.Object("textEnter");
        a.buttonLocked = &layout.Object("buttonLocked");
        a.textLocked = &layout.Object("textLocked");
        a.difficultTriangleRect = &layout.Get<eng::RectTransform>("difficultTriangle");
        eng::Ref<AdventuresPopUp> self(&a);
        // ArrowClick takes a direction, so the arrows need lambdas. They hold a Ref and check it,
        // so a tap after the popup is gone does nothing.
        layout.OnClick("arrowLeft", [self] {
            if (auto* s = self.Get()) s->ArrowClick("left");
        });
        layout.OnClick("arrowRight", [self] {
            if (auto* s = self.Get()) s->ArrowClick("right");
        });
        layout.OnClick("buttonEnter", a, &AdventuresPopUp::StartClick);
        layout.OnClick("buttonLocked", a, &AdventuresPopUp::LockedClick);
        layout.OnClick("closeButton", a, &AdventuresPopUp::Close);
    });
}
