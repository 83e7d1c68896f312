/*
 * Shows the outcome of a level and passes the player's choice to SceneDirector. BuildUi turns the
 * filled-in fields into texts and visible buttons; it runs at Start and again when
 * DoubleAdsRewards has doubled the gold, after an ad or once premium is activated. The click
 * handlers leave rewards and scene changes to the director. leaving_ and endClicked keep repeated
 * clicks from asking for the same change again, and the premium subscription lasts from Start to
 * OnDestroy.
 */
#include "ui/battle/PopUpGameResults.h"

#include "battle/SceneDirector.h"
#include "data/Config.h"
#include "data/Helpers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/PlayerStats.h"
#include "ui/SceneRequest.h"
#include "ui/UiLayout.h"
#include "ui/WidgetState.h"
#include "ui/menu/ElementLateView.h"
#include "ui/menu/PopUpClass.h"
#include "ui/menu/PopupCanAvtivatePremium.h"

using WidgetState::Set;
using WidgetState::Show;

namespace {

// Looked up on each call instead of being stored. The result can be null, so callers check it.
SceneDirector* Director() {
    return SceneDirector::Instance.Get();
}

}  // namespace

void PopUpGameResults::Start() {
    BuildUi();
    if (!isLevelCompleted) {
        // A lost level's results often open while the player still presses keys for the death popup:
        // they wait a moment, and the keys' first focus is the way to the menu, not a restart.
        if (auto* anim = GetComponent<PopUpClass>()) anim->inertAfterOpen = lostInputDelay;
        if (eng::GameObject* menu = backToMenuBtn.Get())
            if (auto* b = menu->GetComponent<eng::Button>()) b->firstFocus = true;
    }
    // Subscribed for won and lost levels alike. The callback captures this, so OnDestroy must
    // remove it.
    premiumSub_ = PlayerStats::PremiumActivated.Subscribe([this] { PremiumActivatedCb(); });
}

void PopUpGameResults::OnDestroy() {
    if (premiumSub_) PlayerStats::PremiumActivated.Unsubscribe(premiumSub_);
    premiumSub_ = 0;
}

// Can run again on the same objects, so what an earlier pass showed has to be hidden outright by a
// later one. Whatever it does not touch keeps its state: step 1, for example, only hides the wrong
// headline and counts on the right one being visible already.
void PopUpGameResults::BuildUi() {
    const bool premium = PlayerStats::HavePremium();
    // 1. Completed or failed.
    if (isLevelCompleted)
        Show(lvlFailedText, false);
    else
        Show(lvlCompletedText, false);
    // 2. Chapter and difficulty.
    Set(chapterNumText, std::to_string(chapterNum));
    Set(difficultText, difficult);
    // 3. The level within its stage: level 7 of a 5-level stage is 2/5.
    const int perStage = std::max(1, Config::campaignChapterStageNum);
    // Rounds up, so the last level of a stage still belongs to it: with 5 per stage, level 5 gives
    // stage 1 and 5/5, while level 6 gives stage 2 and 1/5. The minimum of 1 for perStage rules
    // out a division by zero.
    const int stage = (completedLevels + perStage - 1) / perStage;
    Set(completedLevelsText,
        std::to_string(completedLevels - (stage - 1) * perStage) + "/" + std::to_string(perStage));
    // 4. The gold won.
    Set(receivedGoldText, Helpers::KFormatDigit(receivedGold));
    // 5. Adventures count levels, not chapters.
    if (mode == "adventures") {
        if (completedLevels == totalLevels)
            Set(title, "Level " + std::to_string(difficultLevel + 1) + " opened");
        Set(chapterText, "Level");
    }
    // 6. The way back to the menu.
    Show(backToMenuBtn, true);
    if (isLevelCompleted) {
        // 7. Won: doubled gold already applied (premium or the ad) offers the next level, else the offers.
        if (premium || applied2xGoldReward) {
            // receivedGold already holds the doubled sum here, so half of it is the extra part:
            // 300 won becomes 600, of which 300 is extra.
            Set(getMoreGoldWithPremText,
                "Includes " + Helpers::KFormatDigit(receivedGold / 2) + " extra gold");
            Show(bottomGetPremiumText, true);
            Set(bottomGetPremiumText, std::string("Extra ") + (premium ? "Premium " : "") + "gold applied");
            Show(no2xRewardButton, false);
            Show(get2xAdsRewardsButton, false);
            if (eng::GameObject* b = get2xAdsRewardsButton.Get())
                if (auto* late = b->GetComponent<ElementLateView>()) {
                    // The doubling offer appears after a delay. Without the cancel, a pending View
                    // call could bring the button back after it was hidden.
                    late->viewDelay = 0;
                    late->CancelInvoke("View");
                }
            Show(doYouWant2xRewards, true);
            if (chapterFinished) {
                Set(doYouWant2xRewards, "Chapter Finished!");
                Show(goMainMenuButton, true);
                Show(backToMenuBtn, false);
            } else {
                Show(nextLvlBtn, true);
                Set(doYouWant2xRewards, "Let's Continue Battle!");
            }
            Show(getPremiumButton, false);
            Show(getPremiumText, false);
        } else {
            Show(no2xRewardButton, true);
            Show(get2xAdsRewardsButton, true);
            Show(getPremiumButton, true);
            Show(getPremiumText, true);
            Show(goMainMenuButton, false);
            Show(bottomGetPremiumText, false);
        }
        // The crafting tutorial takes over right after its level; before it a new player can only go on.
        const int m = PlayerStats::GetMaxChapter();
        const int tutorialEnd = Config::tutorialLasLvl + 99;
        if (m == tutorialEnd && !PlayerStats::isTutorialFinished && PlayerStats::craftingList.empty()) {
            Show(startTutorialBtn, true);
            for (const auto* b : {&getPremiumButton, &no2xRewardButton, &backToMenuBtn, &nextLvlBtn,
                                  &goMainMenuButton, &get2xAdsRewardsButton})
                Show(*b, false);
            Show(bottomGetPremiumText, false);
            Show(doYouWant2xRewards, false);
            Show(getPremiumText, false);
        } else if (!PlayerStats::isTutorialFinished && m < tutorialEnd) {
            Show(goMainMenuButton, false);
            Show(backToMenuBtn, false);
        }
    } else {
        // 8. Lost: restart, or skip the level (premium for free, else with an ad).
        Show(bottomGetPremiumText, false);
        Show(get2xAdsRewardsButton, false);
        Set(doYouWant2xRewards, "Let's Continue Battle!");
        Show(restartLvlBtn, true);
        if (premium) {
            Show(skipFreeLvlBtn, true);
            Show(getPremiumButton, false);
            Show(getPremiumText, false);
        } else if (mode == "adventures") {
            Show(restartLvlAdventuresAdsBtn, true);
            Show(get2xAdsRewardsButton, true);
            Show(restartLvlBtn, false);
            Show(skipFreeLvlBtn, false);
            Show(skipAdsLvlBtn, false);
        } else {
            Show(skipAdsLvlBtn, true);
        }
    }
    // 9. Adventures levels cannot be skipped.
    if (mode == "adventures") {
        // Has to come after step 8, which shows skipFreeLvlBtn to premium players in any mode.
        Show(skipFreeLvlBtn, false);
        Show(skipAdsLvlBtn, false);
        if (premium) Show(restartLvlAdventuresAdsBtn, false);
    }
    // 10. The parts and items dropped.
    Set(totalCraftPartsReceived, std::to_string(totalCraftParts));
    Set(totalItemsReceived, std::to_string(totalItems));
}

