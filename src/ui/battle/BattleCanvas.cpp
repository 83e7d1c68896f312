/*
 * Builds the widget tree of the battle HUD in code and hands its parts to the components that
 * drive them. Three helpers make a placed rectangle, a text and a picture. CreateBattleCanvas
 * calls them in drawing order, since later siblings cover earlier ones: joystick, counters, bars,
 * hint, then the dark plane and the dialogs. DeadPopup, MoveHint and BossHealthBar receive
 * pointers to widgets they work with. The boss bar, the GO text, the plane and the dialogs are
 * switched off before the root is returned.
 */
#include "ui/battle/BattleCanvas.h"

#include "battle/CrystalDropAnim.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/battle/BossHealthBar.h"
#include "ui/battle/DeadPopup.h"
#include "ui/battle/MoveHint.h"
#include "ui/menu/CanvasHelper.h"
#include "ui/menu/MenuCanvasTemplates.h"

namespace {

// Both anchors are the same point, so the size does not follow the parent's and sizeDelta is the
// plain width and height. pos counts from that point with y upwards: anchor {0, 1} with pos {70,
// -70} lies 70 right of and 70 below the parent's top left corner.
eng::RectTransform& Widget(eng::GameObject& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 pos,
                           eng::Vec2 size) {
    eng::GameObject& go = parent.scene().CreateObject(name, &parent.transform());
    auto& rt = go.AddComponent<eng::RectTransform>();
    rt.SetAnchor(anchor, anchor);
    rt.setAnchoredPosition(pos);
    rt.sizeDelta = size;
    return rt;
}

eng::Text& Label(eng::GameObject& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 pos,
                 eng::Vec2 size, float fontSize, const std::string& text = "") {
    auto& t = Widget(parent, name, anchor, pos, size).gameObject().AddComponent<eng::Text>(text);
    t.fontSize = fontSize;
    t.bold = true;
    // A long count or name shrinks inside its box rather than running into the next one.
    t.autoSize = true;
    t.minFontSize = 12;
    return t;
}

// Pictures let presses through, so HUD art lying over the joystick area does not block steering; a
// caller that must catch presses turns raycastTarget back on.
eng::Image& Picture(eng::GameObject& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 pos,
                    eng::Vec2 size, const std::string& sprite, eng::Color color = eng::Color::White()) {
    auto& img = Widget(parent, name, anchor, pos, size).gameObject().AddComponent<eng::Image>();
    img.sprite = sprite;
    img.color = color;
    img.raycastTarget = false;
    return img;
}

}  // namespace

