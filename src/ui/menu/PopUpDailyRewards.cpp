/*
 * Shows the daily quests and the five day rewards as plates and pays them out when tapped.
 * SetUpPlates draws each plate from the status DailyRewards reports, and the click handlers read
 * that status again before they act. Rewards that need an ad take a detour: the click stores a key
 * in nowShowingAds and shows the ad, and onNonSkippableVideoClosed later acts on the key. Plate
 * taps count only between the end of the opening animation and the start of the close. Most claims
 * are left to the auto-save, while chests save directly.
 */
#include "ui/menu/PopUpDailyRewards.h"

#include <functional>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/DailyRewards.h"
#include "persistence/PlayerProgress.h"
#include "progression/PlayerStats.h"
#include "services/AnalyticsEvents.h"
#include "ui/UiLayout.h"
#include "ui/menu/BattlePanel.h"
#include "ui/menu/ChestLoot.h"
#include "ui/menu/DailyRewardItem.h"
#include "ui/menu/MainMenuCanvas.h"
#include "ui/menu/PopUpClass.h"

namespace {

// These keys are held in nowShowingAds while an ad runs and tell the closing handler which quest
// the ad was for.
constexpr const char* kCrystalsKey = "QuestAdsCrystals";
constexpr const char* kWatchKey = "QuestWatch5Ads";

}  // namespace

void PopUpDailyRewards::Start() {
    // The fallbacks fill in only what the creator left unset, so references given before Start are
    // kept.
    if (!mmc) mmc = MainMenuCanvas::Current();
    if (!bp) bp = gameObject().scene().FindObjectOfType<BattlePanel>(true);
    auto* anim = GetComponent<PopUpClass>();
    if (!black && anim) black = anim->blackBg;
    // Filled at once so the plates are right while the popup grows, and again when Opened is
    // raised, since a status may have changed meanwhile.
    SetUpPlates();
    eng::Ref<PopUpDailyRewards> self(this);
    // The callback goes through a Ref and checks it, so an event that comes after the popup is
    // gone does nothing. Taps are let through only from here on.
    if (anim)
        openedSub_ = anim->Opened.Subscribe([self] {
            if (PopUpDailyRewards* p = self.Get()) {
                p->buttonsActive = true;
                p->SetUpPlates();
            }
        });
    ad_.Listen(
        [self](bool finished) {
            if (PopUpDailyRewards* p = self.Get()) p->onNonSkippableVideoClosed(finished);
        },
        [self] {
            if (PopUpDailyRewards* p = self.Get()) p->onNonSkippableVideoShowFailed();
        });
}

void PopUpDailyRewards::OnDestroy() {
    // The id is cleared after use, as 0 stands for no subscription. The ad events need nothing
    // here: ad_ drops them in its own destructor.
    if (auto* anim = GetComponent<PopUpClass>(); anim && openedSub_) anim->Opened.Unsubscribe(openedSub_);
    openedSub_ = 0;
}

void PopUpDailyRewards::Update() {
    // The key lives only while the popup's own ad is up.
    ad_.Watch(nowShowingAds);
}

void PopUpDailyRewards::Message(const std::string& text) {
    if (MainMenuCanvas* m = mmc.Get()) m->SimpleMessage(text);
}

void PopUpDailyRewards::Fly(const std::string& type, DailyRewardItem* from) {
    // Needs both the canvas and the plate the animation starts from; without either it is skipped.
    if (MainMenuCanvas* m = mmc.Get(); m && from) m->GetCrystalsCoinsAnimation(type, from->gameObject());
}

void PopUpDailyRewards::Claimed() {
    // A claim changes the player's currencies and the rewards' dates: saved with the next auto-save.
    if (MainMenuCanvas* m = mmc.Get()) m->UpdateAutoSaveTimer();
}

