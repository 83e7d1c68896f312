/*
 * Keeps the battle display in step with the player's stats and the director. Start fills the
 * counters and subscribes to the PlayerStats events, whose handlers rewrite a text and pulse it;
 * OnDestroy ends the subscriptions. The campaign stage bar and the adventures timer share one
 * slider and one text, and adventuresTimerEnabled decides whether Update may write to them. The
 * lives dialog ends in calls to the SceneDirector.
 */
#include "ui/battle/DeadPopup.h"

#include <cmath>

#include "battle/SceneDirector.h"
#include "data/Config.h"
#include "data/Helpers.h"
#include "data/ItemDatabase.h"
#include "engine/base/Math.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "progression/PlayerStats.h"
#include "ui/menu/CanvasHelper.h"

void DeadPopup::Awake() {
    // The countdown is measured from this moment, not from StartAdventuresTimer, so time spent in
    // between is already used up.
    loadTime_ = eng::Time::time();
    RegisterOp("HealthKitsClick", [this] { HealthKitsClick(); });
    RegisterOp("Show", [this] { Show(); });
    RegisterOp("UseLive", [this] { UseLive(); });
    RegisterOp("RestartChapter", [this] { RestartChapter(); });
    RegisterOp("AnimateGo", [this] { AnimateGo(); });
}

// Others may ask before Start has stored the helper, so it is then looked up directly.
eng::Ref<CanvasHelper> DeadPopup::GetCanvasHelper() const {
    return _canvasHelper ? _canvasHelper : eng::Ref<CanvasHelper>(GetComponent<CanvasHelper>());
}

void DeadPopup::Start() {
    _canvasHelper = GetComponent<CanvasHelper>();
    GoldChanged();
    CrystalsChanged();
    if (eng::Text* t = healKitsText.Get()) {
        t->text = std::to_string(PlayerStats::healKitsCount);
        Pulse(*t);
    }
    goldSub_ = PlayerStats::GoldChanged.Subscribe([this] { GoldChanged(); });
    crystalsSub_ = PlayerStats::CrystalsChanged.Subscribe([this] { CrystalsChanged(); });
    healSub_ = PlayerStats::HealKitCountChanged.Subscribe([this] { HealKitsChanged(); });
    // The baseline for HealKitsChanged. If it stayed 0, going from 3 kits to 2 would not look like
    // a drop and the first use would show no sweep.
    lastHealthKitVal = PlayerStats::healKitsCount;
    ShowChapter();
}

void DeadPopup::ShowChapter() {
    eng::Text* t = chapterText.Get();
    SceneDirector* d = SceneDirector::Instance.Get();
    if (!t || !d) return;
    if (SceneDirector::GetPlayMode() == "adventures") {
        t->text = "Adventures, difficulty " + std::to_string(SceneDirector::currentAdventuresLvlDifficult);
        return;
    }
    const int chapter = d->currentLevel.chapterId;
    t->text = "Chapter " + std::to_string(chapter);
    // The catalogue's chapters count from 0.
    if (ItemDatabase* db = ItemDatabase::Instance)
        for (const auto& c : db->Chapters())
            if (c && c->Id() == chapter - 1) t->text += ": " + Helpers::CapitalizeEachFirstChar(c->Name());
}

// The handlers and the sweep's callbacks capture this, so they have to end before the object does.
void DeadPopup::OnDestroy() {
    PlayerStats::GoldChanged.Unsubscribe(goldSub_);
    PlayerStats::CrystalsChanged.Unsubscribe(crystalsSub_);
    PlayerStats::HealKitCountChanged.Unsubscribe(healSub_);
    if (cooldown_) cooldown_->Kill();
}

// The second step aims at 1, not at the scale found at the start, so a pulse begun halfway through
// another does not leave the text enlarged.
void DeadPopup::Pulse(eng::Text& t) {
    auto seq = eng::Tweens::NewSequence(&t.gameObject());
    seq->Append(eng::Tweens::Scale(t.transform(), 1.15f, 0.25f))
        .Append(eng::Tweens::Scale(t.transform(), 1.f, 0.25f));
}

void DeadPopup::GoldChanged() {
    if (eng::Text* t = CoinsText.Get()) {
        t->text = Helpers::KFormatDigit(PlayerStats::GetGold());
        Pulse(*t);
    }
}

void DeadPopup::CrystalsChanged() {
    if (eng::Text* t = CrystalsText.Get()) {
        t->text = Helpers::KFormatDigit(PlayerStats::GetCrystals());
        Pulse(*t);
    }
}

void DeadPopup::HealKitsChanged() {
    const int count = PlayerStats::healKitsCount;
    if (eng::Text* t = healKitsText.Get()) {
        t->text = std::to_string(count);
        Pulse(*t);
    }
    // A kit was used: sweep the cooldown mask from full to empty.
    if (count < lastHealthKitVal) {
        // A sweep still running would write to fill together with the new one.
        if (cooldown_) cooldown_->Kill();
        fill = 1;
        if (eng::Image* m = healKitCooldownDarkMask.Get()) m->fillAmount = 1;
        eng::Ref<eng::Image> mask = healKitCooldownDarkMask;
        // Goes from 1 to 0 in healthKitCooldown - 1, so a setting of 10 gives a sweep of 9.
        cooldown_ = eng::Tweens::Float(
            this, [this] { return fill; },
            [this, mask](const float& v) {
                fill = v;
                if (eng::Image* m = mask.Get()) m->fillAmount = v;
            },
            0, static_cast<float>(Config::healthKitCooldown) - 1);
        cooldown_->SetEase(eng::Ease::Linear);
    }
    lastHealthKitVal = count;
}