eng::GameObject& CreateBattleCanvas(eng::Scene& scene) {
    // AttachBattleScreens finds this object by its name and attaches nothing when the name is
    // absent.
    eng::GameObject& root = scene.CreateObject("MenuCanvas");
    root.AddComponent<eng::Canvas>();
    MenuCanvasTemplates::Fill(root.AddComponent<CanvasHelper>());

    // The joystick takes presses over the lower part of the screen; it sits first so the HUD draws over it.
    eng::GameObject& stick = scene.CreateObject("Floating Joystick", &root.transform());
    auto& stickRect = stick.AddComponent<eng::RectTransform>();
    // With zero offsets the rectangle equals its anchors: full width and the lowest 55% of the
    // height, so a parent 1920 high gives a zone 1056 high.
    stickRect.anchorMin = {0, 0};
    stickRect.anchorMax = {1, 0.55f};
    stickRect.setOffsetMin({0, 0});
    stickRect.setOffsetMax({0, 0});
    // Invisible, yet still a surface for presses: it is not made by Picture, so raycastTarget
    // keeps its default.
    auto& area = stick.AddComponent<eng::Image>();
    area.color = eng::Color::Clear();
    auto& joystick = stick.AddComponent<eng::FloatingJoystick>();
    eng::Image& ring =
        Picture(stick, "Background", {0.5f, 0.5f}, {}, {260, 260}, "joystick_ring", {1, 1, 1, 0.5f});
    // The knob is a child of the ring, so it moves along wherever the ring is placed.
    eng::Image& knob = Picture(ring.gameObject(), "Handle", {0.5f, 0.5f}, {}, {110, 110}, "joystick_knob");
    joystick.background = ring.rectTransform();
    joystick.handle = knob.rectTransform();

    auto& hud = root.AddComponent<DeadPopup>();
    const eng::Vec2 topLeft{0, 1}, topRight{1, 1}, top{0.5f, 1};
    // The coin and crystal rows are 90 apart and 70 high, which leaves 20 between them.
    Picture(root, "CoinsIcon", topLeft, {70, -70}, {70, 70}, "coin");
    // Counts read from their icons and stop short of the level bar in the middle.
    hud.CoinsText = &Label(root, "CoinsText", topLeft, {160, -70}, {165, 70}, 44, "0");
    Picture(root, "CrystalsIcon", topLeft, {70, -160}, {70, 70}, "crystal");
    hud.CrystalsText = &Label(root, "CrystalsText", topLeft, {160, -160}, {165, 70}, 44, "0");
    hud.CoinsText->alignment = hud.CrystalsText->alignment = eng::TextAnchor::MiddleLeft;
    // Right of the pause button with a gap between them at every window shape.
    Picture(root, "HealKitsIcon", topRight, {-50, -80}, {100, 100}, "heal_kit");
    // Same place, size and sprite as the icon, so the shade follows its outline, and added later
    // so that it lies on top. At fillAmount 0 nothing is shaded; a larger amount covers a wider
    // sector.
    eng::Image& mask =
        Picture(root, "HealKitCooldown", topRight, {-50, -80}, {100, 100}, "heal_kit", {0, 0, 0, 0.6f});
    mask.type = eng::Image::Type::Filled;
    mask.fillMethod = eng::Image::FillMethod::Radial360;
    mask.fillAmount = 0;
    hud.healKitCooldownDarkMask = &mask;
    hud.healKitsText = &Label(root, "HealKitsText", topRight, {-40, -160}, {120, 60}, 40, "0");
    // The middle column: which chapter, the level counter, the stage and its bar. The band stays shallow so
    // the fight below it shows.
    hud.chapterText = &Label(root, "ChapterText", top, {0, -32}, {440, 44}, 30);
    hud.chapterText->color = {1, 0.84f, 0.36f, 1};
    hud.levelProgressText = &Label(root, "LevelProgressText", top, {0, -80}, {300, 56}, 46, "1/30");
    hud.campaignStageText = &Label(root, "CampaignStageText", top, {0, -126}, {300, 40}, 30, "Stage 1");

    // Lies 44 below the stage line, which is 40 high, so 4 stay free between them. The boss bar
    // comes another 70 down, which leaves 30 below this one.
    eng::RectTransform& barRect = Widget(root, "AdventuresTimerSlider", top, {0, -170}, {420, 40});
    auto& barBack = barRect.gameObject().AddComponent<eng::Image>();
    barBack.sprite = "ui/pill";
    barBack.color = {0.02f, 0.03f, 0.05f, 0.75f};
    barBack.raycastTarget = false;
    auto& bar = barRect.gameObject().AddComponent<eng::Slider>();
    bar.interactable = false;
    // A deep amber the white caption reads over, at either end of the fill.
    eng::Image& barFill = Picture(barRect.gameObject(), "Fill", {0.5f, 0.5f}, {}, {420, 40}, "ui/pill",
                                  {0.80f, 0.47f, 0.06f, 1});
    // From here the fill follows its parent's rectangle, not the fixed size passed to Picture.
    barFill.rectTransform()->Stretch();
    bar.fillRect = barFill.rectTransform();
    hud.adventuresTimerSlider = &bar;
    // The caption is a later sibling of the bar with the same anchor, position and size, so it
    // reads over the fill. Being outside the bar's object, it is not hidden along with it.
    hud.adventuresTimerText = &Label(root, "AdventuresTimerText", top, {0, -170}, {420, 40}, 28);

    // The first level's hint, low over the part of the screen where a drag steers, clear of the hero.
    eng::Image& hintPanel = Picture(root, "MoveHint", {0.5f, 0.14f}, {0, 0}, {920, 190}, "ui/panel",
                                    {0.02f, 0.03f, 0.05f, 0.72f});
    auto& hint = hintPanel.gameObject().AddComponent<MoveHint>();
    // Only this line is handed to MoveHint, and it starts empty; the second line keeps the fixed
    // caption given here.
    hint.howText = &Label(hintPanel.gameObject(), "HowText", {0.5f, 0.5f}, {0, 36}, {860, 90}, 40);
    eng::Text& auto_ = Label(hintPanel.gameObject(), "ShootText", {0.5f, 0.5f}, {0, -48}, {860, 60}, 34,
                             "Shooting is automatic: the hero aims and fires by themselves");
    auto_.bold = false;
    auto_.color = {0.75f, 0.8f, 0.88f, 1};

    // The boss's bar, under the level counter and the adventures timer.
    eng::RectTransform& bossRect = Widget(root, "BossBar", top, {0, -240}, {760, 40});
    auto& bossBack = bossRect.gameObject().AddComponent<eng::Image>();
    bossBack.color = {0, 0, 0, 0.55f};
    bossBack.raycastTarget = false;
    auto& bossSlider = bossRect.gameObject().AddComponent<eng::Slider>();
    bossSlider.interactable = false;
    eng::Image& bossFill =
        Picture(bossRect.gameObject(), "Fill", {0.5f, 0.5f}, {}, {760, 40}, "", {0.85f, 0.16f, 0.12f, 1});
    bossFill.rectTransform()->Stretch();
    bossSlider.fillRect = bossFill.rectTransform();
    // The component sits on the root, not on the bar it controls, so switching the BossBar object
    // off does not switch off the component too.
    auto& bossBar = root.AddComponent<BossHealthBar>();
    bossBar.slider = &bossSlider;
    // The name is a child of the bar, unlike the timer's caption, so both show and hide together.
    bossBar.title = &Label(bossRect.gameObject(), "BossName", {0.5f, 0.5f}, {}, {740, 40}, 30);
    bossBar.bar = &bossRect.gameObject();
    bossRect.gameObject().SetActive(false);

    eng::Text& go = Label(root, "GoText", {0.5f, 0.5f}, {0, 200}, {400, 200}, 120, "GO");
    go.gameObject().SetActive(false);
    hud.GoText = &go;

    // The fallback lives dialog, hidden until Show().
    eng::Image& plane = Picture(root, "BackPlane", {0.5f, 0.5f}, {}, {1080, 1920}, "", {0, 0, 0, 0.7f});
    // Picture turned this off; the plane needs it on so that, while shown, it takes the presses
    // that would otherwise reach the joystick beneath.
    plane.raycastTarget = true;
    plane.rectTransform()->Stretch();
    plane.gameObject().SetActive(false);
    hud.backPlane = &plane.gameObject();
    // Added after the plane so that it draws over the dimming; its text and button are children
    // and appear with it.
    eng::Image& dialog = Picture(root, "BaseDialog", {0.5f, 0.5f}, {}, {800, 600}, "dialog");
    dialog.gameObject().SetActive(false);
    hud.baseDialog = &dialog.gameObject();
    hud.baseDialogCountLivesText =
        &Label(dialog.gameObject(), "LivesText", {0.5f, 0.5f}, {0, 150}, {700, 80}, 48);
    hud.useLiveButton =
        &Widget(dialog.gameObject(), "UseLiveButton", {0.5f, 0.5f}, {0, -50}, {500, 120}).gameObject();
    eng::Image& weapons = Picture(root, "ChooseWeaponDialog", {0.5f, 0.5f}, {}, {800, 700}, "dialog");
    weapons.gameObject().SetActive(false);
    hud.chooseWeaponDialog = &weapons.gameObject();
    return root;
}