// Can be called at any time: it only reads statuses and redraws. It passes false to SetCompleted,
// while the claim handlers pass true at the moment of a claim.
void PopUpDailyRewards::SetUpPlates() {
    if (DailyRewardItem* p = questAdsCrystals.Get()) {
        if (DailyRewards::CanBattleFreeDailyAds5CrystalsChest())
            p->SetActive(0, 0);
        else
            p->SetCompleted(false);
    }
    if (DailyRewardItem* p = questKillZombies.Get()) {
        const std::string s = DailyRewards::GetStatusZombieKilledQuest();
        const int killed = DailyRewards::GetZombies100KilledQuestKilledValue();
        if (s == "completed")
            p->SetCompleted(false);
        else if (s == "inProgress")
            p->SetInProgress(DailyRewards::zombiesNeedToKill, killed);
        else
            p->SetActive(DailyRewards::zombiesNeedToKill, killed);
    }
    if (DailyRewardItem* p = questAdsChest.Get()) {
        const std::string s = DailyRewards::GetStatusWatch5AdsChestQuest();
        const int watched = DailyRewards::GetWatch5AdsChestValue();
        if (s == "completed") {
            p->SetCompleted(false);
        } else {
            // SetActive comes first because the swap below adjusts what it has set up; in the
            // other order it could undo the swap.
            p->SetActive(DailyRewards::watch5AdsAdsWatchToFinish, watched);
            // In progress the plate invites to watch rather than to claim.
            if (s == "inProgress") {
                if (eng::GameObject* g = p->plateGetIt.Get()) g->SetActive(false);
                if (eng::GameObject* c = p->plateQuestOrFree.Get()) c->SetActive(true);
            }
        }
    }
    // Ids run from 0 to 4 for days 1 to 5. A day that is neither "finished" nor "active" is drawn
    // as disabled, and a missing plate is skipped without stopping the others.
    for (int id = 0; id < 5; ++id) {
        DailyRewardItem* p = questDays[static_cast<size_t>(id)].Get();
        if (!p) continue;
        const std::string s = DailyRewards::GetStatusDailyQuestById(id);
        if (s == "finished") {
            p->SetCompleted(false);
        } else if (s == "active") {
            p->SetActive(0, 0);
        } else {
            p->SetDisabled();
            if (eng::Text* t = p->Caption()) {
                if (id == 0) t->text = std::to_string(PlayerStats::GetGoldBasedOnLvlCoeff());
                if (id == 1) t->text = std::to_string(3 * PlayerStats::GetGoldBasedOnLvlCoeff());
            }
        }
    }
}

void PopUpDailyRewards::QuestAdsCrystalsClick() {
    if (!DailyRewards::CanBattleFreeDailyAds5CrystalsChest()) {
        Message("Will Be Available Soon");
        return;
    }
    // Nothing is granted here. A successful Show leaves the key in nowShowingAds and the crystals
    // wait for the reward event; a failed one leaves the key as it was, so only the message
    // appears.
    if (!ad_.Show(nowShowingAds, kCrystalsKey)) {
        if (MainMenuCanvas* m = mmc.Get()) m->MessageAdsNotReadyYet();
        return;
    }
    AnalyticsEvents::AdsShow("quest_crystals");
}

// Reached only from the reward event, after an ad that was finished. Marking the quest as done
// here is what makes the next tap answer that it is not available yet.
void PopUpDailyRewards::GrantFreeCrystals() {
    DailyRewardItem* p = questAdsCrystals.Get();
    Fly("crystals", p);
    if (p) p->SetCompleted(true);
    DailyRewards::FinishBattleFreeDailyAds5Crystals();
    Claimed();
}

void PopUpDailyRewards::QuestKill100ZombiesClick() {
    const std::string s = DailyRewards::GetStatusZombieKilledQuest();
    // "active" means the goal is reached and the reward waits. Finishing the quest in the same tap
    // keeps a second tap from claiming it again.
    if (s == "active") {
        DailyRewardItem* p = questKillZombies.Get();
        Fly("coins", p);
        if (p) p->SetCompleted(true);
        DailyRewards::FinishQuestZombiesKilled100();
        Claimed();
    } else if (s == "inProgress") {
        Message("Kill 100 Zombies To Get Reward");
    } else {
        Message("Will Be Available Tomorrow");
    }
}

