#pragma once
// The battle canvas ("MenuCanvas"): gold, crystal and heal-kit counters with their pulse, the level
// counter, the campaign stage bar or the adventures timer, the heal-kit cooldown sweep, the "GO" banner
// and the fallback lives dialog. Every battle popup is created under it.
#include <string>

#include "battle/BattleHud.h"
#include "engine/base/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"

namespace eng {
class Text;
class Image;
class Slider;
class GameObject;
}  // namespace eng

class DeadPopup : public BattleHud {
public:
    eng::Ref<eng::Text> CoinsText, CrystalsText, healKitsText;
    eng::Ref<eng::Image> healKitCooldownDarkMask;
    float fill = 0;
    int lastHealthKitVal = 0;
    eng::Ref<eng::Text> levelProgressText;
    eng::Ref<eng::Slider> adventuresTimerSlider;
    eng::Ref<eng::Text> adventuresTimerText;
    eng::Ref<eng::Text> campaignStageText;
    bool adventuresTimerEnabled = false;
    int adventuresSecondsLeftStart = 0;
    int lastUpdatedSecond = -1;
    int baseAdventuresTotalTimeSeconds = 0;
    eng::Ref<eng::Text> GoText;
    eng::Ref<eng::GameObject> backPlane, baseDialog, useLiveButton, chooseWeaponDialog;
    eng::Ref<eng::Text> baseDialogCountLivesText;
    bool changingLevel = false;
    eng::Ref<CanvasHelper> _canvasHelper;

    void SetSceneProgress(const std::string& currentLevel, const std::string& maxLevel) override;
    void SetSceneCampaignProgress(int currentLevel, const Level& lvl) override;
    void StartAdventuresTimer(int startFrom) override;
    void PauseAdventuresTimer() override { adventuresTimerEnabled = false; }
    void ContinueAdventuresTimer() override { adventuresTimerEnabled = true; }
    void AnimateGo() override;
    eng::Ref<CanvasHelper> GetCanvasHelper() const override;
    void SimpleMessage(const std::string& message) override;

    void HealthKitsClick();
    void Show();
    void UseLive();
    void RestartChapter();
    void RestartChapterWIthWeapon(const std::string& weapon);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void GoldChanged();
    void CrystalsChanged();
    void HealKitsChanged();
    void Pulse(eng::Text& t);
    void UpdateAdventuresTimer();
    eng::SubscriptionId goldSub_ = 0, crystalsSub_ = 0, healSub_ = 0;
    eng::TweenPtr cooldown_;
    /// Game time when the level scene was built (the adventures countdown counts from it).
    float loadTime_ = 0;
};
