/*
 * Plays a player's part on the popups and menu screens by choosing one button for whatever is open
 * and tapping it through the UI system. Each update runs down a fixed priority of screens, looks
 * up the chosen button by name, and hands it to a common press routine. That routine remembers the
 * button between updates and taps only after it has been there for the reaction time, so the same
 * choice has to come up on successive updates. On the main menu a second priority list takes over.
 * A scene-load subscription puts the component into menu and battle scenes.
 */
#include "app/BotScreens.h"

#include "battle/SceneDirector.h"
#include "content/Bot.h"
#include "data/Config.h"
#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "progression/PlayerStats.h"
#include "services/AdsProvider.h"
#include "services/GameAdsManager.h"
#include "services/ReviewService.h"
#include "services/Services.h"
#include "ui/battle/PopUpFortune.h"
#include "ui/battle/PopUpGameResults.h"
#include "ui/battle/PopUpHealerPack.h"
#include "ui/battle/PopUpWeaponPromo.h"
#include "ui/battle/PopupYouDied.h"
#include "ui/battle/TrainingPanel.h"
#include "ui/menu/AdventuresPopUp.h"
#include "ui/menu/ChapterPlate.h"
#include "ui/menu/ContinueCampaignPopup.h"
#include "ui/menu/FreeOfferConfirm.h"
#include "ui/menu/GetGemsPopup.h"
#include "ui/menu/GetPremPopup.h"
#include "ui/menu/InfoBoxFasatCraft.h"
#include "ui/menu/InfoPopupCraft2Slots.h"
#include "ui/menu/MainMenuCanvas.h"
#include "ui/menu/OpenCase.h"
#include "ui/menu/PopUpCraftChooseCraftType.h"
#include "ui/menu/PopUpCraftCraft.h"
#include "ui/menu/SelectChapter.h"

namespace {

// With several of a type open, the last one found is answered; null when there is none.
template <class T>
T* Open(eng::Scene& s) {
    std::vector<T*> all = s.FindObjectsOfType<T>();
    return all.empty() ? nullptr : all.back();
}

/// A named button of a popup, when it shows.
eng::GameObject* Shown(eng::Component* popup, const std::string& name) {
    if (!popup) return nullptr;
    // The direct lookup comes first; failing that, the first button below the popup with this name
    // decides, even if it is hidden and a later namesake is not.
    eng::Transform* t = popup->transform().Find(name);
    if (!t) {
        // Buttons may sit inside a group of the layout.
        for (eng::Button* b : popup->gameObject().GetComponentsInChildren<eng::Button>())
            if (b->gameObject().name == name)
                return b->gameObject().activeInHierarchy() ? &b->gameObject() : nullptr;
        return nullptr;
    }
    // A hidden button counts as absent, which lets callers try a popup's alternatives in order of
    // preference.
    return t->gameObject().activeInHierarchy() ? &t->gameObject() : nullptr;
}

}  // namespace

void BotScreens::Update() {
    if (!enabled || !Bot::enabled) return;
    Answer();
}

// True only when the tap was sent. Null is accepted, so a failed lookup can be passed straight in.
bool BotScreens::Press(eng::GameObject* button) {
    if (!button) return false;
    eng::UiSystem* ui = eng::UiSystem::Current();
    auto* b = button->GetComponent<eng::Button>();
    auto* rt = button->GetComponent<eng::RectTransform>();
    if (!ui || !b || !rt || !b->IsInteractable()) return false;
    // A player looks before tapping: the button must have been there a moment.
    const float now = eng::Time::unscaledTime();
    // A different button restarts the wait. With a reaction time of 0.5, a button first seen at
    // 10.0 is tapped from 10.5 on; even at 0 it takes two calls.
    if (seen_.Get() != button) {
        seen_ = button;
        seenSince_ = now;
        return false;
    }
    if (now - seenSince_ < reactionTime) return false;
    // The layout is brought up to date first, since the tap point is read from the button's
    // rectangle.
    ui->Layout();
    const eng::Vec2 at = rt->ScreenRect().center();
    // Something lying over the button's centre blocks the tap. The wait already served is kept, so
    // the tap goes out on the first call that finds it uncovered.
    if (ui->HitTest(at).receiver != button) return false;
    ui->Tap(*button, at);
    lastPressed = eng::UiSystem::PathOf(*button);
    if (onPress) onPress(lastPressed);
    // Forgetting the button makes a second press of it wait the full reaction time again.
    seen_.Reset();
    return true;
}

