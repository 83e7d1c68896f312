#include "desktop/FocusNavigator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Json.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

using eng::Vec2;

namespace {

std::string Normalise(const std::string& s) {
    std::string out;
    for (char c : s)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* part : {"button", "btn"}) {
        size_t at = out.find(part);
        if (at != std::string::npos && out.size() > std::string(part).size())
            out.erase(at, std::string(part).size());
    }
    return out;
}

Vec2 Centre(const eng::Selectable& s) {
    auto* rt = s.gameObject().GetComponent<eng::RectTransform>();
    return rt ? rt->ScreenRect().center() : Vec2{};
}

// Nearly the whole screen: a backdrop or a tap-anywhere catcher.
bool CoversScreen(const eng::Rect& r) {
    return r.width >= 0.9f * static_cast<float>(eng::Screen::width()) &&
           r.height >= 0.9f * static_cast<float>(eng::Screen::height());
}
bool CoversScreen(const eng::Selectable& s) {
    auto* rt = s.gameObject().GetComponent<eng::RectTransform>();
    return rt && CoversScreen(rt->ScreenRect());
}

bool OnScreen(Vec2 p) {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(eng::Screen::width()) &&
           p.y < static_cast<float>(eng::Screen::height());
}

// The widget at p is the object itself or something inside it.
bool HitsObject(const eng::UiSystem& ui, Vec2 p, const eng::GameObject& go) {
    eng::UiHit hit = ui.HitTest(p);
    for (eng::Transform* t = hit.widget ? &hit.widget->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &go) return true;
    return false;
}

// Shrunk to almost nothing: a button scaling away (the wheel's Spin once pressed) or a popup still
// growing in.
bool Shrunk(const eng::Rect& r) {
    return r.width < 12 || r.height < 12;
}
bool Shrunk(const eng::Selectable& s) {
    auto* rt = s.gameObject().GetComponent<eng::RectTransform>();
    return rt && Shrunk(rt->ScreenRect());
}

bool Reachable(const eng::UiSystem& ui, const eng::Selectable& s) {
    if (!s.IsInteractable() || Shrunk(s)) return false;
    Vec2 c = Centre(s);
    return OnScreen(c) && HitsObject(ui, c, s.gameObject());
}

// The screen rectangle of each mask above the widgets of one walk (a scroll's window), or none for an
// object without one; every tile of a grid shares them.
using MaskRects = std::unordered_map<const eng::Transform*, std::optional<eng::Rect>>;

// A mask above the widget leaves the point out, so no hit test there can reach it: the walk of the
// whole interface a hit test makes (an inventory's 500 tiles and their parts) is spared for each tile its
// scroll holds out of sight. The rectangles are bounds, widened by a pixel: what is near their edge is
// left to the hit test.
bool MaskedOut(const eng::Selectable& s, Vec2 p, MaskRects& masks) {
    for (const eng::Transform* t = s.transform().parent(); t; t = t->parent()) {
        auto [it, fresh] = masks.try_emplace(t);
        if (fresh) {
            const auto* mask = t->gameObject().GetComponent<eng::RectMask>();
            const auto* rt = t->gameObject().GetComponent<eng::RectTransform>();
            if (mask && rt && mask->isActiveAndEnabled()) it->second = rt->ScreenRect();
        }
        const std::optional<eng::Rect>& r = it->second;
        if (r &&
            (p.x < r->x - 1 || p.y < r->y - 1 || p.x > r->x + r->width + 1 || p.y > r->y + r->height + 1))
            return true;
    }
    return false;
}

// Reachable, for a walk over many: the centre known, and the masks above asked before a hit test.
bool ReachableAt(const eng::UiSystem& ui, const eng::Selectable& s, Vec2 c, MaskRects& masks) {
    return s.IsInteractable() && OnScreen(c) && !MaskedOut(s, c, masks) && HitsObject(ui, c, s.gameObject());
}

// The scroll whose content holds a widget, or null.
eng::ScrollRect* ScrollOf(const eng::Selectable& s) {
    for (const eng::Transform* t = s.transform().parent(); t; t = t->parent()) {
        auto* sr = t->gameObject().GetComponent<eng::ScrollRect>();
        if (!sr || !sr->content) continue;
        for (const eng::Transform* u = &s.transform(); u && u != t; u = u->parent())
            if (&u->gameObject() == &sr->content->gameObject()) return sr;
    }
    return nullptr;
}