void DeadPopup::SetSceneProgress(const std::string& currentLevel, const std::string& maxLevel) {
    if (eng::Text* t = levelProgressText.Get()) t->text = currentLevel + "/" + maxLevel;
}

void DeadPopup::SetSceneCampaignProgress(int currentLevel, const Level& lvl) {
    (void)lvl;
    // Both divisions below need a stage length of at least 1.
    const int s = Config::campaignChapterStageNum > 0 ? Config::campaignChapterStageNum : 1;
    if (eng::Slider* b = adventuresTimerSlider.Get()) b->gameObject().SetActive(true);
    if (eng::Text* t = adventuresTimerText.Get()) t->gameObject().SetActive(true);
    if (eng::Text* t = campaignStageText.Get()) t->gameObject().SetActive(true);
    // Rounds up, as levels count from 1. With 5 levels a stage, level 7 gives (7 + 4) / 5 = stage
    // 2, level 2 of 5, slider 0.4; level 5 is still stage 1, with a full bar.
    const int stage = (currentLevel + s - 1) / s;
    const int inStage = currentLevel - s * (stage - 1);
    if (eng::Slider* b = adventuresTimerSlider.Get())
        b->SetValue(static_cast<float>(inStage) / static_cast<float>(s));
    if (eng::Text* t = campaignStageText.Get()) t->text = "Stage " + std::to_string(stage);
    if (eng::Text* t = adventuresTimerText.Get())
        t->text = "Level " + std::to_string(inStage) + "/" + std::to_string(s);
    // Otherwise Update would write the countdown over the stage's text and slider.
    adventuresTimerEnabled = false;
}

void DeadPopup::StartAdventuresTimer(int startFrom) {
    // Set before UpdateAdventuresTimer runs, because that call clears it again when no time is
    // left.
    adventuresTimerEnabled = true;
    if (eng::Slider* b = adventuresTimerSlider.Get()) b->gameObject().SetActive(true);
    if (eng::Text* t = adventuresTimerText.Get()) t->gameObject().SetActive(true);
    if (eng::Text* t = campaignStageText.Get()) t->gameObject().SetActive(false);
    adventuresSecondsLeftStart = startFrom;
    baseAdventuresTotalTimeSeconds = Config::adventuresTime;
    UpdateAdventuresTimer();
}

void DeadPopup::UpdateAdventuresTimer() {
    const int elapsed = static_cast<int>(eng::Time::time() - loadTime_);
    lastUpdatedSecond = elapsed;
    // With 100 seconds at the start and 30 elapsed, 70 are left; of a total of 120 the slider then
    // stands at 1 - 70 / 120, about 0.42.
    const int left = eng::AddClamped(adventuresSecondsLeftStart, -1LL * elapsed);
    if (left <= 0) {
        adventuresTimerEnabled = false;
        if (eng::Text* t = adventuresTimerText.Get()) t->text = "No extra loot";
        return;
    }
    if (eng::Text* t = adventuresTimerText.Get()) t->text = Helpers::SecondsToTimeLeft(left);
    if (eng::Slider* b = adventuresTimerSlider.Get())
        b->SetValue(1 - static_cast<float>(left) /
                            static_cast<float>(std::max(1, baseAdventuresTotalTimeSeconds)));
}

void DeadPopup::Update() {
    if (!adventuresTimerEnabled) return;
    // Compares whole seconds, so the text is rewritten once a second and not every frame.
    if (static_cast<int>(eng::Time::time() - loadTime_) != lastUpdatedSecond) UpdateAdventuresTimer();
}

void DeadPopup::AnimateGo() {
    eng::Text* go = GoText.Get();
    if (!go) return;
    go->gameObject().SetActive(true);
    // The last run left the text transparent and five times its size, so both are reset.
    go->color.a = 1;
    go->transform().localScale = eng::Vec3::One();
    eng::Ref<eng::GameObject> obj(&go->gameObject());
    eng::Tweens::Scale(go->transform(), 5.f, 3)->OnComplete([obj] {
        if (eng::GameObject* g = obj.Get()) g->SetActive(false);
    });
    // Fully faded after 0.8 seconds, well before the scaling ends at 3 and switches the object
    // off.
    eng::Tweens::Fade(*go, 0, 0.3f)->SetDelay(0.5f);
}

void DeadPopup::SimpleMessage(const std::string& message) {
    if (CanvasHelper* h = GetCanvasHelper().Get()) h->SimpleMessage(message);
}

void DeadPopup::HealthKitsClick() {
    SimpleMessage("Used automatically when health is below " +
                  std::to_string(Config::useHealKitWhenHpBelowPercent) + "%");
}

void DeadPopup::Show() {
    if (eng::Text* t = baseDialogCountLivesText.Get())
        t->text = "Lives left: " + std::to_string(SceneDirector::livesLeft);
    if (backPlane) backPlane->SetActive(true);
    if (baseDialog) baseDialog->SetActive(true);
    if (useLiveButton && SceneDirector::livesLeft <= 0) useLiveButton->SetActive(false);
}

void DeadPopup::UseLive() {
    if (SceneDirector* d = SceneDirector::Instance.Get()) d->UseLiveAndRevive();
}

void DeadPopup::RestartChapter() {
    // Only swaps the dialogs; the restart itself waits for RestartChapterWIthWeapon.
    if (baseDialog) baseDialog->SetActive(false);
    if (chooseWeaponDialog) chooseWeaponDialog->SetActive(true);
}

void DeadPopup::RestartChapterWIthWeapon(const std::string& weapon) {
    // A second choice must not start another restart; the flag is not cleared here.
    if (changingLevel) return;
    changingLevel = true;
    if (SceneDirector* d = SceneDirector::Instance.Get()) d->RestartChapter(weapon);
}
