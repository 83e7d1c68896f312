#pragma once
// The open and close animation of every popup: it opens when first active (scale 0.01, then 1.1 in
// 0.3 s and 1 in 0.15 s) and only then lets its buttons react; closing shrinks it to 0.01 in 0.3 s and
// destroys it, with its dark background when asked. Its buttons stay inert while it animates (a
// CanvasGroup on the popup follows buttonsActive).
#include "battle/BattlePopups.h"
#include "engine/base/Event.h"
#include "engine/core/Object.h"

namespace eng {
class CanvasGroup;
}

class PopUpClass : public PopupAnimation {
public:
    /// Animates on real time: popups shown while the game is paused (time scale 0).
    bool unscaledTime = false;
    /// Seconds the buttons stay inert after the opening animation, so a key meant for the screen before
    /// does not land on this one.
    float inertAfterOpen = 0;
    /// Raised when the opening animation has ended.
    eng::Event<> Opened;

    void OpenAnimated() override;
    void Close(bool destroyBlack) override;
    void CloseAnimated(bool destroyBlack) override;
    /// A close has begun.
    bool closing() const { return closing_; }
    /// Lets the buttons react or not (the popup's CanvasGroup follows).
    void SetButtonsActive(bool on);

protected:
    void Awake() override;
    void Start() override;

private:
    eng::Ref<eng::CanvasGroup> group_;
    bool closing_ = false;
};
