#pragma once
// The widgets of the house-ad card: a full-screen canvas above every other one with the promotion, the
// countdown and the close button. It follows the provider's card each frame: built when an ad comes up,
// refreshed while it shows, destroyed when it closes. The close button is the card's CloseCard, so a
// rewarded ad closed before its countdown earns nothing and an interstitial stays until its delay is over.
//
// Widget paths: "HouseAdCanvas/Backdrop", ".../Panel/Title", ".../Panel/Text", ".../Panel/Countdown",
// ".../Panel/TestLabel", ".../Panel/CloseButton".
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class Text;
class Button;
}  // namespace eng

class HouseAdCard : public eng::Component {
public:
    /// Drawn above every game canvas.
    static constexpr int kSortingOrder = 30000;
    /// The countdown line for a card state.
    static std::string CountdownText(bool rewarded, int secondsLeft);
    ~HouseAdCard() override;

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Build();
    void Drop();
    eng::Ref<eng::GameObject> root_;
    eng::Ref<eng::Text> title_, text_, countdown_, testLabel_;
    eng::Ref<eng::Button> close_;
};
