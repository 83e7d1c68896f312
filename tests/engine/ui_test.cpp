// UI model: rectangle layout against the window, hit testing, pointer routing and lookup by path.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTweens.h"
#include "ui_fixture.h"

using namespace eng;

namespace {

TEST_F(UiTest, AnchoredAndStretchedRectanglesFollowTheWindowSize) {
    // A corner badge pinned to the top-right, a panel stretched with edge offsets, and a box centred in it.
    auto& badge = Place("badge", nullptr, {1, 1}, {-20, -30}, {200, 100});
    auto& panel = Place("panel", nullptr, {0.5f, 0.5f}, {}, {});
    // The anchors are moved to the canvas corners before the offsets are set, because offsets are
    // measured from the anchors. The panel then loses 10 + 30 units of width and 20 + 40 of
    // height.
    panel.anchorMin = {0, 0};
    panel.anchorMax = {1, 1};
    panel.setOffsetMin({10, 20});
    panel.setOffsetMax({-30, -40});
    auto& box = Place("box", &panel.gameObject(), {0.5f, 0.5f}, {0, 0}, {100, 100});

    struct Case {
        int w, h;
        float match;
        float scale;  // pixels per canvas unit
    };
    // Match 0 scales by width / 1080 and match 1 by height / 1920. On the 1536 by 2048 tablet the
    // first gives a canvas 1080 wide and 1440 high, the second one 1440 wide and 1920 high.
    const Case cases[] = {
        {1080, 1920, 0, 1},
        {540, 960, 0, 0.5f},
        {1536, 2048, 0, 1536.f / 1080},  // tablet, matching width: the canvas is shorter than the reference
        {1536, 2048, 1, 2048.f / 1920},  // matching height: it is wider
    };
    // The same widgets pass through all the sizes, so each case also checks a resize from the one
    // before.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        Screen::SetSize(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        Layout();
        // The canvas size in units, from which the expected rectangles are worked out before
        // scaling back to pixels.
        const float s = c.scale, cw = c.w / s, ch = c.h / s;
        EXPECT_NEAR(canvas->scaleFactor(), s, 1e-4f);
        // The pivot is the top-right corner, so the left edge is at cw - 20 - 200 and the bottom
        // at ch - 30 - 100. At 1080 by 1920 that is 860 and 1790.
        ExpectRect(badge.ScreenRect(), {(cw - 220) * s, (ch - 130) * s, 200 * s, 100 * s});
        ExpectRect(panel.ScreenRect(), {10 * s, 20 * s, (cw - 40) * s, (ch - 60) * s});
        // The centre of the panel less half the box: at 1080 by 1920 the corner is at 10 + 520 -
        // 50 = 480 and 20 + 930 - 50 = 900.
        ExpectRect(box.ScreenRect(),
                   {(10 + (cw - 40) / 2 - 50) * s, (20 + (ch - 60) / 2 - 50) * s, 100 * s, 100 * s});
        // A resize keeps what the layout says, not where the Transform happened to be.
        EXPECT_EQ(badge.anchoredPosition(), (Vec2{-20, -30}));
        EXPECT_NEAR(panel.offsetMin().x, 10, 1e-4f);
        EXPECT_NEAR(panel.offsetMax().y, -40, 1e-4f);
    }
}

TEST_F(UiTest, MovingTheTransformMovesTheAnchoredPositionAndBack) {
    auto& rt = Place("msg", nullptr, {0.5f, 0}, {0, 100}, {300, 80});
    Layout();
    Vec3 p = rt.transform().position();
    EXPECT_NEAR(p.x, 540, 1e-3f);
    EXPECT_NEAR(p.y, 100, 1e-3f);  // the pivot sits 100 above the bottom edge
    // The anchor is at (540, 0), the middle of the bottom edge, so this position reads back as an
    // offset of (60, 400). No Layout call is needed between the writes and the reads.
    rt.transform().setPosition({600, 400, 0});
    EXPECT_NEAR(rt.anchoredPosition().x, 60, 1e-3f);
    EXPECT_NEAR(rt.anchoredPosition().y, 400, 1e-3f);
    rt.setAnchoredPosition({0, 200});
    EXPECT_NEAR(rt.transform().position().y, 200, 1e-3f);
}

