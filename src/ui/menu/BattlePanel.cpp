/*
 * Creates popups from templates under one parent and fills in what they need to call back: this
 * panel, the slot id, the canvas and the backdrop. A craft goes from StaftCraftPopup to
 * StartCraftChooseQualityPopup to StartCraft, with lastBlack carrying the backdrop between the two
 * popups; SpeedUpCraft and OpenCraft act on it later. PlayerStats keeps the craft, and the slot
 * widgets hold a link to it that these methods set or clear. Captions and marks are set at start;
 * after that the premium event refreshes the premium button, and a 60-second timer the marks.
 */
#include "ui/menu/BattlePanel.h"

#include <algorithm>

#include "battle/SceneDirector.h"
#include "data/ItemDatabase.h"
#include "engine/base/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "persistence/DailyRewards.h"
#include "persistence/PlayerProgress.h"
#include "progression/PlayerStats.h"
#include "services/AnalyticsEvents.h"
#include "ui/SceneRequest.h"
#include "ui/WidgetState.h"
#include "ui/menu/AdventuresPopUp.h"
#include "ui/menu/CraftItem.h"
#include "ui/menu/InfoBoxFasatCraft.h"
#include "ui/menu/InfoPopupCloseOnClick.h"
#include "ui/menu/InfoPopupCraft2Slots.h"
#include "ui/menu/MainMenuCanvas.h"
#include "ui/menu/PopUpClass.h"
#include "ui/menu/PopUpCraftChooseCraftType.h"
#include "ui/menu/PopUpCraftCraft.h"
#include "ui/menu/SelectChapter.h"
#include "ui/menu/ShopPopupBlack.h"

using WidgetState::Show;

void BattlePanel::Start() {
    // 1.
    for (size_t i = 0; i < craftSlots.size(); ++i) {
        // An empty entry is skipped but still uses up its index, so the remaining widgets keep the
        // ids that PlayerStats knows their crafts by.
        CraftItem* slot = craftSlots[i].Get();
        if (!slot) continue;
        slot->bp = this;
        slot->slotId = static_cast<int>(i);
        slot->craftingItemLink = PlayerStats::GetCraftBySlot(static_cast<int>(i));
        slot->UpdateStatus();
    }
    // 2.
    PremiumButtonSetUi();
    UpdateBottomAttentionIcon();
    dailyRewardAttentionIconUpdateTimer = eng::Time::time() + 60;
    Show(dailyRewardsButton, static_cast<bool>(dailyRewardsPopup));
    UpdateChapterCaption();
    Show(adventuresLockIcon, PlayerStats::GetMaxChapter() < 300);
    premiumSub_ = PlayerStats::PremiumActivated.Subscribe([this] { PremiumButtonSetUi(); });
}

void BattlePanel::OnDestroy() {
    // The handler registered in Start captures this, so it must not outlive the panel.
    PlayerStats::PremiumActivated.Unsubscribe(premiumSub_);
}

void BattlePanel::Update() {
    if (eng::Time::time() > dailyRewardAttentionIconUpdateTimer) {
        dailyRewardAttentionIconUpdateTimer = eng::Time::time() + 60;
        UpdateBottomAttentionIcon();
    }
}

bool BattlePanel::training() const {
    const MainMenuCanvas* m = mainMenuCanvas.Get();
    return m && m->trainingMode;
}

// Returns null for an id outside the list as well as for an empty entry, so callers test the
// result before touching the widget.
CraftItem* BattlePanel::Slot(int slotId) const {
    if (slotId < 0 || slotId >= static_cast<int>(craftSlots.size())) return nullptr;
    return craftSlots[static_cast<size_t>(slotId)].Get();
}

// Without a main canvas the popup goes under the panel's own parent.
eng::GameObject& BattlePanel::Under(const eng::Template& t) {
    eng::GameObject* parent = mainCanvas.Get();
    return eng::Instantiate(t, parent ? &parent->transform() : transform().parent());
}