// Whether each scroll's window is uncovered, asked once a scroll in a walk over many widgets (an
// inventory of 500 items has 500 buttons in one scroll).
using WindowsSeen = std::unordered_map<const eng::ScrollRect*, bool>;

// Out of sight only because its scroll shows another part of the content: the scroll window itself is
// uncovered, so the keys can scroll to it.
bool ScrolledAway(const eng::UiSystem& ui, const eng::Selectable& s, WindowsSeen& seen) {
    if (!s.IsInteractable()) return false;
    const eng::ScrollRect* sr = ScrollOf(s);
    if (!sr) return false;
    auto [it, fresh] = seen.try_emplace(sr, false);
    if (!fresh) return it->second;
    const eng::RectTransform* view = sr->View();
    if (!view) return false;
    const Vec2 c = view->ScreenRect().center();
    return it->second = OnScreen(c) && HitsObject(ui, c, sr->gameObject());
}

// A selectable of a walk with its screen rectangle, worked out once.
struct Spot {
    eng::Selectable* s;
    eng::Rect screen;
};

std::vector<std::string> Words(const eng::Json& j, const char* key, std::vector<std::string> fallback) {
    if (!j.contains(key)) return fallback;
    std::vector<std::string> out;
    for (const auto& w : j.at(key)) out.push_back(Normalise(w.get<std::string>()));
    return out;
}

}  // namespace

FocusNavigator::FocusNavigator() {
    eng::Json j = eng::Json::object();
    const std::string path = eng::Paths::Content("render/navigation.json");
    if (std::ifstream(path)) {
        try {
            j = eng::LoadJsonFile(path);
        } catch (const eng::JsonError& e) {
            eng::Log::Warn("{}", e.what());
        }
    }
    backNames_ = Words(j, "back", {"back", "close", "no", "cancel"});
    pauseNames_ = Words(j, "pause", {"pause"});
    confirmNames_ = Words(j, "confirm", {"ok", "yes", "next", "continue"});
}

bool FocusNavigator::NameMatches(const std::string& name, const std::vector<std::string>& words) {
    std::string n = Normalise(name);
    return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return n == Normalise(w); });
}

std::vector<eng::Selectable*> FocusNavigator::Reachable(const eng::UiSystem& ui) const {
    return Gather(ui, false);
}

std::vector<eng::Selectable*> FocusNavigator::Gather(const eng::UiSystem& ui, bool scrolledAway,
                                                     bool pause) const {
    std::vector<Spot> spots;
    std::unordered_set<const eng::Selectable*> taken;
    WindowsSeen windows;
    MaskRects masks;
    for (eng::Canvas* c : ui.Canvases()) {
        if (!c) continue;
        for (auto* s : c->gameObject().GetComponentsInChildren<eng::Selectable>()) {
            if (taken.contains(s)) continue;
            auto* rt = s->gameObject().GetComponent<eng::RectTransform>();
            const eng::Rect r = rt ? rt->ScreenRect() : eng::Rect{};
            // A scroll's window asked once stands for all of its content: a tile there needs no hit test of
            // its own when the walk takes the scrolled-away ones too.
            const bool away = scrolledAway && ScrolledAway(ui, *s, windows);
            if (!away && (Shrunk(r) || !ReachableAt(ui, *s, r.center(), masks))) continue;
            // Only the few in sight can be the pause button, which is never in a scroll.
            if (!away && !pause && NameMatches(s->gameObject().name, pauseNames_)) continue;
            spots.push_back({s, r});
            taken.insert(s);
        }
    }
    // A popup's backdrop takes taps around the popup; the focus goes there only when nothing else is left
    // (a full-screen tap of the tutorial).
    if (std::any_of(spots.begin(), spots.end(), [](const Spot& p) { return !CoversScreen(p.screen); }))
        std::erase_if(spots, [](const Spot& p) { return CoversScreen(p.screen); });
    std::stable_sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) {
        Vec2 pa = a.screen.center(), pb = b.screen.center();
        if (std::fabs(pa.y - pb.y) > 8) return pa.y > pb.y;  // screen y grows upwards
        return pa.x < pb.x;
    });
    std::vector<eng::Selectable*> out;
    out.reserve(spots.size());
    for (const Spot& p : spots) out.push_back(p.s);
    return out;
}

