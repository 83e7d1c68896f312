/*
 * Builds a complete demo screen in code and gives tests the means to look at the result. Build
 * registers a scene whose loader creates the widgets, loads it and runs one frame; Find then
 * reaches a widget by its path. The small helpers create and style one widget each and return
 * references, so the loader can chain further settings. PixelAt stands apart and reads back one
 * pixel of a rendered surface.
 */
#pragma once
// A small screen built in code: a backdrop, a panel with a title, a button with its caption, a radial
// timer, a progress bar and a row of currency icons, each at a place the tests can compute.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

struct UiFixture {
    std::unique_ptr<eng::Engine> engine = std::make_unique<eng::Engine>();
    // Belongs to the scene and stays null until the loader has run inside Build.
    eng::GameObject* canvas = nullptr;

    // Reuses a RectTransform the object already has, so it can also be called again to move or
    // resize a widget.
    static eng::RectTransform& Place(eng::GameObject& go, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size) {
        auto* rt = go.GetComponent<eng::RectTransform>();
        if (!rt) rt = &go.AddComponent<eng::RectTransform>();
        rt->SetAnchor(anchor, {0.5f, 0.5f});
        rt->sizeDelta = size;
        rt->setAnchoredPosition(pos);
        return *rt;
    }
    // Creates the object in the engine's current scene. The names given along the parent chain
    // form the path that Find takes.
    eng::GameObject& Widget(const std::string& name, eng::GameObject& parent) {
        return engine->scene().CreateObject(name, &parent.transform());
    }
    eng::Image& AddImage(eng::GameObject& go, const std::string& sprite, eng::Color c) {
        auto& img = go.AddComponent<eng::Image>();
        img.sprite = sprite;
        img.color = c;
        return img;
    }
    eng::Text& AddText(eng::GameObject& go, const std::string& s, float size, eng::Color c) {
        auto& t = go.AddComponent<eng::Text>(s);
        t.fontSize = size;
        t.color = c;
        return t;
    }

    /// Builds the screen for a window of w x h pixels.
    void Build(int w = 540, int h = 960) {
        eng::Screen::SetSize(w, h);
        // The loader captures this, so the fixture must stay at the same address and outlive any
        // loading of the scene. Widget goes through engine->scene() rather than s, which relies on
        // the scene being built already being the current one.
        engine->RegisterScene("Demo", [this](eng::Scene& s) {
            // Set before any widget is made, because the calls below dereference it as their
            // parent.
            canvas = &s.CreateObject("MenuCanvas");
            canvas->AddComponent<eng::Canvas>();
            auto& back = Widget("Backdrop", *canvas);
            back.AddComponent<eng::RectTransform>().Stretch();
            AddImage(back, "", {0, 0, 0, 0.35f});
            auto& panel = Widget("Panel", *canvas);
            Place(panel, {0.5f, 0.5f}, {0, 100}, {900, 1100});
            AddImage(panel, "ui/panel", eng::Color::FromHex("#2b3450"));
            auto& title = Widget("Title", panel);
            Place(title, {0.5f, 1}, {0, -110}, {820, 120});
            AddText(title, "Level complete!", 80, eng::Color::White()).bold = true;
            auto& next = Widget("NextButton", panel);
            Place(next, {0.5f, 0}, {0, 160}, {560, 170});
            AddImage(next, "ui/button", eng::Color::FromHex("#3fae4a"));
            next.AddComponent<eng::Button>();
            auto& caption = Widget("Text", next);
            caption.AddComponent<eng::RectTransform>().Stretch();
            AddText(caption, "Next", 64, eng::Color::White()).bold = true;
            auto& timer = Widget("Timer", panel);
            Place(timer, {0.5f, 0.5f}, {0, 120}, {300, 300});
            auto& sweep = AddImage(timer, "ui/circle", eng::Color::FromHex("#f2c14e"));
            sweep.type = eng::Image::Type::Filled;
            // Three quarters of the circle, so a test can tell the filled part from the open
            // quarter.
            sweep.fillAmount = 0.75f;
            auto& bar = Widget("Bar", panel);
            Place(bar, {0.5f, 0.5f}, {0, -140}, {700, 56});
            AddImage(bar, "ui/pill", eng::Color::FromHex("#161b2a"));
            auto& fill = Widget("Fill", bar);
            auto& frt = fill.AddComponent<eng::RectTransform>();
            frt.Stretch();
            AddImage(fill, "ui/pill", eng::Color::FromHex("#e5443b"));
            auto& slider = bar.AddComponent<eng::Slider>();
            // The slider gets its rect before its value, so the fill is already connected when 0.4
            // is set. On a bar 700 units wide that share is 280 units.
            slider.fillRect = &frt;
            slider.SetValue(0.4f);
            const char* icons[] = {"gold", "crystal", "healkit"};
            for (int i = 0; i < 3; ++i) {
                auto& icon = Widget(std::string("Icon_") + icons[i], *canvas);
                // The icons sit at x = 120, 290 and 460; at 130 units wide they leave gaps of 40.
                Place(icon, {0, 1}, {120 + 170.f * i, -110}, {130, 130});
                AddImage(icon, icons[i], eng::Color::White()).preserveAspect = true;
            }
        });
        engine->LoadSceneNow("Demo");
        // One frame runs before returning, so tests start from a screen that has been updated
        // once.
        engine->Frame(1.0 / 60);
    }

    // Call it after Build and with the path of an existing widget, since the result is
    // dereferenced at once.
    eng::GameObject& Find(const std::string& path) { return *eng::UiSystem::Current()->FindWidget(path); }
};

/// The colour of a pixel of an ARGB surface.
inline SDL_Color PixelAt(SDL_Surface* s, int x, int y) {
    // The pitch is in bytes and may include padding, so a quarter of it is the row length in
    // 4-byte pixels. The surface must have 32 bits per pixel, and x and y must lie inside it.
    Uint32 v = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    SDL_Color c;
    SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}