// Progress counts chapters from 1, the result from 0. With 3 active chapters and a max chapter
// number of 5, 4 is clamped to 2, the last one. The count is kept at 1 or more because std::clamp
// needs an upper bound no lower than 0; a missing or empty catalogue therefore gives index 0.
int BattlePanel::CurrentChapterIndex() {
    int chapters = 1;
    if (ItemDatabase::Instance) {
        chapters = 0;
        for (const ChapterRef& c : ItemDatabase::Instance->Chapters()) chapters += c && c->isActive;
        chapters = std::max(chapters, 1);
    }
    return std::clamp(PlayerStats::GetMaxChapterNumber() - 1, 0, chapters - 1);
}

void BattlePanel::UpdateChapterCaption() {
    const int chapter = CurrentChapterIndex() + 1;
    if (eng::Text* t = chapterTitleText.Get()) t->text = "Chapter " + std::to_string(chapter);
    // The campaign starts again at its stage's first level, so the caption names the stage.
    if (eng::Text* t = chapterStageText.Get()) {
        const SceneDirector::StageStart start = SceneDirector::CampaignStageStart(chapter - 1);
        t->text = "Stage " + std::to_string(start.stage) + ", from level " + std::to_string(start.level);
    }
}

void BattlePanel::PlayCampaignClick() {
    const int chapter = CurrentChapterIndex();
    // The scene request is checked first; a refusal leaves the menu as it is.
    if (!SceneRequest::Allowed(SceneDirector::CampaignSceneFor(chapter))) return;
    SceneDirector::PlayCampaign(chapter, "normal", "");
}

void BattlePanel::CampaignPopUp() {
    if (!selectChapterTemplate) return;
    eng::GameObject* black = blackBg ? &Under(blackBg) : nullptr;
    eng::GameObject& popup = Under(selectChapterTemplate);
    if (auto* p = popup.GetComponent<PopUpClass>()) p->blackBg = black;
    if (auto* s = popup.GetComponent<SelectChapter>()) s->mmc = mainMenuCanvas;
    // The popup knows its backdrop and the backdrop its popup, so either can take the other along.
    // This link can be made only once both exist.
    if (black)
        if (auto* b = black->GetComponent<ShopPopupBlack>()) b->closeWith = &popup;
}

void BattlePanel::AdventuresPopUp() {
    if (!adventuresPopup) return;
    eng::GameObject* black = blackBg ? &Under(blackBg) : nullptr;
    eng::GameObject& popup = Under(adventuresPopup);
    if (auto* p = popup.GetComponent<PopUpClass>()) p->blackBg = black;
    if (auto* a = popup.GetComponent<::AdventuresPopUp>()) a->mmc = mainMenuCanvas;
    // The lock does not stop the popup from opening; below 300 the message is added to it.
    if (PlayerStats::GetMaxChapter() < 300)
        if (MainMenuCanvas* m = mainMenuCanvas.Get())
            m->SimpleMessage("Complete chapter 2 to unlock Adventures");
}

void BattlePanel::PremiumPopup() {
    if (PlayerStats::HavePremium()) return;
    if (MainMenuCanvas* m = mainMenuCanvas.Get()) m->OpenGetPremiumPopup(nullptr);
}

void BattlePanel::InfoBox(const eng::Template& box) {
    if (!box) return;
    eng::GameObject* black = blackBg ? &Under(blackBg) : nullptr;
    eng::GameObject& info = Under(box);
    if (black)
        if (auto* b = black->GetComponent<ShopPopupBlack>()) {
            // The tap-to-close flag is set here for info boxes; CampaignPopUp leaves it at the
            // backdrop's own default.
            b->closeOnClick = true;
            b->closeWith = &info;
        }
    if (auto* c = info.GetComponent<InfoPopupCloseOnClick>()) c->closeWith = black;
}

