/*
 * Dims the screen behind a popup and turns taps on it into closing. The template's button runs
 * BlackClick and then BlackCloseByClick, so one tap can close the linked info box and, if
 * closeOnClick is set, the backdrop with its closeWith object.
 */
#include "ui/menu/ShopPopupBlack.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "ui/UiStyle.h"
#include "ui/menu/ButtonInfo.h"

void ShopPopupBlack::Start() {
    eng::Image* img = GetComponent<eng::Image>();
    if (!img) return;
    // The image's own colour, alpha included, is saved before alpha drops to 0, because it is the
    // target of the fade.
    startColor = img->color;
    if (!withFadeIn) return;
    img->color.a = 0;
    eng::Tweens::ColorTo(*img, startColor, 0.25f)->SetUpdate(true);
}

void ShopPopupBlack::BlackClick() {
    if (ButtonInfo* b = bi.Get()) b->CloseInfo();
}

void ShopPopupBlack::BlackCloseByClick() {
    if (!closeOnClick) return;
    if (eng::GameObject* w = closeWith.Get()) eng::Destroy(*w);
    eng::Destroy(gameObject());
}

eng::Template ShopPopupBlack::MakeTemplate() {
    return eng::Template("Black", [](eng::GameObject& root) {
        root.AddComponent<eng::RectTransform>().Stretch();
        auto& img = root.AddComponent<eng::Image>();
        img.color = UiStyle::Get().Named("backdrop");
        auto& black = root.AddComponent<ShopPopupBlack>();
        // The handler holds a Ref instead of a raw pointer, so a click after the component is gone
        // does nothing.
        eng::Ref<ShopPopupBlack> self(&black);
        root.AddComponent<eng::Button>().onClick.Subscribe([self] {
            if (ShopPopupBlack* b = self.Get()) {
                b->BlackClick();
                b->BlackCloseByClick();
            }
        });
    });
}