TEST_F(UiTest, InstantiatedWidgetsKeepTheirTemplatePlaceOrTheGivenPosition) {
    Template coin("coin", [](GameObject& root) {
        auto& rt = root.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0, 1};  // the template pins it to the top-left...
        // With the pivot at the top-left as well, a zero offset puts the coin at y 1870 to 1920,
        // just inside the corner.
        rt.pivot = {0, 1};
        rt.sizeDelta = {50, 50};
    });
    GameObject& templated = Instantiate(coin, &canvasObject->transform());
    // The given position is that of the pivot, the coin's top-left corner, so its rectangle starts
    // 50 below it, at y 250.
    GameObject& flying =
        Instantiate(coin, &canvasObject->transform(), {700, 300, 0});  // ...or it flies from here
    Layout();
    ExpectRect(templated.GetComponent<RectTransform>()->ScreenRect(), {0, 1870, 50, 50});
    ExpectRect(flying.GetComponent<RectTransform>()->ScreenRect(), {700, 250, 50, 50});
    // From its top-left anchor the coin is offset by (700, -1620) units. At half scale that is x
    // 350 and a top edge at 960 - 810 = 150, so the 25 pixel coin starts at y 125.
    Screen::SetSize(540, 960);
    Layout();  // the flying one keeps its place relative to its anchor, scaled with the canvas
    ExpectRect(flying.GetComponent<RectTransform>()->ScreenRect(), {350, 125, 25, 25});
}

TEST_F(UiTest, HitTestTakesTheTopmostVisibleWidgetAndItsInteractableReceiver) {
    int under = 0, over = 0;
    auto& below = PlaceButton("below", nullptr, {0.5f, 0.5f}, {}, {400, 400}, &under);
    // Placed after the other button, so it is drawn over it and is hit first.
    auto& above = PlaceButton("above", nullptr, {0.5f, 0.5f}, {}, {200, 200}, &over);
    auto& label = engine.scene().CreateObject("label", &above.transform());
    label.AddComponent<RectTransform>().Stretch();
    // Lets the label itself be hit, so that the hit widget and the receiver of the tap are
    // different objects.
    label.AddComponent<Text>("OK").raycastTarget = true;
    Layout();
    // The edge point lies 150 to the right of the centre: inside the lower button, which reaches
    // 200, and outside the upper one, which reaches 100.
    const Vec2 centre{540, 960}, edge{540 + 150, 960};

    UiHit hit = ui().HitTest(centre);
    EXPECT_EQ(hit.widget, &label);                 // the label is drawn last...
    EXPECT_EQ(hit.receiver, &above.gameObject());  // ...the tap goes to its button
    EXPECT_EQ(ui().HitTest(edge).receiver, &below.gameObject());

    // Each case changes the upper button, checks the hit at the centre and undoes the change, so
    // the next case starts from the same scene.
    struct Case {
        const char* name;
        std::function<void()> change, undo;
        GameObject* widget;
        GameObject* receiver;
    };
    GameObject* none = nullptr;
    // Hiding the button or turning off its group's raycasts lets the tap through to the button
    // below. Disabling it does not: the label is still hit and nobody receives the tap.
    std::vector<Case> cases = {
        {"hidden button", [&] { above.gameObject().SetActive(false); },
         [&] { above.gameObject().SetActive(true); }, &below.gameObject(), &below.gameObject()},
        {"disabled button blocks", [&] { above.interactable = false; }, [&] { above.interactable = true; },
         &label, none},
        {"group without raycasts",
         [&] { above.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false; },
         [&] { Destroy(*above.gameObject().GetComponent<CanvasGroup>()); }, &below.gameObject(),
         &below.gameObject()},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        hit = ui().HitTest(centre);
        EXPECT_EQ(hit.widget, c.widget);
        EXPECT_EQ(hit.receiver, c.receiver);
        c.undo();
        // Destroy takes effect at the end of a frame, so a frame runs before anything relies on
        // the CanvasGroup being gone.
        engine.Frame(0.01f);
    }
    EXPECT_EQ(ui().HitTest(centre).receiver, &above.gameObject());
}

TEST_F(UiTest, ABackdropOrAHigherCanvasTakesTheTapAndHiddenOnesDoNot) {
    int clicks = 0;
    PlaceButton("play", nullptr, {0.5f, 0.5f}, {}, {300, 100}, &clicks);
    auto& popups = engine.scene().CreateObject("Popups");
    // The order of 10 puts this canvas above the fixture's one, whose sorting order is left at its
    // default.
    popups.AddComponent<Canvas>().sortingOrder = 10;
    auto& backdrop = engine.scene().CreateObject("black", &popups.transform());
    backdrop.AddComponent<RectTransform>().Stretch();
    backdrop.AddComponent<Image>().color = Color::Clear();  // invisible, still blocking
    Layout();

    Tap(540, 960);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ui().HitTest({540, 960}).widget, &backdrop);
    // Hiding the canvas object hides the backdrop with it, and the tap reaches the button again.
    popups.SetActive(false);
    Tap(540, 960);
    EXPECT_EQ(clicks, 1);
    popups.SetActive(true);
    // The canvas is shown again with its only widget hidden. A canvas does not block taps by
    // itself.
    backdrop.SetActive(false);
    Tap(540, 960);
    EXPECT_EQ(clicks, 2);
}