void BattlePanel::PremiumActivatedInfoPopup() {
    InfoBox(premiumActivatedInfoPopup);
}
void BattlePanel::DailyRewards5AdsInfoBox() {
    InfoBox(dailyRewards5AdsInfoBox);
}
void BattlePanel::DailyRewards5DaysInfoBox() {
    InfoBox(dailyRewards5DaysInfoBox);
}
void BattlePanel::InfoSubPopup() {
    InfoBox(infoBoxCraftCraft);
}

void BattlePanel::DailyRewardsPopup() {
    if (!dailyRewardsPopup) return;
    eng::GameObject* black = blackBg ? &Under(blackBg) : nullptr;
    eng::GameObject& popup = Under(dailyRewardsPopup);
    // The daily rewards screen takes black, bp and mmc from this context when it is built.
    if (auto* p = popup.GetComponent<PopUpClass>()) p->blackBg = black;
}

// Runs at start and again on PremiumActivated, so it sets both states in full and clears the date
// when premium is off.
void BattlePanel::PremiumButtonSetUi() {
    const bool premium = PlayerStats::HavePremium();
    if (eng::Text* t = activePremiumUntilDateText.Get())
        t->text = premium ? "until " + PlayerStats::premiumEndTime.ToString() : "";
    Show(activatePremiumButtonText, !premium);
    Show(activePremiumText, premium);
}

// Gathers the claimable rewards into one flag and shows both marks from it, so they cannot
// disagree.
void BattlePanel::UpdateBottomAttentionIcon() {
    bool claimable = DailyRewards::CanBattleFreeDailyAds5CrystalsChest() ||
                     DailyRewards::GetStatusZombieKilledQuest() == "active";
    const std::string ads = DailyRewards::GetStatusWatch5AdsChestQuest();
    // This quest lights the mark while still in progress; the other quests must be "active".
    claimable = claimable || ads == "inProgress" || ads == "active";
    // Stops at the first active quest, since one is enough.
    for (int id = 0; id <= 4 && !claimable; ++id)
        claimable = DailyRewards::GetStatusDailyQuestById(id) == "active";
    // Training mode keeps the marks off, and so does a missing daily rewards template, as there
    // would be no screen to claim on.
    const bool on = claimable && !training() && static_cast<bool>(dailyRewardsPopup);
    Show(bottomMenuBattleAttentionIcon, on);
    Show(dailyRewardsAttentionIcon, on);
}

// ---- crafting ----

void BattlePanel::FastCraftPopup(int slotId) {
    if (!infoBoxFastCraft) return;
    eng::GameObject* black = blackBg ? &Under(blackBg) : nullptr;
    eng::GameObject& box = Under(infoBoxFastCraft);
    if (black)
        if (auto* b = black->GetComponent<ShopPopupBlack>()) {
            b->closeOnClick = true;
            b->closeWith = &box;
        }
    if (auto* f = box.GetComponent<InfoBoxFasatCraft>()) {
        f->craftItem = Slot(slotId);
        f->bp = this;
        // The box receives the backdrop's component here, not its object, and null if there is no
        // backdrop.
        f->black = black ? black->GetComponent<ShopPopupBlack>() : nullptr;
        f->mmc = mainMenuCanvas;
    }
}

// Chooses by free crafting slots. With one free, the craft type popup opens. With none, a player
// without premium and with at most 3 crafts listed gets the two-slot offer; with premium, or with
// 4 or more crafts, nothing opens. A backdrop passed in is taken over by the popup in the first
// case and destroyed in the other two.
void BattlePanel::StaftCraftPopup(int slotId, eng::GameObject* black) {
    if (PlayerStats::GetAvailableStartCraftingSlots() > 0) {
        if (!startCraftPopup) return;
        // Kept in a field so that the quality popup can go on using the same backdrop.
        lastBlack = black ? black : (blackBg ? &Under(blackBg) : nullptr);
        eng::GameObject& popup = Under(startCraftPopup);
        if (auto* p = popup.GetComponent<PopUpCraftChooseCraftType>()) {
            p->bp = this;
            p->black = lastBlack;
            p->slotId = slotId;
        }
    } else if (!PlayerStats::HavePremium() && PlayerStats::craftingList.size() <= 3) {
        // Craft2SlotsPopUp creates its own backdrop, so the one passed in would be left over
        // behind it.
        if (black) eng::Destroy(*black);
        Craft2SlotsPopUp(slotId);
    } else if (black) {
        eng::Destroy(*black);
    }
}