// Only asks the director; the gold shown here changes when DoubleAdsRewards is called on this
// popup.
void PopUpGameResults::ApplyDoubleRewardAdsClick() {
    if (SceneDirector* d = Director()) d->StartApplyDoubleRewardAds(this);
}

// Goes on without doubling in one of three ways: a finished chapter keeps the popup open and
// offers the menu, adventures head for the menu directly, and any other level closes the popup and
// asks for the next one.
void PopUpGameResults::No2xGoldClick() {
    if (chapterFinished) {
        Show(no2xRewardButton, false);
        Show(get2xAdsRewardsButton, false);
        Show(nextLvlBtn, false);
        Set(doYouWant2xRewards, "Chapter Finished!!!");
        Show(goMainMenuButton, true);
        Show(backToMenuBtn, false);
    } else if (mode == "adventures") {
        EndClick();
    } else {
        if (auto* anim = GetComponent<PopUpClass>()) anim->CloseAnimated(true);
        NextLvlClick();
    }
}

// leaving_ is shared with RestartLvlClick, so whichever of the two comes first wins and a fast
// second click asks for nothing.
void PopUpGameResults::NextLvlClick() {
    if (leaving_) return;
    leaving_ = true;
    if (SceneDirector* d = Director()) d->PlayNextLevel(0.3f);
}

void PopUpGameResults::RestartLvlClick() {
    if (leaving_) return;
    leaving_ = true;
    if (SceneDirector* d = Director()) d->RestartLevel();
}

// Serves both skip buttons; the director is not told which one was pressed.
void PopUpGameResults::SkipLvlClick() {
    if (SceneDirector* d = Director()) d->SkipLevel();
}

void PopUpGameResults::RestartLvlAdventuresAds() {
    if (SceneDirector* d = Director()) d->AdventuresSkipLvlAdsStart();
}

void PopUpGameResults::EndClick() {
    if (endClicked) return;
    // Checked before endClicked is set, so a refused request leaves the button usable for another
    // try.
    if (!SceneRequest::Allowed("MainMenu")) return;
    eng::Time::setTimeScale(1);
    endClicked = true;
    eng::TweenPtr shrink = eng::Tweens::Scale(transform(), 0.01f, 0.35f);
    // The menu is asked for only after the 0.35 s shrink, and the director is looked up at that
    // moment, since it may be gone by then.
    shrink->OnComplete([] {
        if (SceneDirector* d = Director()) d->GoMainMenu();
    });
}

