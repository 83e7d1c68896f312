/*
 * Handles what the menu does at its start, the delayed save and the popups laid over it. The start
 * runs in a fixed order: thanks for a purchase, the tutorial check, and the question about an
 * interrupted level only if the tutorial has not begun. Popups and backdrops are made as children
 * of this canvas, and a popup is given its backdrop so that the two can close together. The
 * interrupted level lives in four stored keys that are checked, read and deleted as one set.
 */
#include "ui/menu/MainMenuCanvas.h"

#include "battle/SceneDirector.h"
#include "data/Config.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "persistence/PlayerPrefsSafe.h"
#include "persistence/PlayerProgress.h"
#include "progression/PlayerStats.h"
#include "services/AnalyticsEvents.h"
#include "ui/SceneRequest.h"
#include "ui/menu/CanvasHelper.h"
#include "ui/menu/GetPremPopup.h"
#include "ui/menu/InfoPopupCloseOnClick.h"
#include "ui/menu/OpenCase.h"
#include "ui/menu/ShopPopupBlack.h"

namespace {

const char* const kChapterKey = "not_finished_campaign_chapter_level";
const char* const kLevelKey = "not_finished_campaign_level_level";
const char* const kHpKey = "not_finished_campaign_hp";
const char* const kLivesKey = "not_finished_campaign_lives_left";
// The check and the deletion both walk this list, so a key added to the resume point belongs here
// too.
const char* const kResumeKeys[] = {kChapterKey, kLevelKey, kHpKey, kLivesKey};

}  // namespace

MainMenuCanvas* MainMenuCanvas::Current() {
    eng::Engine* e = eng::Engine::TryGet();
    return e ? e->scene().FindObjectOfType<MainMenuCanvas>(true) : nullptr;
}

void MainMenuCanvas::Start() {
    // 1.
    _canvasHelper = GetComponent<CanvasHelper>();
    eng::Ref<MainMenuCanvas> self(this);
    // The hook is static and can outlive this canvas, so it holds a Ref and does nothing once the
    // canvas is gone; OnDestroy empties it.
    GetPremPopup::menuPurchase = [self](const std::string& type) {
        if (MainMenuCanvas* m = self.Get()) m->PurchasePremium(type);
    };
    // 2.
    if (needShowPremiumPurchased) ThankForPremium();
    // 3.
    eng::Log::Info("PlayerStats.GetMaxChapter() - {}", PlayerStats::GetMaxChapter());
    // 4.
    TutorialCheck();
    // When TutorialCheck has just turned trainingMode on, the question is left out and the stored
    // keys stay as they are for a later start.
    if (!trainingMode) AskContinueCampaign();
}

void MainMenuCanvas::OnDestroy() {
    GetPremPopup::menuPurchase = nullptr;
}

void MainMenuCanvas::ThankForPremium() {
    // Cleared before the templates are checked, so one purchase is thanked for once at most; the
    // save below runs even if no popup could be made.
    needShowPremiumPurchased = false;
    if (blackBg && premiumPurchasedPopup) {
        eng::GameObject& black = eng::Instantiate(blackBg, &transform());
        eng::GameObject& popup = eng::Instantiate(premiumPurchasedPopup, &transform());
        if (auto* b = black.GetComponent<ShopPopupBlack>()) {
            b->closeOnClick = true;
            b->closeWith = &popup;
        }
        if (auto* c = popup.GetComponent<InfoPopupCloseOnClick>()) c->closeWith = &black;
    }
    PlayerProgress::SaveProgress(true);
}

void MainMenuCanvas::TutorialCheck() {
    const int m = PlayerStats::GetMaxChapter();
    const int t = Config::tutorialLasLvl;
    if (PlayerStats::isTutorialFinished) return;
    // Set before the branch, so a later call returns above instead of giving the 300 gold again.
    PlayerStats::isTutorialFinished = true;
    if (m < t + 100 && PlayerStats::craftingList.empty()) {
        // The gold and the finished tutorial are saved together: a quit right after keeps both.
        PlayerStats::SetGold(PlayerStats::GetGold() + 300);
        trainingMode = true;
        if (eng::GameObject* flow = trainingFlow.Get()) flow->SetActive(true);
    }
    // A player past the tutorial's level (every progress value passes the check against the level
    // number) only has it marked done.
    PlayerProgress::SaveProgress(false);
}

void MainMenuCanvas::Update() {
    if (nextSaveTime > 0 && eng::Time::time() > nextSaveTime) {
        eng::Log::Info("MMC AUTO SAVE");
        nextSaveTime = 0;
        PlayerProgress::SaveProgress(true);
    }
}

void MainMenuCanvas::SimpleMessage(const std::string& message) {
    CanvasHelper* h = _canvasHelper.Get();
    // Start fills _canvasHelper, so a message sent before it needs this lookup.
    if (!h) h = GetComponent<CanvasHelper>();
    if (!h) {
        eng::Log::Error("Canvas Helper Not Assigned!");
        return;
    }
    h->SimpleMessage(message);
}