bool FocusNavigator::JoystickInPlay(const eng::UiSystem& ui) const {
    for (eng::Canvas* c : ui.Canvases())
        for (auto* j : c->gameObject().GetComponentsInChildren<eng::FloatingJoystick>()) {
            auto* rt = j->gameObject().GetComponent<eng::RectTransform>();
            if (!rt) continue;
            Vec2 p = rt->ScreenRect().center();
            if (OnScreen(p) && HitsObject(ui, p, j->gameObject())) return true;
        }
    return false;
}

eng::Selectable* FocusNavigator::Named(const std::vector<eng::Selectable*>& all,
                                       const std::vector<std::string>& words) const {
    for (auto* s : all)
        if (NameMatches(s->gameObject().name, words)) return s;
    return nullptr;
}

eng::Selectable* FocusNavigator::Default(const std::vector<eng::Selectable*>& all) const {
    if (all.empty()) return nullptr;
    for (auto* s : all)
        if (s->firstFocus) return s;
    if (auto* s = Named(all, confirmNames_)) return s;
    return all.front();
}

void FocusNavigator::Update(const eng::UiSystem& ui) {
    eng::Selectable* f = focused_.Get();
    // On a backdrop the focus moves on as soon as the popup's own buttons show.
    if (f && ::Reachable(ui, *f)) {
        if (!CoversScreen(*f)) {
            lastCentre_ = Centre(*f);
            hasLastCentre_ = true;
            return;
        }
        const auto reach = Reachable(ui);
        if (!reach.empty() && reach.front() == f) return;
    }
    if (!shown) {
        focused_.Reset();
        hasLastCentre_ = false;
        return;
    }
    const auto reach = Reachable(ui);
    if (hasLastCentre_ && f) {
        const eng::Transform* parent = f->gameObject().transform().parent();
        for (eng::Selectable* s : reach) {
            if (s->gameObject().transform().parent() != parent) continue;
            const Vec2 c = Centre(*s);
            if (std::fabs(c.x - lastCentre_.x) < 2 && std::fabs(c.y - lastCentre_.y) < 2) {
                focused_ = s;
                return;
            }
        }
    }
    hasLastCentre_ = false;
    focused_ = Default(reach);
}