// The guard lets the doubling happen once, whether the ad or premium comes first: 300 becomes 600
// and a later call leaves it there. The rebuild has to come last, because BuildUi reads both the
// new sum and the flag.
void PopUpGameResults::DoubleAdsRewards() {
    if (applied2xGoldReward) return;
    applied2xGoldReward = true;
    receivedGold *= 2;
    BuildUi();
}

// The rebuild reached through DoubleAdsRewards asks for the premium state afresh, so the texts and
// buttons follow it.
void PopUpGameResults::PremiumActivatedCb() {
    if (SceneDirector* d = Director()) d->ApplyDoubleGoldReward();
    DoubleAdsRewards();
}

eng::Template PopUpGameResults::MakeTemplate() {
    return eng::Template("PopUpGameResults", [](eng::GameObject& root) {
        UiLayout layout(root, "popups/results");
        root.AddComponent<PopUpClass>();
        auto& p = root.AddComponent<PopUpGameResults>();
        struct TextField {
            eng::Ref<eng::Text> PopUpGameResults::*field;
            const char* name;
        };
        // Each row ties a field to its layout name, so a new text needs a field and a row here;
        // the loop after the table does the lookup.
        static const TextField texts[] = {
            {&PopUpGameResults::title, "title"},
            {&PopUpGameResults::chapterText, "chapterText"},
            {&PopUpGameResults::chapterNumText, "chapterNumText"},
            {&PopUpGameResults::difficultText, "difficultText"},
            {&PopUpGameResults::completedLevelsText, "completedLevelsText"},
            {&PopUpGameResults::receivedGoldText, "receivedGoldText"},
            {&PopUpGameResults::getMoreGoldWithPremText, "getMoreGoldWithPremText"},
            {&PopUpGameResults::totalCraftPartsReceived, "totalCraftPartsReceived"},
            {&PopUpGameResults::totalItemsReceived, "totalItemsReceived"},
            {&PopUpGameResults::doYouWant2xRewards, "doYouWant2xRewards"},
            {&PopUpGameResults::bottomGetPremiumText, "bottomGetPremiumText"},
            {&PopUpGameResults::getPremiumText, "getPremiumText"},
            {&PopUpGameResults::lvlCompletedText, "lvlCompletedText"},
            {&PopUpGameResults::lvlFailedText, "lvlFailedText"},
        };
        for (const TextField& t : texts) p.*t.field = &layout.TextOf(t.name);

        using Handler = void (PopUpGameResults::*)();
        struct ButtonField {
            eng::Ref<eng::GameObject> PopUpGameResults::*field;
            const char* name;
            Handler onClick;
        };
        static const ButtonField buttons[] = {
            {&PopUpGameResults::no2xRewardButton, "no2xRewardButton", &PopUpGameResults::No2xGoldClick},
            {&PopUpGameResults::get2xAdsRewardsButton, "get2xAdsRewardsButton",
             &PopUpGameResults::ApplyDoubleRewardAdsClick},
            {&PopUpGameResults::goMainMenuButton, "goMainMenuButton", &PopUpGameResults::EndClick},
            {&PopUpGameResults::getPremiumButton, "getPremiumButton", nullptr},
            {&PopUpGameResults::skipAdsLvlBtn, "skipAdsLvlBtn", &PopUpGameResults::SkipLvlClick},
            {&PopUpGameResults::skipFreeLvlBtn, "skipFreeLvlBtn", &PopUpGameResults::SkipLvlClick},
            {&PopUpGameResults::backToMenuBtn, "backToMenuBtn", &PopUpGameResults::EndClick},
            {&PopUpGameResults::restartLvlBtn, "restartLvlBtn", &PopUpGameResults::RestartLvlClick},
            {&PopUpGameResults::nextLvlBtn, "nextLvlBtn", &PopUpGameResults::NextLvlClick},
            {&PopUpGameResults::restartLvlAdventuresAdsBtn, "restartLvlAdventuresAdsBtn",
             &PopUpGameResults::RestartLvlAdventuresAds},
            // The tutorial starts when the player enters the menu.
            {&PopUpGameResults::startTutorialBtn, "startTutorialBtn", &PopUpGameResults::EndClick},
        };
        for (const ButtonField& b : buttons) {
            p.*b.field = &layout.Object(b.name);
            // getPremiumButton has no handler in the table, because PopupCanAvtivatePremium is
            // attached to it at the end.
            if (b.onClick) layout.OnClick(b.name, p, b.onClick);
        }
        // The doubling offer shows a moment after the results.
        auto& late = layout.Object("get2xAdsRewardsButton").AddComponent<ElementLateView>();
        late.viewDelay = layout.Setting<float>("doubleOfferDelay", 2.f);
        // Start hands this value to PopUpClass for a lost level, so it has to be set before Start
        // runs.
        p.lostInputDelay = layout.Setting<float>("lostInputDelay", 1.f);
        PopupCanAvtivatePremium::Attach(layout, "getPremiumButton", "results_popup");
    });
}