// The order of the checks is the priority. A branch returns even when its press is still waiting,
// so nothing lower down is tapped meanwhile.
bool BotScreens::Answer() {
    eng::Scene& s = gameObject().scene();
    // An ad it asked for: watched to its end, then closed.
    if (const AdCard* card = Services::ads().card()) {
        if (card->countdownDone()) {
            eng::UiSystem* ui = eng::UiSystem::Current();
            eng::GameObject* close =
                ui ? ui->FindWidget("HouseAdCanvas/Backdrop/Panel/CloseButton") : nullptr;
            if (!Press(close)) Services::ads().CloseCard();
        }
        // True for as long as the ad card is up, pressed or not, which holds back every other
        // screen.
        return true;
    }
    // The store's rating question: not now.
    if (Services::review().dialogOpen()) {
        eng::UiSystem* ui = eng::UiSystem::Current();
        return Press(ui ? ui->FindWidget("ReviewCanvas/Backdrop/Panel/NotNow") : nullptr);
    }
    // Offers are declined, the topmost first.
    if (auto* c = Open<FreeOfferConfirm>(s)) return Press(Shown(c, "cancelButton"));
    if (auto* p = Open<GetPremPopup>(s)) return Press(Shown(p, "closeButton"));
    if (auto* g = Open<GetGemsPopup>(s)) return Press(Shown(g, "closeButton"));
    if (auto* h = Open<PopUpHealerPack>(s)) return Press(Shown(h, "noButton"));
    if (auto* p = Open<PopUpSpecialPromo>(s)) return Press(Shown(p, "noButton"));

    // Revival is taken free if offered, then for crystals, then for an ad, and otherwise declined.
    // At a cost of 50, 50 crystals are enough, while 49 fall through to the ad.
    if (auto* d = Open<PopupYouDied>(s)) {
        if (eng::GameObject* free = Shown(d, "yesFreeButton")) return Press(free);
        eng::GameObject* crystals = Shown(d, "yesCrystalButton");
        if (crystals && PlayerStats::GetCrystals() >= Config::reviveCrystalsCost) return Press(crystals);
        eng::GameObject* ad = Shown(d, "yesAdsButton");
        if (ad && GameAdsManager::Instance && GameAdsManager::Instance->CanShowRewarded() &&
            d->timerIsSkipped == false)
            return Press(ad);
        return Press(Shown(d, "noButton"));
    }
    if (auto* f = Open<PopUpFortune>(s)) {
        if (!f->luckCanStart) return false;
        if (eng::GameObject* spin = Shown(f, "goFreeButton")) return Press(spin);
        return Press(Shown(f, "noButton"));
    }
    if (Open<MainMenuCanvas>(s)) return AnswerMenu();
    if (auto* r = Open<PopUpGameResults>(s)) {
        if (!r->isLevelCompleted) return false;  // a lost level is the runner's to judge
        // Going to the main menu needs no goOn; the tutorial and the next level do.
        if (eng::GameObject* menu = Shown(r, "goMainMenuButton")) return Press(menu);
        if (eng::GameObject* tutorial = Shown(r, "startTutorialBtn")) return goOn && Press(tutorial);
        if (!goOn) return false;
        if (eng::GameObject* next = Shown(r, "nextLvlBtn")) return Press(next);
        return Press(Shown(r, "no2xRewardButton"));
    }
    return false;
}

// Popups that are merely closed are handled whether or not goOn is set; steps that lead into a
// level need it.
bool BotScreens::AnswerMenu() {
    eng::Scene& s = gameObject().scene();
    // The chest of a craft: in the tutorial on into its level, otherwise closed.
    if (auto* c = Open<OpenCase>(s)) {
        if (eng::GameObject* equip = Shown(c, "btnEquipBattle")) return goOn && Press(equip);
        return Press(Shown(c, "btnClose"));
    }
    if (auto* c = Open<ContinueCampaignPopup>(s)) return goOn && Press(Shown(c, "yesButton"));
    if (auto* p = Open<PopUpCraftCraft>(s))
        return Press(Shown(p, p->trainingMode ? "craftButton" : "closeButton"));
    if (auto* p = Open<PopUpCraftChooseCraftType>(s)) return Press(Shown(p, "closeButton"));
    if (auto* p = Open<InfoPopupCraft2Slots>(s)) return Press(Shown(p, "closeButton"));
    if (auto* p = Open<InfoBoxFasatCraft>(s)) return Press(Shown(p, "closeButton"));
    if (auto* a = Open<AdventuresPopUp>(s)) return Press(Shown(a, "closeButton"));
    if (auto* t = Open<TrainingPanel>(s)) {
        if (!t->canClick) return false;
        return Press(Shown(t, "allScreenButton"));
    }
    if (!goOn) return false;
    // The campaign: the chapter selection, then the furthest chapter that can be played.
    if (auto* sel = Open<SelectChapter>(s)) {
        eng::GameObject* best = nullptr;
        // The last plate with a visible enter button wins, so this relies on the list running from
        // first chapter to last: with plates 1 to 3 open out of 5, the third is entered. With none
        // open, best stays null and nothing is pressed.
        for (const auto& plate : sel->chapterPlates)
            if (ChapterPlate* p = plate.Get())
                if (eng::GameObject* enter = Shown(p, "btnEnter")) best = enter;
        return Press(best);
    }
    // Nothing is open here, so the chapter selection is asked for; the branch above answers it on
    // a later update.
    eng::UiSystem* ui = eng::UiSystem::Current();
    return Press(ui ? ui->FindWidget("chaptersButton") : nullptr);
}

void RegisterBotScreens(eng::Engine& engine) {
    eng::Engine* e = &engine;
    engine.sceneLoaded.Subscribe([e](const std::string&) {
        eng::Scene& s = e->scene();
        const bool menu = s.FindObjectOfType<MainMenuCanvas>(true) != nullptr;
        // The name check keeps a scene from getting a second component if this is registered
        // twice.
        if ((!menu && !s.FindObjectOfType<SceneDirector>(true)) || s.Find("BotScreens")) return;
        s.CreateObject("BotScreens").AddComponent<BotScreens>();
    });
}

void RegisterBotScreensConsole(eng::Console& c) {
    c.Static("BotScreens")
        .Field("enabled", &BotScreens::enabled)
        .Field("goOn", &BotScreens::goOn)
        .Field("reactionTime", &BotScreens::reactionTime)
        .Field("lastPressed", &BotScreens::lastPressed);
}
