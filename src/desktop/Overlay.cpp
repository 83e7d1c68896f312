/*
 * Draws what lies over the game's picture: the focus ring with its badge, the hint bar, the shade
 * of a paused window and the drop-down console. The first three keep nothing between frames; they
 * work from their arguments and the engine's bindings and settings. The console keeps its log,
 * history and scroll position: SDL key events go to Key, typed characters to Text, and Draw shows
 * the result. These three do nothing while it is closed, but Submit runs a command either way.
 */
#include "desktop/Overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/console/Console.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/KeyNames.h"
#include "engine/settings/GameSettings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "render/UiPainter.h"

using eng::Vec2;

namespace {

// Never narrower than high, so a single letter gets a square cap. At size 40 the text is 20 px
// with 10 px to spare on each side; a label without an image counts as width 0.
float BadgeWidth(TextCache& t, const std::string& label, float size) {
    const int px = std::max(10, static_cast<int>(size * 0.5f));
    const TextImage* img = t.Get(label, px, true, 0, TextCache::Align::Left);
    return std::max(size, (img ? static_cast<float>(img->width) : 0) + size * 0.5f);
}

// A key cap or a pad button with its label, centred at c.
void Badge(Painter& p, TextCache& t, const std::string& label, Vec2 c, float size, InputDevice device) {
    int px = std::max(10, static_cast<int>(size * 0.5f));
    float w = BadgeWidth(t, label, size);
    if (device == InputDevice::Gamepad) {
        SDL_Color col = label == "B"   ? Rgba(214, 66, 56)
                        : label == "A" ? Rgba(64, 170, 76)
                                       : Rgba(70, 80, 100);
        // The circle's diameter is the badge's width, so a long label makes a pad button taller
        // than `size` as well.
        p.Circle(c, w / 2 + 2, Rgba(0, 0, 0, 120));
        p.Circle(c, w / 2, col);
    } else {
        p.RoundRect(c.x - w / 2, c.y - size / 2 + 2, w, size, size * 0.2f, Rgba(0, 0, 0, 140));
        p.RoundRect(c.x - w / 2, c.y - size / 2, w, size, size * 0.2f, Rgba(236, 238, 242));
    }
    DrawLabel(p, t, label, c, px, device == InputDevice::Gamepad ? Rgba(255, 255, 255) : Rgba(30, 34, 44),
              true, {0.5f, 0.5f});
}

}  // namespace

// Draws nothing for a selectable without a RectTransform or one wholly outside the window.
void DrawFocus(Painter& p, TextCache& t, const eng::Selectable& s, int windowWidth, int windowHeight,
               InputDevice device, float time) {
    auto* rt = s.gameObject().GetComponent<eng::RectTransform>();
    if (!rt) return;
    const float ww = static_cast<float>(windowWidth), wh = static_cast<float>(windowHeight);
    SDL_FRect r = UiPainter::WindowRect(*rt, windowHeight);
    // The sine is moved into 0..1, so the ring's distance swings between 4 and 7 px, about once
    // every 1.26 seconds.
    float pulse = 0.5f + 0.5f * std::sin(time * 5);
    float pad = 4 + 3 * pulse;
    // The ring stays inside the window: the part of the button that shows.
    const float left = std::max(r.x - pad - 2, 0.f), top = std::max(r.y - pad - 2, 0.f);
    const float right = std::min(r.x + r.w + pad + 2, ww), bottom = std::min(r.y + r.h + pad + 2, wh);
    if (right <= left || bottom <= top) return;
    // The inset of 2 px puts the bright ring inside the wider dark outline, which is drawn first
    // so that it shows as an edge.
    const SDL_FRect ring{left + 2, top + 2, right - left - 4, bottom - top - 4};
    float radius = std::min(ring.w, ring.h) * 0.25f;
    p.RoundRectOutline(left, top, right - left, bottom - top, radius + 2, 6, Rgba(0, 0, 0, 90));
    p.RoundRectOutline(ring.x, ring.y, ring.w, ring.h, radius, 4, Rgba(255, 214, 64, 235));
    // A button 60 high gets a badge of about 25; below about 52 it stays at 22, above about 95 at
    // 40.
    const float size = std::clamp(r.h * 0.42f, 22.f, 40.f);
    const std::string label = device == InputDevice::Gamepad ? "A" : "Enter";
    const float half = BadgeWidth(t, label, size) / 2 + 2;
    // The badge sits on the ring's lower right corner, pulled in so that it is not cut off. The
    // inner max keeps the upper limit from falling below the lower one in a tiny window, where
    // std::clamp would be undefined.
    const Vec2 corner{std::clamp(ring.x + ring.w, half, std::max(half, ww - half)),
                      std::clamp(ring.y + ring.h, size / 2 + 2, std::max(size / 2 + 2, wh - size / 2 - 4))};
    Badge(p, t, label, corner, size, device);
}