void BattlePanel::Craft2SlotsPopUp(int slotId) {
    if (!craft2slot) return;
    eng::GameObject* black = blackBg ? &Under(blackBg) : nullptr;
    eng::GameObject& popup = Under(craft2slot);
    if (auto* p = popup.GetComponent<InfoPopupCraft2Slots>()) {
        p->black = black;
        p->bp = this;
        p->slotId = slotId;
        p->mmc = mainMenuCanvas;
    }
}

void BattlePanel::StartCraftChooseQualityPopup(const std::string& craftType, int slotId, bool trainingMode) {
    if (!chooseCraftCraftPopup) return;
    // Training may come here without the type popup, so it gets a new backdrop; otherwise one is
    // made only if the last is gone.
    if (trainingMode || !lastBlack) lastBlack = blackBg ? &Under(blackBg) : nullptr;
    eng::GameObject& popup = Under(chooseCraftCraftPopup);
    if (auto* p = popup.GetComponent<PopUpCraftCraft>()) {
        p->bp = this;
        p->black = lastBlack;
        p->craftType = craftType;
        p->slotId = slotId;
        p->trainingMode = trainingMode;
    }
}

void BattlePanel::StartCraft(const std::string& grade, const std::string& type, int slotId,
                             bool trainingMode) {
    CraftingItemPtr ci = PlayerStats::StartCraft(grade, type, slotId, trainingMode);
    // A refused craft ends here, before the widget, the save or the analytics are touched.
    if (!ci) {
        if (MainMenuCanvas* m = mainMenuCanvas.Get()) m->SimpleMessage("CRAFT ERROR");
        return;
    }
    // The model has already changed, so a missing widget costs only the display; the save below
    // still runs.
    if (CraftItem* slot = Slot(slotId)) {
        slot->craftingItemLink = ci;
        slot->SetMode("crafting");
        slot->SetCraftingMode(ci);
    }
    PlayerProgress::SaveProgress(true);
    AnalyticsEvents::CraftStart(type, grade, PlayerStats::GetMinMaxItemLvlBasedOnProgress().max);
}

void BattlePanel::OpenCraft(int slotId, bool trainingMode) {
    ItemPtr item = PlayerStats::OpenCraftedSlot(slotId, trainingMode);
    // Nothing was opened, so the slot keeps its craft and nothing is saved.
    if (!item) return;
    if (CraftItem* slot = Slot(slotId)) {
        // The link is dropped together with the mode change, so the widget no longer refers to the
        // opened craft.
        slot->craftingItemLink = nullptr;
        slot->SetMode("waiting");
    }
    if (MainMenuCanvas* m = mainMenuCanvas.Get()) m->OpenCasePopup("battleAdsBox", {item}, trainingMode);
    PlayerProgress::SaveProgress(true);
    AnalyticsEvents::CraftOpened(item->itemLvl, item->grade, item->Type());
}

void BattlePanel::SpeedUpCraft(CraftItem& item, const std::string& type) {
    // The craft is held locally, so the analytics call does not depend on what ForceUpdate does to
    // the widget's link.
    CraftingItemPtr ci = item.craftingItemLink;
    if (!ci) return;
    PlayerStats::SpeedUpCraft(ci, type);
    item.ForceUpdate();
    PlayerProgress::SaveProgress(true);
    AnalyticsEvents::CraftSpeedUp(type, ci->grade, ci->level, ci->type);
}
