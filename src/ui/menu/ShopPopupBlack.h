#pragma once
// The dimming backdrop behind popups: it takes every tap under it, fades in when first active (unless
// withFadeIn is off), and a tap on it closes an info box (bi) or, with closeOnClick, itself together
// with closeWith.
#include "battle/BattlePopups.h"
#include "engine/base/Math.h"
#include "engine/core/Scene.h"

class ButtonInfo;

class ShopPopupBlack : public BackdropView {
public:
    /// The info box a tap closes.
    eng::Ref<ButtonInfo> bi;
    /// The image colour when first active.
    eng::Color startColor;

    /// Closes the info of bi.
    void BlackClick();
    /// With closeOnClick: destroys closeWith, then itself.
    void BlackCloseByClick();

    /// The backdrop: a full-screen dark image that takes taps.
    static eng::Template MakeTemplate();

protected:
    void Start() override;
};