namespace {

// A binding with nothing for this kind of device is passed over for a later one of the same
// action. With none at all the label is empty, and DrawHints leaves it out.
std::string FirstKey(const char* action, bool pad) {
    for (const auto& b : eng::Input::bindings()) {
        if (b.action != action) continue;
        if (pad && !b.buttons.empty()) return eng::ButtonLabel(b.buttons.front());
        if (!pad && !b.keys.empty()) return eng::KeyLabel(b.keys.front());
    }
    return {};
}

}  // namespace

// A window 960 high gets about 38; the limits take over below 650 and above 1200.
float HintBarHeight(int h) {
    return std::clamp(static_cast<float>(h) * 0.04f, 26.f, 48.f);
}

// Finds a place for the hint bar that covers none of the given rectangles. If every candidate is
// taken it falls back to the bottom edge and lies over what is there.
float HintBarTop(const std::vector<SDL_FRect>& clear, int h) {
    const float bar = HintBarHeight(h), fh = static_cast<float>(h);
    auto crossing = [&](float y) {
        // The comparisons are strict, so a rectangle that only touches the band does not cross it
        // and the band can rest right against one. Rectangles without height are ignored.
        return std::find_if(clear.begin(), clear.end(),
                            [&](const SDL_FRect& r) { return r.h > 0 && r.y < y + bar && r.y + r.h > y; });
    };
    auto free = [&](float y) { return y >= 0 && y + bar <= fh && crossing(y) == clear.end(); };
    // Past a stack of rectangles along an edge: each one the band crosses moves it on, until none does.
    auto pastEdge = [&](float y, bool up) {
        // The count limits the walk, so it ends even if rectangles keep pushing the band on. The
        // result may lie outside the window; free() checks it afterwards.
        for (size_t i = 0; i <= clear.size(); ++i) {
            auto r = crossing(y);
            if (r == clear.end()) return y;
            y = up ? r->y - bar : r->y + r->h;
        }
        return y;
    };
    // Above the bottom menu it rises to the row over the free band, away from the captions of what lies
    // under it.
    auto underRowAbove = [&](float y) {
        float row = 0;
        for (const SDL_FRect& r : clear)
            if (r.h > 0 && r.y + r.h <= y) row = std::max(row, r.y + r.h);
        return row;
    };
    // Bottom edge, top edge, over the bottom stack, under the top stack: the first free one wins.
    // With h = 1000 the bar is 40; if the top is taken and a menu fills 900 to 1000, the band
    // moves to 860, then rises to 700 if the row above ends there.
    for (float y : {fh - bar, 0.f, underRowAbove(pastEdge(fh - bar, true)), pastEdge(0, false)})
        if (free(y)) return y;
    return fh - bar;
}