// A press effect beside a button (the label moves down while held): both hear the press.
struct PressEffect : Component, PointerHandler {
    int downs = 0, ups = 0;
    // Names the two events this handler takes, matching the two overrides below.
    unsigned pointerEvents() const override { return kPointerDown | kPointerUp; }
    void OnPointerDown(const PointerEventData&) override { ++downs; }
    void OnPointerUp(const PointerEventData&) override { ++ups; }
};

TEST_F(UiTest, TapsNeedPressAndReleaseOnTheSameButton) {
    int a = 0, b = 0, downs = 0, ups = 0;
    // Anchored to the left edge, the button covers x 0 to 300, and its partner covers 780 to 1080.
    // The points 100 and 1000 used below therefore lie on different buttons.
    auto& left = PlaceButton("left", nullptr, {0, 0.5f}, {0, 0}, {300, 300}, &a);
    left.onPointerDown.Subscribe([&] { ++downs; });
    left.onPointerUp.Subscribe([&] { ++ups; });
    auto& effect = left.gameObject().AddComponent<PressEffect>();
    PlaceButton("right", nullptr, {1, 0.5f}, {0, 0}, {300, 300}, &b);
    Layout();
    Tap(100, 900);
    EXPECT_EQ(a, 1);
    // The release goes to the button that was pressed, although the pointer is over the other one
    // by then. That is why the ups match the downs while neither button counts a click.
    Drag({100, 900}, {1000, 900});  // slid off onto the other button
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    // One press from the tap and one from the drag.
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2);
    EXPECT_EQ(effect.downs, 2);
    EXPECT_EQ(effect.ups, 2);
}

TEST_F(UiTest, ADragInsideAScrollListScrollsInsteadOfTapping) {
    auto& view = PlaceImage("list", nullptr, {0.5f, 0.5f}, {}, {600, 600});
    view.gameObject().AddComponent<RectMask>();
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    // The content hangs from the top of the view and is 1500 high in a view of 600, so it can
    // scroll by at most 900.
    auto& content = Place("content", &view.gameObject(), {0.5f, 1}, {0, 0}, {600, 1500});
    scroll.content = &content;
    int taps = 0;
    PlaceButton("item0", &content.gameObject(), {0.5f, 1}, {0, -50}, {500, 100}, &taps);
    // Anchored to the bottom of the content, which starts at y 1260 - 1500 = -240, so the item
    // begins at -190 until the list is scrolled.
    auto& last = PlaceButton("item9", &content.gameObject(), {0.5f, 0}, {0, 50}, {500, 100}, &taps);
    Layout();

    // The view spans y 660..1260 on the screen; the last item lies below it, clipped away.
    EXPECT_EQ(ui().HitTest(last.GetComponent<RectTransform>()->ScreenRect().center()).widget, nullptr);
    Drag({540, 1200}, {540, 900});  // window y grows downwards: this drags the list up by 300 px
    EXPECT_EQ(taps, 0);
    EXPECT_NEAR(content.anchoredPosition().y, 300, 1e-3f);
    // The drag asks for another 1200 on top of the 300 already scrolled, and the offset stops at
    // 900.
    Drag({540, 1200}, {540, 0});  // far past the end: stops with the bottom of the content at the bottom
    EXPECT_NEAR(content.anchoredPosition().y, 900, 1e-3f);
    // The normalized position is 0 at the bottom of the content and 1 at the top.
    EXPECT_NEAR(scroll.normalizedPosition().y, 0, 1e-4f);
    scroll.setNormalizedPosition({0, 1});
    EXPECT_NEAR(content.anchoredPosition().y, 0, 1e-3f);
    // Taps use window coordinates with y from the top, while rectangles count from the bottom. The
    // item spans y 1110 to 1210, so its centre, 1160, is flipped against the window height.
    Tap(540, 1920 - 1160);  // item0 sits at the top of the view again
    EXPECT_EQ(taps, 1);
}

