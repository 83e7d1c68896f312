// The shared popup widgets the menu screens reuse: the backdrop and info boxes that close together, the
// late and greeting animations, and the popup animation's inert buttons.
#include "ScreensFixture.h"
#include "engine/core/Tween.h"
#include "engine/ui/Image.h"
#include "ui/menu/ButtonInfo.h"
#include "ui/menu/ElementInAnimated.h"
#include "ui/menu/ElementLateView.h"
#include "ui/menu/InfoPopupCloseOnClick.h"
#include "ui/menu/PopUpClass.h"
#include "ui/menu/ShopPopupBlack.h"

namespace {

// Puts the shared popup widgets on a loaded level's menu canvas, runs the clock and checks when
// they appear, react and disappear. Load has to come before Canvas, since that canvas belongs to
// the level's director. Closing takes effect over the following frames, so the tests keep engine
// references, which turn false once their object is gone, and run a short while before looking at
// them.
class Widgets : public ScreensFixture {
protected:
    eng::Transform& Canvas() { return director().dieMenuCanvas->transform(); }
    /// An info box template: a panel that closes on its own tap.
    static eng::Template Box() {
        return eng::Template("InfoBox", [](eng::GameObject& root) {
            root.AddComponent<eng::RectTransform>().sizeDelta = {600, 400};
            root.AddComponent<eng::Image>();
            root.AddComponent<InfoPopupCloseOnClick>();
            root.AddComponent<ButtonInfo>();
        });
    }
};

TEST_F(Widgets, AnInfoBoxAndItsBackdropCloseTogetherFromEitherSide) {
    Load("c1_1");
    for (bool fromBackdrop : {true, false}) {
        eng::GameObject& opener = engine.scene().CreateObject("Opener", &Canvas());
        auto& info = opener.AddComponent<ButtonInfo>();
        info.canvas = &director().dieMenuCanvas->gameObject();
        info.infoBox = Box();
        info.blackBg = ShopPopupBlack::MakeTemplate();
        info.OpenInfo();
        ShopPopupBlack* black = Find<ShopPopupBlack>();
        InfoPopupCloseOnClick* box = Find<InfoPopupCloseOnClick>();
        ASSERT_TRUE(black && box);
        eng::Ref<ShopPopupBlack> b(black);
        eng::Ref<InfoPopupCloseOnClick> x(box);
        if (fromBackdrop) {
            // A tap beside the box lands on the backdrop.
            eng::UiSystem& ui = *eng::UiSystem::Current();
            // Positions must be laid out before the hit test, which proves that the point (3, 3)
            // beside the box really belongs to the backdrop.
            ui.Layout();
            ASSERT_EQ(ui.HitTest({3, 3}).receiver, &black->gameObject());
            ui.Tap(black->gameObject(), {3, 3});
        } else {
            box->CloseClick();
        }
        Run(0.05);
        EXPECT_FALSE(b) << fromBackdrop;
        EXPECT_FALSE(x) << fromBackdrop;
        // Removed so that the second round starts without the first round's opener on the canvas.
        eng::Destroy(opener);
    }
}

TEST_F(Widgets, ABackdropClosesOnATapOnlyWhenAskedAndFadesInUnlessTold) {
    Load("c1_1");
    for (bool withFade : {true, false}) {
        eng::GameObject& go = eng::Instantiate(ShopPopupBlack::MakeTemplate(), &Canvas());
        auto* black = go.GetComponent<ShopPopupBlack>();
        // Set before the first frame runs, while the fade has not started yet.
        black->withFadeIn = withFade;
        Run(0.05);
        const float alpha = go.GetComponent<eng::Image>()->color.a;
        if (withFade)
            EXPECT_LT(alpha, black->startColor.a);
        else
            EXPECT_EQ(alpha, black->startColor.a);
        Run(0.3);
        EXPECT_EQ(go.GetComponent<eng::Image>()->color.a, black->startColor.a);
        eng::Ref<eng::GameObject> ref(&go);
        black->BlackCloseByClick();
        Run(0.05);
        // The click handler does nothing until closeOnClick is set, so the same call gives both
        // results.
        EXPECT_TRUE(ref) << "a plain backdrop stays";
        black->closeOnClick = true;
        black->BlackCloseByClick();
        Run(0.05);
        EXPECT_FALSE(ref);
    }
}

TEST_F(Widgets, ALateElementShowsAfterItsDelayAndAGreetingElementSwells) {
    Load("c1_1");
    eng::GameObject& late = engine.scene().CreateObject("Late", &Canvas());
    late.AddComponent<eng::RectTransform>();
    // A scale other than 1 shows that the element grows back to its own size and not to a fixed
    // one.
    late.transform().localScale = {2, 2, 2};
    late.AddComponent<ElementLateView>().viewDelay = 1.5f;
    eng::GameObject& greet = engine.scene().CreateObject("Greet", &Canvas());
    greet.AddComponent<eng::RectTransform>();
    greet.AddComponent<ElementInAnimated>();
    Run(0.3);
    EXPECT_FALSE(late.activeSelf());
    EXPECT_NEAR(greet.transform().localScale.x, 1.1f, 0.02f);
    // Brings the total to 0.3 + 1.3 = 1.6 seconds, just past the delay of 1.5. The element is
    // active by then, but its full size is checked 0.4 seconds later.
    Run(1.3);
    EXPECT_TRUE(late.activeSelf());
    Run(0.4);
    EXPECT_FLOAT_EQ(late.transform().localScale.x, 2.f);
    EXPECT_FLOAT_EQ(greet.transform().localScale.x, 1.f);
}

TEST_F(Widgets, APopupsButtonsReactOnlyBetweenItsOpeningAndItsClose) {
    Load("c1_1");
    director().ShowGetPremiumPopup("test");
    auto* anim = Find<PopUpClass>();
    ASSERT_NE(anim, nullptr);
    // At 0.2 seconds the opening is still under way and a tap is refused; at 0.5 seconds the popup
    // has its full size and its buttons work.
    Run(0.2);
    EXPECT_FALSE(anim->IsBussonsActive());
    EXPECT_FALSE(Tap("GetPremPopup/closeButton"));
    Run(0.3);
    EXPECT_TRUE(anim->IsBussonsActive());
    EXPECT_FLOAT_EQ(anim->transform().localScale.x, 1.f);
    eng::Ref<PopUpClass> ref(anim);
    eng::Ref<eng::GameObject> black = anim->blackBg ? anim->blackBg : eng::Ref<eng::GameObject>();
    anim->CloseAnimated(false);
    // Checked before any frame runs: the buttons go dead with the close call itself, so a tap
    // during the closing animation has no effect.
    EXPECT_FALSE(anim->IsBussonsActive());
    Run(0.35);
    EXPECT_FALSE(ref);
}

}  // namespace
