/*
 * Fills a CanvasHelper with ready templates, so that a canvas can create messages and fly elements
 * without a layout file. Each template keeps a builder that adds components to the root it is
 * given. The message is a dark plate with a text child, and the four fly elements share one
 * builder and differ in sprite and tint.
 */
#include "ui/menu/MenuCanvasTemplates.h"

#include "battle/CrystalDropAnim.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/menu/CanvasHelper.h"
#include "ui/menu/SimpleMessagePopup.h"

namespace {

eng::Template MessageTemplate() {
    return eng::Template("SimpleMessage", [](eng::GameObject& root) {
        auto& rt = root.AddComponent<eng::RectTransform>();
        rt.sizeDelta = {900, 120};
        auto& bg = root.AddComponent<eng::Image>();
        bg.color = {0, 0, 0, 0.6f};
        // Neither the plate nor the fly image is a raycast target, so a tap goes through to the
        // buttons underneath.
        bg.raycastTarget = false;
        eng::GameObject& label = root.scene().CreateObject("Text", &root.transform());
        auto& lrt = label.AddComponent<eng::RectTransform>();
        lrt.sizeDelta = {880, 110};
        auto& t = label.AddComponent<eng::Text>();
        t.fontSize = 44;
        t.bold = true;
        t.autoSize = true;
        t.minFontSize = 24;
        root.AddComponent<SimpleMessagePopup>().textToChange = &t;
    });
}

// The sprite and colour are captured by value because the builder outlives this call. Both parts
// templates use the sprite "parts" and are told apart by colour alone.
eng::Template FlyTemplate(const std::string& sprite, eng::Color color) {
    return eng::Template("FlyElement", [sprite, color](eng::GameObject& root) {
        auto& rt = root.AddComponent<eng::RectTransform>();
        rt.sizeDelta = {70, 70};
        auto& img = root.AddComponent<eng::Image>();
        img.sprite = sprite;
        img.color = color;
        img.raycastTarget = false;
        root.AddComponent<CrystalDropAnim>();
    });
}

}  // namespace

void MenuCanvasTemplates::Fill(CanvasHelper& helper) {
    helper.simpleMessage = MessageTemplate();
    helper.getCoinsCrystalsAnimationEl = FlyTemplate("crystal", {0.4f, 0.8f, 1, 1});
    helper.getCoinsCoinsAnimationEl = FlyTemplate("coin", {1, 0.85f, 0.2f, 1});
    helper.getPartsGrayAnimationEl = FlyTemplate("parts", {0.8f, 0.8f, 0.8f, 1});
    helper.getPartsGreenAnimationEl = FlyTemplate("parts", {0.3f, 0.95f, 0.3f, 1});
}