TEST_F(UiTest, WidgetsAreFoundByPathWhetherShownOrNot) {
    auto& popup = Place("PopupYouDied", nullptr, {0.5f, 0.5f}, {}, {800, 800});
    auto& yes = Place("yesAdsButton", &popup.gameObject(), {0.5f, 0.5f}, {}, {200, 100});
    Place("Text", &yes.gameObject(), {0.5f, 0.5f}, {}, {200, 100});
    auto& no = Place("noButton", &popup.gameObject(), {0.5f, 0.5f}, {}, {200, 100});
    Place("Text", &no.gameObject(), {0.5f, 0.5f}, {}, {200, 100});
    // Hidden before the lookups, so the three that follow show that an inactive widget is found by
    // its full path and by any shorter tail of it.
    yes.gameObject().SetActive(false);

    EXPECT_EQ(ui().FindWidget("MenuCanvas/PopupYouDied/yesAdsButton"), &yes.gameObject());
    EXPECT_EQ(ui().FindWidget("PopupYouDied/yesAdsButton"), &yes.gameObject());
    EXPECT_EQ(ui().FindWidget("yesAdsButton"), &yes.gameObject());
    // The parent's name settles which of the two labels is meant.
    EXPECT_EQ(ui().FindWidget("noButton/Text")->transform().parent(), &no.transform());
    // Two labels: the shown one wins; with both hidden the path is ambiguous.
    EXPECT_EQ(ui().FindWidget("Text")->transform().parent(), &no.transform());
    no.gameObject().SetActive(false);
    // An ambiguous path throws, while an unknown one gives a null pointer, so callers can tell the
    // two apart.
    EXPECT_THROW(ui().FindWidget("Text"), std::runtime_error);
    EXPECT_EQ(ui().FindWidget("missing"), nullptr);
    EXPECT_EQ(UiSystem::PathOf(yes.gameObject()), "MenuCanvas/PopupYouDied/yesAdsButton");
}

TEST_F(UiTest, WidgetTweensRunOnGameTimeAndDieWithTheirWidget) {
    auto& msg = Place("message", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 100});
    auto& img = msg.gameObject().AddComponent<Image>();
    img.type = Image::Type::Filled;
    // Linear easing makes the values at 0.675 seconds simple: half of 1.35, so y is 100, while the
    // one second fill has gone from 1 to 1 - 0.675 = 0.325.
    Tweens::AnchorPosY(msg, 200, 1.35f)->SetEase(Ease::Linear);
    Tweens::FillAmount(img, 0, 1)->SetEase(Ease::Linear);
    // The step of 0.015 divides 0.675 into 45 frames, so the run ends at the intended moment.
    engine.Run(0.675, 0.015f);
    EXPECT_NEAR(msg.anchoredPosition().y, 100, 1);
    EXPECT_NEAR(img.fillAmount, 0.325f, 0.02f);
    // These tweens follow the game's time scale, so a whole second at scale 0 leaves the message
    // where it was. The static scale is put back before the run goes on.
    Time::setTimeScale(0);
    engine.Run(1, 0.015f);
    EXPECT_NEAR(msg.anchoredPosition().y, 100, 1);
    Time::setTimeScale(1);
    // With 0.675 seconds already played, one more second takes both tweens past their ends.
    engine.Run(1, 0.015f);
    EXPECT_NEAR(msg.anchoredPosition().y, 200, 1e-3f);
    EXPECT_EQ(img.fillAmount, 0);

    auto t = Tweens::Fade(img, 0, 1);
    Destroy(msg.gameObject());
    // Much shorter than the one second fade, so the tween can be inactive only because its widget
    // was destroyed.
    engine.Run(0.1, 0.015f);
    EXPECT_FALSE(t->IsActive());
}

}  // namespace

namespace {

// Does without the fixture because its canvas must be made by a scene and then survive the load of
// another. The window size is set by hand for the same reason.
TEST(UiScenes, ACanvasKeptAcrossALoadStillTakesTaps) {
    Screen::SetSize(1080, 1920);
    Engine engine;
    int taps = 0;
    engine.RegisterScene("MainMenu", [&](Scene& s) {
        auto& overlay = s.CreateObject("Overlay");
        overlay.AddComponent<Canvas>();
        // Keeps the overlay through the next load, and with it the button created as its child.
        s.DontDestroyOnLoad(overlay);
        auto& b = s.CreateObject("close", &overlay.transform());
        // Only the size is set. The tap at the window's centre relies on the default anchors and
        // pivot keeping the button there.
        b.AddComponent<RectTransform>().sizeDelta = {200, 200};
        b.AddComponent<Image>();
        b.AddComponent<Button>().onClick.Subscribe([&] { ++taps; });
    });
    // This scene adds nothing, so the overlay is the only canvas that can be first in the tree.
    engine.RegisterScene("c1_1", [](Scene&) {});
    engine.LoadSceneNow("MainMenu");
    engine.LoadSceneNow("c1_1");
    // One frame runs after the load. The test does not call Layout itself, so the kept canvas has
    // to be ready for taps without it.
    engine.Frame(0.01f);
    // Stops the test here if there is no UI system, since the next check dereferences the pointer.
    ASSERT_NE(UiSystem::Current(), nullptr);
    EXPECT_EQ(UiSystem::Current()->Tree()[0]["name"], "Overlay");
    Input::Process(InputEvent::Pointer(InputEvent::Type::PointerDown, 540, 960));
    Input::Process(InputEvent::Pointer(InputEvent::Type::PointerUp, 540, 960));
    EXPECT_EQ(taps, 1);
}

}  // namespace