void FocusNavigator::Navigate(const eng::UiSystem& ui, Move m) {
    eng::Selectable* cur = focused_.Get();
    // The whole walk of what is reachable only when the focus is not on something that is (a backdrop
    // counts only while nothing else is left).
    if (!shown || !cur || !::Reachable(ui, *cur) || CoversScreen(*cur)) {
        const auto reach = Reachable(ui);
        if (!shown || !cur || std::find(reach.begin(), reach.end(), cur) == reach.end()) {
            shown = true;
            focused_ = Default(reach);
            return;
        }
    }
    // What a scroll holds out of sight counts too: moving there scrolls it into view.
    const auto all = Gather(ui, true);
    if (m == Move::Next || m == Move::Previous) {
        auto it = std::find(all.begin(), all.end(), cur);
        long i = it - all.begin();
        long n = static_cast<long>(all.size());
        i = (i + (m == Move::Next ? 1 : n - 1)) % n;
        FocusAndShow(ui, all[static_cast<size_t>(i)]);
        return;
    }
    Vec2 dir = m == Move::Up     ? Vec2{0, 1}
               : m == Move::Down ? Vec2{0, -1}
               : m == Move::Left ? Vec2{-1, 0}
                                 : Vec2{1, 0};
    Vec2 from = Centre(*cur);
    eng::Selectable* best = nullptr;
    float bestScore = 1e30f;
    for (auto* s : all) {
        if (s == cur) continue;
        Vec2 d = Centre(*s) - from;
        float along = Vec2::Dot(d, dir);
        if (along <= 1) continue;
        float across = std::fabs(d.x * dir.y - d.y * dir.x);
        if (across > along * 2.5f) continue;  // too far to the side to count as that direction
        float score = along + across * 2;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    if (best) FocusAndShow(ui, best);
}

void FocusNavigator::FocusAndShow(const eng::UiSystem& ui, eng::Selectable* s) {
    focused_ = s;
    if (::Reachable(ui, *s)) return;
    if (eng::ScrollRect* sr = ScrollOf(*s))
        if (auto* rt = s->gameObject().GetComponent<eng::RectTransform>()) sr->ScrollIntoView(*rt);
}

bool FocusNavigator::Press(eng::Selectable* s) {
    auto* b = dynamic_cast<eng::Button*>(s);
    if (!b || !b->Click()) return false;
    ++presses;
    return true;
}

bool FocusNavigator::Confirm(const eng::UiSystem& ui) {
    eng::Selectable* cur = focused_.Get();
    if (!shown || !cur || !::Reachable(ui, *cur)) {
        // Enter after the mouse acts on the screen's own answer (its first focus or its confirm button);
        // a screen without one only shows the focus, so no button is pressed that the player did not see.
        shown = true;
        const auto reach = Reachable(ui);
        focused_ = Default(reach);
        eng::Selectable* f = focused_.Get();
        return f && (f->firstFocus || f == Named(reach, confirmNames_)) && Press(f);
    }
    return Press(cur);
}

bool FocusNavigator::Back(const eng::UiSystem& ui) {
    if (JoystickInPlay(ui)) return Pause(ui);
    auto all = Reachable(ui);
    if (auto* s = Named(all, backNames_)) return Press(s);
    return ui.onBack && ui.onBack();
}

bool FocusNavigator::Page(const eng::UiSystem& ui, int direction) {
    if (!ui.onPage || !ui.onPage(direction)) return false;
    if (shown && ui.pageFocus)
        if (eng::Selectable* s = ui.pageFocus()) focused_ = s;
    return true;
}

void FocusNavigator::Handle(const eng::UiSystem& ui, const eng::InputEvent& ev, bool shift) {
    using T = eng::InputEvent::Type;
    using eng::Key;
    const bool battle = JoystickInPlay(ui);
    if (ev.type == T::KeyDown) {
        switch (ev.key) {
            case Key::Up:
                if (!battle) Navigate(ui, Move::Up);
                break;
            case Key::Down:
                if (!battle) Navigate(ui, Move::Down);
                break;
            case Key::Left:
                if (!battle && !Adjust(ui, -1)) Navigate(ui, Move::Left);
                break;
            case Key::Right:
                if (!battle && !Adjust(ui, 1)) Navigate(ui, Move::Right);
                break;
            case Key::Tab:
                Navigate(ui, shift ? Move::Previous : Move::Next);
                break;
            default:
                break;
        }
        if (ev.repeat) return;
    }
    if (ev.type == T::KeyDown || ev.type == T::GamepadButtonDown) {
        if (eng::Input::Binds("confirm", ev))
            Confirm(ui);
        else if (eng::Input::Binds("back", ev))
            Back(ui);
        else if (eng::Input::Binds("pause", ev))
            Pause(ui);
        else if (eng::Input::Binds("pageLeft", ev))
            Page(ui, -1);
        else if (eng::Input::Binds("pageRight", ev))
            Page(ui, 1);
    }
    if (ev.type == T::GamepadButtonDown) {
        switch (ev.button) {
            case eng::GamepadButton::DpadUp:
                Navigate(ui, Move::Up);
                break;
            case eng::GamepadButton::DpadDown:
                Navigate(ui, Move::Down);
                break;
            case eng::GamepadButton::DpadLeft:
                if (!Adjust(ui, -1)) Navigate(ui, Move::Left);
                break;
            case eng::GamepadButton::DpadRight:
                if (!Adjust(ui, 1)) Navigate(ui, Move::Right);
                break;
            default:
                break;
        }
    }
}

bool FocusNavigator::CanGoBack(const eng::UiSystem& ui) const {
    if (ui.onBack || JoystickInPlay(ui)) return true;
    // Asked every frame the hints show: only the back buttons are tested for reach, not every tile.
    for (eng::Canvas* c : ui.Canvases()) {
        if (!c) continue;
        for (auto* s : c->gameObject().GetComponentsInChildren<eng::Selectable>()) {
            if (!NameMatches(s->gameObject().name, backNames_) || !::Reachable(ui, *s)) continue;
            if (!CoversScreen(*s)) return true;
            const auto reach = Reachable(ui);  // a backdrop counts only while nothing else is left
            if (std::find(reach.begin(), reach.end(), s) != reach.end()) return true;
        }
    }
    return false;
}

bool FocusNavigator::Pause(const eng::UiSystem& ui) {
    if (auto* s = Named(Pressable(ui), pauseNames_)) return Press(s);
    return false;
}

bool FocusNavigator::Adjust(const eng::UiSystem& ui, float direction) {
    auto* s = dynamic_cast<eng::Slider*>(focused_.Get());
    if (!s || !shown || !::Reachable(ui, *s)) return false;
    float step = s->wholeNumbers ? 1.f : (s->maxValue - s->minValue) / 10.f;
    s->SetValue(s->value() + step * direction);
    return true;
}