void MainMenuCanvas::MessageAdsNotReadyYet() {
    SimpleMessage("The ad isn\u2019t ready, please wait a little");
}

void MainMenuCanvas::UpdateAutoSaveTimer() {
    // Each call moves the time on: with 20 s, changes at 100 and 110 give 120 and then 130, and
    // Update saves once, after 130.
    nextSaveTime = eng::Time::time() + saveTimer;
}

void MainMenuCanvas::OpenCasePopup(const std::string& type, const std::vector<ItemPtr>& li, bool training) {
    // Both checks come before the backdrop is made, since a backdrop without a popup would be left
    // alone over the menu.
    if (li.empty() || !openCasePopup) return;
    eng::GameObject* black = blackBg ? &eng::Instantiate(blackBg, &transform()) : nullptr;
    // The loot has no panel of its own: the page under it is all but hidden, so "You got" and the tiles
    // do not read over its buttons.
    if (eng::Image* shade = black ? black->GetComponent<eng::Image>() : nullptr) shade->color.a = 0.94f;
    eng::GameObject& popup = eng::Instantiate(openCasePopup, &transform());
    if (auto* c = popup.GetComponent<OpenCase>()) {
        c->black = black;
        c->itemList = li;
        c->type = type;
        c->trainingMode = training;
    }
}

void MainMenuCanvas::GetCrystalsCoinsAnimation(const std::string& type, eng::GameObject& goPlace) {
    if (CanvasHelper* h = _canvasHelper.Get()) h->GetCrystalsCoinsDropAnimation(type, goPlace);
}

void MainMenuCanvas::OpenGetPremiumPopup(eng::GameObject* black) {
    if (!getPremiumPopup) return;
    if (!black && blackBg) black = &eng::Instantiate(blackBg, &transform());
    eng::GameObject& popup = eng::Instantiate(getPremiumPopup, &transform());
    if (auto* p = popup.GetComponent<GetPremPopup>()) p->black = black;
    AnalyticsEvents::PremiumPopupOpened("main_menu");
}

void MainMenuCanvas::PurchasePremium(const std::string& type) {
    if (!SceneRequest::Allowed("MainMenu")) return;
    // The flag is static, so it lasts through the scene load and the new canvas finds it in Start.
    needShowPremiumPurchased = true;
    PlayerStats::PurchasePremium(type);
    eng::Engine::Get().LoadScene("MainMenu");
    AnalyticsEvents::ShopPurchase(AnalyticsEvents::Premium(type));
}

bool MainMenuCanvas::HasWholeResumePoint() {
    for (const char* k : kResumeKeys)
        if (!PlayerPrefsSafe::HasKey(k)) return false;
    // Health and lives need only be present, so a stored 0 passes, while a chapter or level of 0
    // makes the point broken.
    return PlayerPrefsSafe::GetInt(kChapterKey) > 0 && PlayerPrefsSafe::GetInt(kLevelKey) > 0;
}

void MainMenuCanvas::DropResumePoint() {
    for (const char* k : kResumeKeys) PlayerPrefsSafe::DeleteKey(k);
}

bool MainMenuCanvas::AskContinueCampaign() {
    if (!HasWholeResumePoint()) {
        bool any = false;
        for (const char* k : kResumeKeys) any |= PlayerPrefsSafe::HasKey(k);
        // The battle rewrites the health key on its own every few seconds, in adventures too.
        if (any) {
            eng::Log::Info(
                "dropped an incomplete or unreadable resume point of an interrupted campaign level");
            DropResumePoint();
        }
        return false;
    }
    // Without a popup template the question cannot be put, and the resume point is kept.
    if (!continueCampaignPopup) return false;
    eng::GameObject* black = blackBg ? &eng::Instantiate(blackBg, &transform()) : nullptr;
    eng::GameObject& popup = eng::Instantiate(continueCampaignPopup, &transform());
    if (black) {
        if (auto* b = black->GetComponent<ShopPopupBlack>()) b->closeWith = &popup;
    }
    if (auto* c = popup.GetComponent<InfoPopupCloseOnClick>()) c->closeWith = black;
    return true;
}

void MainMenuCanvas::ContinueCampaignAction(const std::string& action) {
    // Everything is read before DropResumePoint deletes the keys, and any answer uses the point
    // up. Chapter 2 and level 5 give the name c2_5.
    const bool whole = HasWholeResumePoint();
    const std::string name = "c" + std::to_string(PlayerPrefsSafe::GetInt(kChapterKey)) + "_" +
                             std::to_string(PlayerPrefsSafe::GetInt(kLevelKey));
    const int hp = PlayerPrefsSafe::GetInt(kHpKey);
    const int lives = PlayerPrefsSafe::GetInt(kLivesKey);
    DropResumePoint();
    if (action != "yes") return;
    if (!whole) {
        eng::Log::Info("no whole resume point to continue; the campaign is not resumed");
        return;
    }
    if (SceneRequest::Allowed(name)) SceneDirector::ContinueCampaign(name, hp, lives);
}