// Without `top` the bar lies on the bottom edge. In battle `back` and `pages` change nothing.
void DrawHints(Painter& p, TextCache& t, int w, int h, InputDevice device, bool battle, bool back, bool pages,
               std::optional<float> top) {
    bool pad = device == InputDevice::Gamepad;
    struct Hint {
        std::vector<std::string> keys;
        std::string what;
    };
    std::vector<Hint> hints;
    if (battle) {
        // Every way to steer, whatever the device: the player may not know the others.
        std::vector<std::string> move = eng::GameSettings::Current().SteeringSets();
        // These two are no key names; the layout below recognises them by their text to pick the
        // badge's shape, whatever the device.
        move.push_back("Drag");
        move.push_back("Stick");
        hints = {{move, "Move"}, {{pad ? FirstKey("pause", true) : FirstKey("back", false)}, "Pause"}};
    } else {
        hints = {{{pad ? "D-pad" : "Arrows"}, "Choose"},
                 {{pad ? FirstKey("confirm", true) : FirstKey("confirm", false)}, "Select"}};
        if (back) hints.push_back({{pad ? FirstKey("back", true) : FirstKey("back", false)}, "Back"});
    }
    if (pages && !battle)
        hints.push_back({{pad ? FirstKey("pageLeft", true) : FirstKey("pageLeft", false),
                          pad ? FirstKey("pageRight", true) : FirstKey("pageRight", false)},
                         "Pages"});
    // Laid out once to measure, then drawn; a narrow window gets a smaller bar rather than a cut-off one.
    auto layOut = [&](float bar, bool draw) {
        // Without a given top, a smaller bar starts lower, so its lower edge stays on the
        // window's.
        const float y = top ? *top : static_cast<float>(h) - bar;
        float x = bar * 0.4f;
        const int px = static_cast<int>(bar * 0.42f);
        for (const auto& hnt : hints) {
            for (const auto& key : hnt.keys) {
                if (key.empty()) continue;
                const TextImage* k = t.Get(key, px, true, 0, TextCache::Align::Left);
                float kw = std::max(bar * 0.7f, (k ? static_cast<float>(k->width) : 0) + bar * 0.35f);
                if (draw)
                    Badge(p, t, key, {x + kw / 2, y + bar / 2}, bar * 0.7f,
                          key == "Stick"  ? InputDevice::Gamepad
                          : key == "Drag" ? InputDevice::Keyboard
                                          : device);
                x += kw + bar * 0.2f;
            }
            if (draw) DrawLabel(p, t, hnt.what, {x, y + bar / 2}, px, Rgba(225, 230, 240), false, {0, 0.5f});
            const TextImage* lbl = t.Get(hnt.what, px, false, 0, TextCache::Align::Left);
            x += (lbl ? static_cast<float>(lbl->width) : 0) + bar * 0.7f;
        }
        // The last hint added a gap of 0.7 bar; taking 0.3 off leaves 0.4, the same margin as on
        // the left.
        return x - bar * 0.3f;
    };
    float bar = HintBarHeight(h);
    const float width = layOut(bar, false);
    // A bar of 48 that needs 1200 px in a window 900 wide becomes 36. It goes no lower than 16.
    if (width > static_cast<float>(w)) bar = std::max(16.f, bar * static_cast<float>(w) / width);
    p.Rect(0, top ? *top : static_cast<float>(h) - bar, static_cast<float>(w), bar, Rgba(8, 10, 16, 170));
    layOut(bar, true);
}

void DrawPausedShade(Painter& p, TextCache& t, int w, int h) {
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    p.Rect(0, 0, fw, fh, Rgba(0, 0, 0, 150));
    // Sized by the width: 540 gives 43 px for the title and 21 for the line below.
    int px = std::max(16, static_cast<int>(fw * 0.08f));
    DrawLabel(p, t, "Paused", {fw / 2, fh / 2}, px, Rgba(255, 255, 255), true, {0.5f, 1.f});
    DrawLabel(p, t, "Back in the window to go on", {fw / 2, fh / 2 + static_cast<float>(px) * 0.3f}, px / 2,
              Rgba(200, 205, 215), false, {0.5f, 0.f});
}

// SDL sends typed text only while text input is on, so Open and Close switch it together with the
// flag. The greeting goes in only while the log is empty, so reopening keeps the earlier output.
void ConsoleOverlay::Open() {
    open_ = true;
    if (lines_.empty())
        lines_.push_back("Type help for the commands and the classes, help CLASS for one class; Esc closes.");
    SDL_StartTextInput();
}

void ConsoleOverlay::Close() {
    open_ = false;
    SDL_StopTextInput();
}

// Echoes the line, runs it and returns its output, empty if the console gave none. An empty line
// is echoed and run too, but stays out of the history.
std::string ConsoleOverlay::Submit(const std::string& line) {
    lines_.push_back("> " + line);
    std::string out = console_.Execute(line).value_or("");
    if (!out.empty()) lines_.push_back(out);
    while (lines_.size() > 200) lines_.pop_front();
    if (!line.empty()) history_.push_back(line);
    // One past the last entry means the new line being typed, so the first Up brings back the
    // latest command.
    historyAt_ = history_.size();
    scroll_ = 0;
    return out;
}

