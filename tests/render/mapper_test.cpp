/*
 * Hand-built SDL events go through an InputMapper, and the engine events that come back are
 * checked. The mapper remembers fingers and held keys between Translate calls, so the order of
 * calls within a test matters, and each test that translates events starts with a fresh mapper.
 * The lookups between keys, names and scancodes are checked without one.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "render/InputMapper.h"

using eng::InputEvent;
using eng::Key;
using T = eng::InputEvent::Type;

namespace {

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    // Zeroed first, so the fields not set below hold no stray values.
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
    // SDL gives finger positions as fractions of the window: 0.5 * 540 = 270 and 0.25 * 960 = 240,
    // with y still counted from the top.
    EXPECT_FLOAT_EQ(a[0].x, 270);
    EXPECT_FLOAT_EQ(a[0].y, 240);
    auto b = m.Translate(Finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f));
    EXPECT_EQ(b[0].pointerId, 2);
    m.Translate(Finger(SDL_FINGERUP, 987654321, 0.5f, 0.25f));
    EXPECT_EQ(m.Translate(Finger(SDL_FINGERDOWN, 7, 0, 0))[0].pointerId, 1);  // a freed id comes back
    // SDL also reports a touch as a mouse event marked SDL_TOUCH_MOUSEID; passing it on would
    // press twice for one finger.
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONDOWN;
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
    // W already holds Up, so a second key for the same direction adds no event.
    EXPECT_TRUE(m.Translate(KeyEv(SDL_KEYDOWN, SDL_SCANCODE_UP)).empty());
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
    EXPECT_FALSE(KeyFromName("Hyperspace"));
    EXPECT_EQ(ButtonFromName(ButtonName(eng::GamepadButton::Start)), eng::GamepadButton::Start);
    EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_A), Key::A);
    // A scancode with no engine key maps to Unknown.
    EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_CAPSLOCK), Key::Unknown);
}

TEST(Mapper, FocusChangesOfTheWindowBecomeEngineEvents) {
    InputMapper m;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // The type only says that it is a window event; this field says which.
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    auto out = m.Translate(e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, T::FocusLost);
}
