// Input: key and pad stick sources, the action table, and the floating joystick behind the UI.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/FloatingJoystick.h"
#include "ui_fixture.h"

using namespace eng;

namespace {

using T = InputEvent::Type;

// Sends one key event through Input::Process. Inside this namespace the function hides the enum of
// the same name, so the keys have to be written as eng::Key::W.
void Key(eng::Key k, bool down) {
    Input::Process(InputEvent::KeyEvent(down ? T::KeyDown : T::KeyUp, k));
}

class InputTest : public UiTest {};

TEST_F(InputTest, KeysGiveAUnitDirectionFromWasdOrArrows) {
    struct Case {
        std::vector<eng::Key> held;
        Vec2 dir;
    };
    // Two keys at right angles add up to (-1, 1), which is 1.414 long; scaled to length 1, each
    // part is 0.7071, the root of one half. Opposite keys must give exactly no direction, and two
    // keys for the same side count once: -1, not -2.
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {{eng::Key::W}, {0, 1}},
        {{eng::Key::Down}, {0, -1}},
        {{eng::Key::A, eng::Key::W}, {-d, d}},
        {{eng::Key::Right, eng::Key::S}, {d, -d}},
        {{eng::Key::A, eng::Key::D}, {0, 0}},
        {{eng::Key::Left, eng::Key::A}, {-1, 0}},
    };
    for (const Case& c : cases) {
        for (auto k : c.held) Key(k, true);
        Vec2 v = Input::KeyboardStick();
        EXPECT_NEAR(v.x, c.dir.x, 1e-5f);
        EXPECT_NEAR(v.y, c.dir.y, 1e-5f);
        // Releases what this case held. With W still down from the first case, Down in the second
        // would be cancelled and read 0 instead of -1.
        for (auto k : c.held) Key(k, false);
    }
    // A window losing focus never reports the release: the keys are dropped.
    Key(eng::Key::W, true);
    Input::Process({.type = T::FocusLost});
    EXPECT_EQ(Input::KeyboardStick(), (Vec2{0, 0}));
}

TEST_F(InputTest, PadStickIsUpPositiveAndLimitedToTheUnitCircle) {
    Input::Process(InputEvent::Axis(GamepadAxis::LeftX, 0.3f));
    Input::Process(InputEvent::Axis(GamepadAxis::LeftY, -0.4f));  // pushed up: pads report negative y
    EXPECT_NEAR(Input::GamepadStick().x, 0.3f, 1e-6f);
    EXPECT_NEAR(Input::GamepadStick().y, 0.4f, 1e-6f);
    // The raw pair (1, 1) is 1.414 long and must be cut back to 1, while the pair above is 0.5
    // long and passes unscaled.
    Input::Process(InputEvent::Axis(GamepadAxis::LeftX, 1));
    Input::Process(InputEvent::Axis(GamepadAxis::LeftY, 1));
    EXPECT_NEAR(Input::GamepadStick().Length(), 1, 1e-5f);
    // No axis event returns the stick to the middle here, so the removal itself has to clear both
    // axes.
    Input::Process({.type = T::GamepadRemoved});
    EXPECT_EQ(Input::GamepadStick(), (Vec2{0, 0}));
}

TEST_F(InputTest, KeysAndButtonsRaiseTheirActionsOncePerPress) {
    std::vector<std::string> raised;
    Subscription sub(Input::actionPressed(), [&](const std::string& a) { raised.push_back(a); });
    Key(eng::Key::Escape, true);
    // Escape has not been released, so this second KeyDown is an auto-repeat and must not add
    // another "back" to the list.
    InputEvent repeat = InputEvent::KeyEvent(T::KeyDown, eng::Key::Escape);
    repeat.repeat = true;
    Input::Process(repeat);
    EXPECT_TRUE(Input::GetActionDown("back"));
    EXPECT_TRUE(Input::GetAction("back"));
    // A new frame ends GetActionDown, while GetAction stays true for as long as the key is held.
    Input::NewFrame();
    EXPECT_FALSE(Input::GetActionDown("back"));
    EXPECT_TRUE(Input::GetAction("back"));
    Key(eng::Key::Escape, false);
    Input::Process(InputEvent::Button(T::GamepadButtonDown, GamepadButton::Start));
    Key(eng::Key::Backquote, true);
    Key(eng::Key::Return, true);
    EXPECT_EQ(raised, (std::vector<std::string>{"back", "pause", "console", "confirm"}));

    Input::Bind("pause", {eng::Key::Space}, {});
    raised.clear();
    Key(eng::Key::P, true);
    Key(eng::Key::Space, true);
    EXPECT_EQ(raised, (std::vector<std::string>{"pause", "confirm"}));  // P left pause; Space is in both
}