void PopUpDailyRewards::QuestWatch5AdsClick() {
    // One button, two jobs: while "inProgress" a tap plays an ad that counts towards the chest,
    // and once "active" a tap opens the chest.
    const std::string s = DailyRewards::GetStatusWatch5AdsChestQuest();
    if (s == "active") {
        if (DailyRewardItem* p = questAdsChest.Get()) p->SetCompleted(true);
        // The quest is finished before the loot is rolled, so the save below holds the claim
        // together with what came out of the chest.
        DailyRewards::FinishQuestWatch5AdsQuest();
        std::vector<ItemPtr> list;
        // The chest holds two to four entries: one green item and 2 to 5 green parts for certain,
        // a second item when the draw passes 0.8 and 50 crystals when it passes 0.35. With an even
        // draw from 0.01 to 1 that is about 20 % and 66 %.
        list.push_back(ChestLoot::RollItem("green"));
        if (eng::Random::Range(0.01f, 1.f) > 0.8f) list.push_back(ChestLoot::RollItem("green"));
        list.push_back(ChestLoot::Parts("green", eng::Random::RangeInclusive(2, 5)));
        if (eng::Random::Range(0.01f, 1.f) > 0.35f) list.push_back(ChestLoot::Crystals(50));
        if (MainMenuCanvas* m = mmc.Get()) m->OpenCasePopup("battleAdsBox", list, false);
        // Saves here instead of going through Claimed and the auto-save timer.
        PlayerProgress::SaveProgress(true);
    } else if (s == "inProgress") {
        if (!ad_.Show(nowShowingAds, kWatchKey)) {
            if (MainMenuCanvas* m = mmc.Get()) m->MessageAdsNotReadyYet();
            return;
        }
        AnalyticsEvents::AdsShow("quest_5_ads_chest");
    } else {
        Message("Will Be Available Tomorrow");
    }
}

void PopUpDailyRewards::QuestDailyQuestClickById(int id) {
    // Guards the questDays lookup below, which has five entries, and leaves 4 as the only id that
    // can reach the default case of the switch.
    if (id < 0 || id > 4) return;
    DailyRewardItem* p = questDays[static_cast<size_t>(id)].Get();
    const std::string s = DailyRewards::GetStatusDailyQuestById(id);
    if (s == "finished") {
        Message("Quest Completed");
        return;
    }
    if (s != "active") {
        // Only the day right after the last completed one is just a matter of waiting. If the last
        // completed id is 1, then id 2 answers "tomorrow", while 3 and 4 ask for the earlier
        // quests first.
        Message(id == DailyRewards::GetStatusDailyQuestLastCompletedId() + 1
                    ? "Will be available tomorrow"
                    : "Complete the previous quests first");
        return;
    }
    // The day is marked as completed before its reward is paid, so another tap finds it "finished"
    // and cannot pay twice.
    if (p) p->SetCompleted(true);
    DailyRewards::CompleteDailyQuestById(id);
    const int base = PlayerStats::GetGoldBasedOnLvlCoeff();
    switch (id) {
        case 0:
            PlayerStats::SetGold(PlayerStats::GetGold() + static_cast<int>(static_cast<float>(base) * 0.5f));
            Fly("coins", p);
            break;
        case 1:
            PlayerStats::SetGold(PlayerStats::GetGold() + static_cast<int>(static_cast<float>(base) * 1.8f));
            Fly("coins", p);
            break;
        case 2:
            PlayerStats::AddCraftPartsToInventory("green", 10, true);
            Fly("parts-green", p);
            break;
        case 3:
            PlayerStats::SetCrystals(PlayerStats::GetCrystals() + 20);
            Fly("crystals", p);
            break;
        // Day 5 is a chest: a blue item, 12 to 15 green parts and 35 crystals for certain, and a
        // purple item when the draw passes 0.6, about 40 % with an even draw.
        default: {
            std::vector<ItemPtr> list;
            list.push_back(ChestLoot::RollItem("blue"));
            if (eng::Random::Range(0.01f, 1.f) > 0.6f) list.push_back(ChestLoot::RollItem("purple"));
            list.push_back(ChestLoot::Parts("green", eng::Random::RangeInclusive(12, 15)));
            list.push_back(ChestLoot::Crystals(35));
            if (MainMenuCanvas* m = mmc.Get()) m->OpenCasePopup("battleAdsBox", list, false);
            PlayerProgress::SaveProgress(true);
            // Returns past Claimed, as the progress has just been saved directly.
            return;
        }
    }
    Claimed();
}