// Returns whether the console took the event. While open it takes all of them, key-ups and keys it
// has no use for included, so the caller can keep them from the game.
bool ConsoleOverlay::Key(const SDL_KeyboardEvent& e) {
    if (!open_) return false;
    if (e.type != SDL_KEYDOWN) return true;
    switch (e.keysym.scancode) {
        case SDL_SCANCODE_GRAVE:
        case SDL_SCANCODE_ESCAPE:
            Close();
            return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            Submit(input_);
            input_.clear();
            return true;
        case SDL_SCANCODE_BACKSPACE:
            // Drop one whole UTF-8 character.
            while (!input_.empty()) {
                unsigned char c = static_cast<unsigned char>(input_.back());
                input_.pop_back();
                // Continuation bytes have the top bits 10, so bytes go until one without them has
                // gone: for "é" (C3 A9) first A9, then C3.
                if ((c & 0xC0) != 0x80) break;
            }
            return true;
        case SDL_SCANCODE_UP:
            if (historyAt_ > 0) input_ = history_[--historyAt_];
            return true;
        case SDL_SCANCODE_PAGEUP:
            Scroll(5);
            return true;
        case SDL_SCANCODE_PAGEDOWN:
            Scroll(-5);
            return true;
        case SDL_SCANCODE_DOWN:
            // With three entries and the second showing, Down shows the third; Down again moves
            // past the end and clears the input.
            if (historyAt_ + 1 < history_.size())
                input_ = history_[++historyAt_];
            else {
                historyAt_ = history_.size();
                input_.clear();
            }
            return true;
        default:
            return true;
    }
}

void ConsoleOverlay::Text(const char* utf8) {
    if (!open_) return;
    // A backquote is a single ASCII byte and never part of a longer UTF-8 character, so comparing
    // byte by byte is enough.
    for (const char* c = utf8; *c; ++c)
        if (*c != '`') input_ += *c;  // the key that closes the console is not part of a command
}

void ConsoleOverlay::Draw(Painter& p, TextCache& t, int w, int h) {
    if (!open_) return;
    float fw = static_cast<float>(w);
    float height = static_cast<float>(h) * 0.45f;
    p.Rect(0, 0, fw, height, Rgba(6, 8, 12, 225));
    p.Rect(0, height, fw, 2, Rgba(255, 214, 64, 200));
    int px = std::clamp(w / 36, 11, 22);
    const int wrap = w - 16;
    static const Vec2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Long lines wrap at the window's edge, the input line too; older lines go up and off the top.
    auto blit = [&](const TextImage* img, float y, SDL_Color c) {
        float x = 8, ih = static_cast<float>(img->height), iw = static_cast<float>(img->width);
        const Vec2 corners[4] = {{x, y}, {x + iw, y}, {x + iw, y + ih}, {x, y + ih}};
        p.Image(img->texture, corners, kUv, c);
    };
    // Everything is placed from the bottom up: y is the top of what was drawn last, and each image
    // moves it up by its own wrapped height before it is drawn.
    float y = height - 6;
    if (const TextImage* in = t.Get("> " + input_ + "_", px, true, wrap, TextCache::Align::Left)) {
        y -= static_cast<float>(in->height);
        blit(in, y, Rgba(255, 230, 120));
    }
    y -= 4;
    if (scroll_ > 0) {
        const std::string more = "\u2193 " + std::to_string(scroll_) + " newer (PageDown)";
        if (const TextImage* m = t.Get(more, px, false, wrap, TextCache::Align::Left)) {
            y -= static_cast<float>(m->height) + 2;
            blit(m, y, Rgba(150, 156, 170));
        }
    }
    size_t skipped = 0;
    for (auto it = lines_.rbegin(); it != lines_.rend() && y > 0; ++it) {
        // scroll_ counts log entries, not wrapped lines: with 5, the five newest are passed over.
        if (skipped++ < scroll_) continue;
        const TextImage* img = t.Get(*it, px, false, wrap, TextCache::Align::Left);
        if (!img) continue;
        y -= static_cast<float>(img->height) + 2;
        // rfind from position 0 matches only at the very start, so "error: " further into a line
        // does not turn it red.
        bool err = it->rfind("error: ", 0) == 0;
        blit(img, y, err ? Rgba(255, 120, 110) : Rgba(210, 216, 228));
    }
}

// Positive goes to older entries. The sum is signed because scroll_ is not: from 3, a step of -5
// gives -2 and is clamped to 0 instead of wrapping. The upper limit keeps the oldest entry in
// view, and is 0 for an empty log.
void ConsoleOverlay::Scroll(int entries) {
    const long top = static_cast<long>(lines_.size()) - 1;
    scroll_ = static_cast<size_t>(std::clamp(static_cast<long>(scroll_) + entries, 0L, std::max(0L, top)));
}
