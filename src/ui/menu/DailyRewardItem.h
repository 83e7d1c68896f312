#pragma once
// One plate of the daily rewards: claimable (the picture pulses, the claim plate and the attention mark
// show, the shine runs), in progress (the caption plate shows the quest), claimed (the tick) or locked
// (the dark cover). A bar and a count show the progress where the plate has them.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"

namespace eng {
class GameObject;
class Slider;
class Text;
}  // namespace eng
class QuestImageScaling;

class DailyRewardItem : public eng::Component {
public:
    eng::Ref<eng::Text> title;
    /// The pulsing reward pictures.
    std::vector<eng::Ref<QuestImageScaling>> images;
    /// The caption plate: the quest, "free" or the reward.
    eng::Ref<eng::GameObject> plateQuestOrFree;
    /// The claim plate.
    eng::Ref<eng::GameObject> plateGetIt;
    eng::Ref<eng::Slider> progressSlider;
    eng::Ref<eng::Text> progressText;
    eng::Ref<eng::GameObject> imageCompleted, iconCompleted, imageBlackDisabled, iconAttention;
    /// The sweep of light over a claimable plate.
    eng::Ref<eng::GameObject> shine;
    std::weak_ptr<eng::Tween> sq;
    /// What the plate shows: "active", "inProgress", "completed", "disabled" (empty before the first).
    std::string state;

    void SetActive(int progressMax, int progressCurrent);
    void SetInProgress(int progressMax, int progressCurrent);
    void SetCompleted(bool withAnimation);
    void SetDisabled();
    /// The caption plate's text ("TextWith2Shadows").
    eng::Text* Caption() const;

    /// A plate of content/ui/<layoutName>.json built onto root.
    static DailyRewardItem& Build(eng::GameObject& root, const std::string& layoutName);

protected:
    void OnDestroy() override;

private:
    void Pulse(bool on);
    void Progress(int max, int current);
    void Shine(bool on);
};
