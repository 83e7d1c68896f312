/*
 * Feeds SDL events to an InputMapper and compares the engine events it returns. The mapper keeps
 * state between calls, such as fingers down, keys held, open pads and the last device used, so the
 * order of Translate calls within a test matters even where the result is thrown away. Most events
 * are built by hand, but the gamepad test takes them from SDL's own queue. Key and button names
 * are checked as plain lookups without a mapper.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "desktop/InputMapper.h"
#include "engine/input/KeyNames.h"

using eng::ButtonFromName;
using eng::ButtonName;
using eng::InputEvent;
using eng::Key;
using eng::KeyFromName;
using eng::KeyName;
using T = eng::InputEvent::Type;

namespace {

// SDL gives finger positions as fractions of the window from 0 to 1, not in pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event KeyEv(Uint32 type, SDL_Scancode sc, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

}  // namespace

TEST(Mapper, FingersGetSmallIdsAndTheMouseCopiesOfTouchesAreDropped) {
    InputMapper m;
    m.SetDrawableSize(540, 960);
    auto a = m.Translate(Finger(SDL_FINGERDOWN, 987654321, 0.5f, 0.25f));
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].type, T::PointerDown);
    EXPECT_EQ(a[0].pointerId, 1);
    // The fractions are scaled by the drawable size: 0.5 * 540 = 270 and 0.25 * 960 = 240.
    EXPECT_FLOAT_EQ(a[0].x, 270);
    EXPECT_FLOAT_EQ(a[0].y, 240);
    auto b = m.Translate(Finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f));
    EXPECT_EQ(b[0].pointerId, 2);
    m.Translate(Finger(SDL_FINGERUP, 987654321, 0.5f, 0.25f));
    EXPECT_EQ(m.Translate(Finger(SDL_FINGERDOWN, 7, 0, 0))[0].pointerId, 1);  // a freed id comes back
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONDOWN;
    // SDL can send a mouse event for a touch as well, marked with this id; passing it on would
    // make one tap count twice.
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.button = SDL_BUTTON_LEFT;
    EXPECT_TRUE(m.Translate(copy).empty());
}

TEST(Mapper, TwoKeysSteeringTheSameWayHoldItUntilBothAreUp) {
    InputMapper m;
    m.SetMoveKeys({{Key::W, Key::Up}, {Key::Up, Key::Up}});
    auto down = m.Translate(KeyEv(SDL_KEYDOWN, SDL_SCANCODE_W));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].key, Key::Up);
    EXPECT_TRUE(m.Translate(KeyEv(SDL_KEYDOWN, SDL_SCANCODE_UP)).empty());
    // A key repeat must not count as a further press, or the two releases below would not end the
    // hold.
    EXPECT_TRUE(m.Translate(KeyEv(SDL_KEYDOWN, SDL_SCANCODE_W, true)).empty());
    EXPECT_TRUE(m.Translate(KeyEv(SDL_KEYUP, SDL_SCANCODE_W)).empty());  // the arrow still holds it
    auto up = m.Translate(KeyEv(SDL_KEYUP, SDL_SCANCODE_UP));
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].type, T::KeyUp);
    EXPECT_EQ(m.lastDevice(), InputDevice::Keyboard);
}

TEST(Mapper, KeysAreNamedBothWays) {
    for (Key k : {Key::W, Key::Escape, Key::Backquote, Key::F11, Key::Num7, Key::KeypadEnter})
        EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
    EXPECT_EQ(KeyFromName("escape"), Key::Escape);
    // An unknown name gives an empty result, while a scancode without an engine key gives
    // Key::Unknown.
    EXPECT_FALSE(KeyFromName("Hyperspace"));
    EXPECT_EQ(ButtonFromName(ButtonName(eng::GamepadButton::Start)), eng::GamepadButton::Start);
    EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_A), Key::A);
    EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_CAPSLOCK), Key::Unknown);
}

TEST(Mapper, FocusChangesOfTheWindowBecomeEngineEvents) {
    InputMapper m;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    auto out = m.Translate(e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, T::FocusLost);
}

// A pad plugged in while the game runs is opened, its buttons and stick arrive as engine events, and
// unplugging the last one tells the engine it is gone (SDL's virtual joystick stands in for the hardware).
TEST(Mapper, AGamepadCanComeAndGo) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    InputMapper m;
    std::vector<InputEvent> seen;
    auto pump = [&] {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            for (const auto& ev : m.Translate(e)) seen.push_back(ev);
    };
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The mapper has to see the device event first: SDL_JoystickFromInstanceID finds only
    // joysticks that are open, and translating that event opens this one.
    pump();
    ASSERT_EQ(m.controllers(), 1);
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    // 32767 is the top of SDL's axis range and should arrive close to 1, hence the 0.99 bound
    // below. The button and axis settings become events only with the update in the next pump.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pump();
    // The list is not cleared between pumps, so this searches everything since the first one.
    auto has = [&](auto pred) { return std::any_of(seen.begin(), seen.end(), pred); };
    EXPECT_TRUE(has([](const InputEvent& e) {
        return e.type == T::GamepadButtonDown && e.button == eng::GamepadButton::A;
    }));
    EXPECT_TRUE(has([](const InputEvent& e) {
        return e.type == T::GamepadAxisMotion && e.axis == eng::GamepadAxis::LeftX && e.value > 0.99f;
    }));
    EXPECT_EQ(m.lastDevice(), InputDevice::Gamepad);
    SDL_JoystickDetachVirtual(index);
    pump();
    EXPECT_EQ(m.controllers(), 0);
    EXPECT_TRUE(has([](const InputEvent& e) { return e.type == T::GamepadRemoved; }));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST(Mapper, AWheelNotchIsAWheelEventWithItsDirection) {
    InputMapper m;
    m.SetDrawableSize(540, 960);
    // A key press first makes the keyboard the last device, so the switch to Pointer below must
    // come from the wheel.
    m.Translate(KeyEv(SDL_KEYDOWN, SDL_SCANCODE_W));
    ASSERT_EQ(m.lastDevice(), InputDevice::Keyboard);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -2;
    auto a = m.Translate(e);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].type, T::Wheel);
    EXPECT_EQ(m.lastDevice(), InputDevice::Pointer) << "the keys' focus mark stays while the wheel scrolls";
    EXPECT_FLOAT_EQ(a[0].value, -2);
    // Flipped means SDL reports the values with the opposite sign, so the mapper turns -2 into 2.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EXPECT_FLOAT_EQ(m.Translate(e)[0].value, 2) << "a flipped wheel still scrolls the way it looks";
    e.wheel.y = 0;
    e.wheel.x = 3;
    EXPECT_TRUE(m.Translate(e).empty()) << "sideways only: nothing to scroll";
}
