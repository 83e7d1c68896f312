/*
 * Sets up an engine with one screen canvas in a 1080 by 1920 window, where a canvas unit is one
 * pixel, and gives tests the means to fill and touch it. PlaceButton builds on PlaceImage, which
 * builds on Place, so each widget is positioned in the same way. Tests place widgets, call Layout
 * to bring the rectangles up to date, then send taps and drags through the static Input. Screen
 * and Input are shared by the whole process, so the constructor puts both into a known state.
 */
#pragma once
// A screen canvas with helpers to place widgets, shared by the UI tests.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        eng::Screen::SetSize(1080, 1920);
        eng::Input::Reset();
        canvasObject = &engine.scene().CreateObject("MenuCanvas");
        canvas = &canvasObject->AddComponent<eng::Canvas>();
    }
    // Some tests resize the window, and the static size would otherwise carry over to whatever
    // runs next.
    ~UiTest() override { eng::Screen::SetSize(1080, 1920); }

    /// A widget with a point anchor at `anchor` (pivot there too), offset and size in canvas units.
    eng::RectTransform& Place(const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                              eng::Vec2 pos, eng::Vec2 size) {
        // A null parent places the widget directly on the canvas.
        auto& go = engine.scene().CreateObject(name, &(parent ? *parent : *canvasObject).transform());
        auto& rt = go.AddComponent<eng::RectTransform>();
        rt.SetAnchor(anchor, anchor);
        // With a point anchor the anchors span no area, so sizeDelta is the full size of the
        // widget.
        rt.sizeDelta = size;
        rt.setAnchoredPosition(pos);
        return rt;
    }
    eng::Image& PlaceImage(const std::string& name, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 pos,
                           eng::Vec2 size) {
        return Place(name, parent, anchor, pos, size).gameObject().AddComponent<eng::Image>();
    }
    eng::Button& PlaceButton(const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                             eng::Vec2 pos, eng::Vec2 size, int* clicks = nullptr) {
        auto& img = PlaceImage(name, parent, anchor, pos, size);
        auto& b = img.gameObject().AddComponent<eng::Button>();
        // The handler keeps the pointer, so the counter must live as long as the button can be
        // clicked. Without one, clicks are not counted.
        if (clicks) b.onClick.Subscribe([clicks] { ++*clicks; });
        return b;
    }
    /// Presses and releases at a window point (top-left origin), as the renderer reports a tap.
    void Tap(float x, float y) {
        eng::Input::Process(eng::InputEvent::Pointer(eng::InputEvent::Type::PointerDown, x, y));
        eng::Input::Process(eng::InputEvent::Pointer(eng::InputEvent::Type::PointerUp, x, y));
    }
    // Sends evenly spaced moves, the last exactly at `to`: from y 1200 to 900 in 5 steps they fall
    // at 1140, 1080, 1020, 960 and 900. With no steps it sends only press and release.
    void Drag(eng::Vec2 from, eng::Vec2 to, int steps = 5) {
        using T = eng::InputEvent::Type;
        eng::Input::Process(eng::InputEvent::Pointer(T::PointerDown, from.x, from.y));
        for (int i = 1; i <= steps; ++i) {
            eng::Vec2 p = from + (to - from) * (static_cast<float>(i) / steps);
            eng::Input::Process(eng::InputEvent::Pointer(T::PointerMove, p.x, p.y));
        }
        eng::Input::Process(eng::InputEvent::Pointer(T::PointerUp, to.x, to.y));
    }
    eng::UiSystem& ui() { return *eng::UiSystem::Current(); }
    void Layout() { ui().Layout(); }

    eng::Engine engine;
    // Both pointers refer to objects in the engine's scene and own nothing.
    eng::GameObject* canvasObject;
    eng::Canvas* canvas;
};

inline void ExpectRect(const eng::Rect& got, const eng::Rect& want, float tol = 0.01f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.width, want.width, tol);
    EXPECT_NEAR(got.height, want.height, tol);
}