class JoystickTest : public UiTest {
protected:
    JoystickTest() {
        // The lower half of the screen steers; a pause button sits inside that area.
        auto& area = PlaceImage("Floating Joystick", nullptr, {0, 0}, {}, {});
        // The area is invisible but must still take presses: the drag test expects lastPressOnUi
        // to be true over it.
        area.color = Color::Clear();
        auto& rt = *area.GetComponent<RectTransform>();
        rt.Stretch();
        // Set after Stretch, this lowers the top edge to half height. Anchors count y upward and
        // pointer events count it downward, so on this 1920 high screen the area covers pointer y
        // from 960 to 1920.
        rt.anchorMax = {1, 0.5f};
        stick = &area.gameObject().AddComponent<FloatingJoystick>();
        // A ring 240 wide has a radius of 120, the drag length that gives full deflection in the
        // tests below.
        auto& bg = Place("Background", &area.gameObject(), {0, 0}, {}, {240, 240});
        bg.pivot = {0.5f, 0.5f};
        // As a child of the ring, the knob has an anchoredPosition measured from the ring's
        // centre.
        auto& knob = Place("Handle", &bg.gameObject(), {0.5f, 0.5f}, {}, {80, 80});
        stick->background = &bg;
        stick->handle = &knob;
        PlaceButton("pause", nullptr, {1, 0}, {-20, 20}, {120, 120}, &pauses);
        engine.Frame(0.01f);  // Start hides the ring
    }
    void Press(float x, float y) { Input::Process(InputEvent::Pointer(T::PointerDown, x, y)); }
    void Move(float x, float y) { Input::Process(InputEvent::Pointer(T::PointerMove, x, y)); }
    void Release(float x, float y) { Input::Process(InputEvent::Pointer(T::PointerUp, x, y)); }

    FloatingJoystick* stick;
    int pauses = 0;
};

TEST_F(JoystickTest, ADragInTheLowerHalfSteersFromWhereThePressBegan) {
    EXPECT_FALSE(stick->background->gameObject().activeSelf());
    Press(300, 1500);
    EXPECT_TRUE(Input::lastPressOnUi());
    EXPECT_TRUE(stick->background->gameObject().activeSelf());
    // The ring moves to the press: pointer y 1500 from the top is 1920 - 1500 = 420 from the
    // bottom.
    EXPECT_NEAR(stick->background->ScreenRect().center().x, 300, 1e-3f);
    EXPECT_NEAR(stick->background->ScreenRect().center().y, 420, 1e-3f);
    Move(360, 1500);  // half the ring's radius to the right
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), 0, 1e-4f);
    // 500 pixels over a radius of 120 would be 4.17; the value is cut to 1 and the knob stops 120
    // from the centre.
    Move(300, 1000);  // far up: full deflection
    EXPECT_NEAR(stick->Horizontal(), 0, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), 1, 1e-4f);
    EXPECT_NEAR(stick->handle->anchoredPosition().y, 120, 1e-3f);
    Release(300, 1000);
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));
    EXPECT_FALSE(stick->background->gameObject().activeSelf());
}

TEST_F(JoystickTest, TheUiTakesItsTapsAndTheUpperHalfDoesNotSteer) {
    Press(1000, 1840);  // the pause button in the joystick's area
    // Had the joystick taken this press, 100 pixels to the left would read as -0.83.
    Move(900, 1840);
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));
    Release(1000, 1840);
    EXPECT_EQ(pauses, 1);
    Press(300, 500);  // upper half: nothing there
    EXPECT_FALSE(Input::lastPressOnUi());
    Move(400, 500);
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));
    Release(400, 500);
}

TEST_F(JoystickTest, TheBotOverridesTheDragWhichOverridesKeysAndPad) {
    Input::Process(InputEvent::Axis(GamepadAxis::LeftX, -0.5f));
    EXPECT_NEAR(stick->Horizontal(), -0.5f, 1e-6f);
    Key(eng::Key::D, true);
    EXPECT_EQ(stick->Direction(), (Vec2{1, 0}));
    Press(300, 1500);
    // 60 pixels down is half the radius, so the drag reads -0.5 although D is still held and the
    // pad still points left.
    Move(300, 1560);
    EXPECT_NEAR(stick->Vertical(), -0.5f, 1e-4f);
    // This stick is 0.92 long and passes unscaled; the next one, (3, 4), is 5 long and is cut to
    // length 1.
    Input::SetBotStick(Vec2{0.2f, 0.9f});
    EXPECT_NEAR(stick->Horizontal(), 0.2f, 1e-6f);
    Input::SetBotStick(Vec2{3, 4});
    EXPECT_NEAR(stick->Direction().Length(), 1, 1e-5f);
    Input::SetBotStick(std::nullopt);
    // With bot and drag both gone the held D key decides again, ahead of the pad that still stands
    // at -0.5.
    Release(300, 1560);
    EXPECT_EQ(stick->Direction(), (Vec2{1, 0}));
}

}  // namespace