void PopUpDailyRewards::onNonSkippableVideoClosed(bool finished) {
    // The key is copied and cleared before anything is paid, so a repeated event finds it empty
    // and pays nothing. The same holds for another screen's ad: with an empty key neither branch
    // matches.
    const std::string key = nowShowingAds;
    nowShowingAds.clear();
    if (key == kCrystalsKey && finished) {
        GrantFreeCrystals();
    } else if (key == kWatchKey) {
        // The status is read again because it was last checked when the ad started; a view is
        // counted only while the quest still runs.
        if (DailyRewards::GetStatusWatch5AdsChestQuest() == "inProgress") {
            DailyRewards::Watch5AdsChestTriggerPlus();
            Claimed();
        }
        // Redraws the plates so the new count shows, and the claim look once the status has
        // changed.
        SetUpPlates();
    }
}

void PopUpDailyRewards::onNonSkippableVideoShowFailed() {
    if (nowShowingAds.empty()) return;  // another screen's ad
    Message("Video Show Failed");
    nowShowingAds.clear();
}

void PopUpDailyRewards::InfoPopupDailyChest() {
    if (BattlePanel* b = bp.Get()) b->DailyRewards5AdsInfoBox();
}

void PopUpDailyRewards::InfoPopup5Days() {
    if (BattlePanel* b = bp.Get()) b->DailyRewards5DaysInfoBox();
}

void PopUpDailyRewards::Close(bool destroyBlack) {
    // A second call is ignored, so the icon update and the closing animation run once.
    if (closing_) return;
    closing_ = true;
    if (BattlePanel* b = bp.Get()) b->UpdateBottomAttentionIcon();
    // This flag is separate from the one in PopUpClass and is the one the plate taps check, so it
    // has to be cleared here as well.
    buttonsActive = false;
    if (auto* anim = GetComponent<PopUpClass>()) {
        anim->blackBg = black;
        anim->CloseAnimated(destroyBlack);
    } else {
        // Without a PopUpClass there is no animation to wait for, so the backdrop, when asked for,
        // and the popup are destroyed directly.
        if (eng::GameObject* b = black.Get(); b && destroyBlack) eng::Destroy(*b);
        eng::Destroy(gameObject());
    }
}

eng::Template PopUpDailyRewards::MakeTemplate() {
    return eng::Template("PopUpDailyRewards", [](eng::GameObject& root) {
        UiLayout layout(root, "menu/daily_rewards");
        root.AddComponent<PopUpClass>();
        auto& p = root.AddComponent<PopUpDailyRewards>();
        eng::Ref<PopUpDailyRewards> self(&p);
        // Each plate is its own small layout, tapped as a whole.
        auto plate = [&](const std::string& slot, const std::string& plateLayout, const eng::Json& look,
                         std::function<void(PopUpDailyRewards&)> click) -> DailyRewardItem& {
            eng::GameObject& go = layout.Object(slot);
            auto* rt = go.GetComponent<eng::RectTransform>();
            // Build works on the slot object itself, so the anchors and position given by the
            // popup's layout are read first and written back after it; otherwise the plate could
            // end up where its own layout puts it.
            const eng::Vec2 anchorMin = rt->anchorMin, anchorMax = rt->anchorMax, at = rt->anchoredPosition();
            DailyRewardItem& item = DailyRewardItem::Build(go, plateLayout);
            rt->anchorMin = anchorMin;
            rt->anchorMax = anchorMax;
            rt->setAnchoredPosition(at);
            if (eng::Text* t = item.title.Get()) t->text = look.value("title", std::string());
            // Without a "sprite" entry the plate keeps the picture it was built with, whereas a
            // missing title or caption becomes an empty text.
            if (eng::Transform* img = go.transform().Find("rewardImage"))
                if (auto* i = img->gameObject().GetComponent<eng::Image>())
                    i->sprite = look.value("sprite", i->sprite);
            if (eng::Text* c = item.Caption()) c->text = look.value("caption", std::string());
            // The plate whose tap plays an ad carries the AD mark, like every other ad button.
            const std::string adMark = look.value("adMark", std::string());
            // "claim" and "caption" choose which of the two marks is switched on; any other value,
            // or none, leaves both as they were built.
            const char* markPath = adMark == "claim"     ? "plateGetIt/claimAdMark"
                                   : adMark == "caption" ? "plateQuestOrFree/captionAdMark"
                                                         : nullptr;
            if (markPath)
                if (eng::Transform* m = go.transform().Find(markPath)) m->gameObject().SetActive(true);
            // The Ref and buttonsActive are checked here for all plates, so the click handlers
            // need not repeat the test.
            go.AddComponent<eng::Button>().onClick.Subscribe([self, click] {
                if (PopUpDailyRewards* d = self.Get(); d && d->buttonsActive) click(*d);
            });
            return item;
        };
        const eng::Json& quests = layout.settings().value("quests", eng::Json::object());
        p.questAdsCrystals = &plate("questAdsCrystals", "menu/daily_quest_plate",
                                    quests.value("questAdsCrystals", eng::Json::object()),
                                    [](PopUpDailyRewards& d) { d.QuestAdsCrystalsClick(); });
        p.questKillZombies = &plate("questKillZombies", "menu/daily_quest_plate",
                                    quests.value("questKillZombies", eng::Json::object()),
                                    [](PopUpDailyRewards& d) { d.QuestKill100ZombiesClick(); });
        p.questAdsChest = &plate("questAdsChest", "menu/daily_quest_plate",
                                 quests.value("questAdsChest", eng::Json::object()),
                                 [](PopUpDailyRewards& d) { d.QuestWatch5AdsClick(); });
        const eng::Json& days = layout.settings().value("days", eng::Json::array());
        for (int id = 0; id < 5; ++id) {
            // A copy, not a reference, because the title is written into it below. If the settings
            // list fewer than five days, the rest start from an empty object and still get their
            // "Day" title.
            eng::Json look =
                id < static_cast<int>(days.size()) ? days[static_cast<size_t>(id)] : eng::Json::object();
            look["title"] = "Day " + std::to_string(id + 1);
            p.questDays[static_cast<size_t>(id)] =
                &plate("questDay" + std::to_string(id + 1), "menu/daily_day_plate", look,
                       [id](PopUpDailyRewards& d) { d.QuestDailyQuestClickById(id); });
        }
        layout.OnClick("adsChestInfoButton", p, &PopUpDailyRewards::InfoPopupDailyChest);
        layout.OnClick("daysInfoButton", p, &PopUpDailyRewards::InfoPopup5Days);
        // A lambda is used because Close takes an argument; true removes the backdrop along with
        // the popup.
        layout.OnClick("closeButton", [self] {
            if (PopUpDailyRewards* d = self.Get()) d->Close(true);
        });
    });
}
