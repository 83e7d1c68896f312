/*
 * Runs a scene's UI: it keeps the registered canvases, lays them out, finds the widget under a
 * point and turns raw pointer input into press, drag and tap events. Canvases() is the common
 * source of drawing order, which hit tests walk backwards so that the topmost canvas answers
 * first. A press fixes its targets in PointerDown, and PointerMove and PointerUp look them up by
 * pointer id until the release or CancelPointers removes the entry. Name lookup searches the scene
 * itself instead, so it also reaches canvases that are hidden.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLookup.h"

namespace eng {

namespace {

// What one object means to a hit test, from a single pass over its components.
struct HitTraits {
    RectTransform* rt = nullptr;
    bool target = false;  // a raycast-target graphic or an enabled pointer handler
    bool blocks = true;   // no CanvasGroup turns raycasts off
    bool mask = false;
};

HitTraits TraitsOf(const GameObject& go) {
    HitTraits h;
    for (auto& c : go.components()) {
        // A disabled component counts for nothing: a disabled mask does not clip, and a disabled
        // RectTransform leaves the object without an area to hit.
        if (!c->isActiveAndEnabled()) continue;
        Component* p = c.get();
        // The common final types by exact type; the open ones (graphics, handlers) by cast.
        if (ui_detail::Is<RectTransform>(*p))
            h.rt = static_cast<RectTransform*>(p);
        else if (ui_detail::Is<CanvasGroup>(*p))
            h.blocks = h.blocks && static_cast<CanvasGroup*>(p)->blocksRaycasts;
        else if (ui_detail::Is<RectMask>(*p))
            h.mask = true;
        else {
            if (auto* g = dynamic_cast<const Graphic*>(p)) h.target = h.target || g->raycastTarget;
            if (dynamic_cast<const PointerHandler*>(p)) h.target = true;
        }
    }
    return h;
}

// Walks the tree top-down with each level's world frame and rectangle, later siblings first.
GameObject* HitIn(GameObject& go, Vec2 p, const WorldFrame& parentFrame, const Rect& parentRect) {
    if (go.destroyed() || !go.activeSelf()) return nullptr;
    HitTraits h = TraitsOf(go);
    // A group that blocks no raycasts takes its whole subtree out of the test, and nothing below
    // can opt back in.
    if (!h.blocks) return nullptr;
    WorldFrame frame = parentFrame.Child(go.transform());
    Rect own = h.rt ? h.rt->RectIn(parentRect) : Rect{};
    // A collapsed scale has no area to hit (popups open from scale 0.01, not 0).
    bool inside = h.rt && frame.scale.x != 0 && frame.scale.y != 0 && own.Contains(frame.ToLocal(p));
    // Outside a mask the children are skipped too, even where their own rectangles reach past it.
    // A mask without a rectangle clips nothing.
    if (h.mask && h.rt && !inside) return nullptr;
    const auto& kids = go.transform().children();
    // Children are tried before the object itself, since they lie over it. They are tried even
    // when the point is outside this object, because a child may stick out of its parent.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (GameObject* hit = HitIn((*it)->gameObject(), p, frame, own)) return hit;
    if (inside && h.target) return &go;
    return nullptr;
}

bool Takes(const Component& c, unsigned mask) {
    if (!c.isActiveAndEnabled()) return false;
    auto* h = dynamic_cast<const PointerHandler*>(&c);
    // One common bit is enough, so a handler that declares several events passes for each of them.
    return h && (h->pointerEvents() & mask);
}

// The nearest object at or above go with a component that takes the events in mask.
GameObject* TargetFor(GameObject* go, unsigned mask) {
    // Events climb from the hit widget, so a press on a button's label finds the button. Each
    // event kind searches on its own: the tap may go to a button while the drag goes to a list
    // around it.
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (Takes(*c, mask)) return &t->gameObject();
    return nullptr;
}

// Delivers an event to every component of the target that takes it (a button and a press effect on the
// same object both hear the press).
template <class F>
void Send(const Ref<GameObject>& target, unsigned mask, F deliver) {
    GameObject* go = target.Get();
    if (!go || go->destroyed()) return;
    // The takers are gathered as handles first, because a handler may add or remove components or
    // destroy the object, which would upset a loop over the live list. Each is checked again just
    // before its turn.
    std::vector<Ref<Component>> takers;
    for (auto& c : go->components())
        if (Takes(*c, mask)) takers.emplace_back(c.get());
    for (auto& r : takers)
        if (Component* c = r.Get(); c && c->isActiveAndEnabled()) deliver(*dynamic_cast<PointerHandler*>(c));
}

const char* TypeOf(const GameObject& go) {
    // The order decides the name when an object has several of these: a button with an Image is
    // reported as "Button", not "Image".
    if (go.GetComponent<Canvas>()) return "Canvas";
    if (go.GetComponent<Button>()) return "Button";
    if (go.GetComponent<Slider>()) return "Slider";
    if (go.GetComponent<ScrollRect>()) return "ScrollRect";
    if (go.GetComponent<FloatingJoystick>()) return "Joystick";
    if (go.GetComponent<GridLayoutGroup>()) return "Grid";
    if (go.GetComponent<Text>()) return "Text";
    if (go.GetComponent<Image>()) return "Image";
    if (go.GetComponent<RectTransform>()) return "Rect";
    return "Object";
}

Json Node(const GameObject& go) {
    Json j = Json::object();
    j["name"] = go.name;
    j["type"] = TypeOf(go);
    j["visible"] = go.activeInHierarchy();
    if (auto* t = go.GetComponent<Text>()) j["text"] = t->text;
    if (auto* img = go.GetComponent<Image>(); img && img->type == Image::Type::Filled)
        j["fill"] = img->fillAmount;
    if (auto* s = go.GetComponent<Slider>()) j["value"] = s->value();
    if (auto* s = go.GetComponent<Selectable>()) j["interactable"] = s->IsInteractable();
    Json kids = Json::array();
    // Inactive children are listed as well, with "visible" false; only destroyed ones are left
    // out.
    for (Transform* ch : go.transform().children())
        if (!ch->gameObject().destroyed()) kids.push_back(Node(ch->gameObject()));
    if (!kids.empty()) j["children"] = std::move(kids);
    return j;
}

void Collect(GameObject& go, std::vector<GameObject*>& out) {
    // A destroyed object hides its whole subtree from the lookup. Parents come before their
    // children in the result.
    if (go.destroyed()) return;
    out.push_back(&go);
    for (Transform* ch : go.transform().children()) Collect(ch->gameObject(), out);
}

}  // namespace

UiSystem* UiSystem::Current() {
    Engine* e = Engine::TryGet();
    if (!e) return nullptr;
    Scene& s = e->scene();
    if (UiSystem* ui = s.FindService<UiSystem>()) return ui;
    // Canvases kept from the previous scene, before their first frame here.
    std::vector<Canvas*> kept = s.FindObjectsOfType<Canvas>(true);
    if (kept.empty()) return nullptr;
    UiSystem& ui = For(s);
    for (Canvas* c : kept) ui.Register(*c);
    return &ui;
}

UiSystem& UiSystem::For(Scene& scene) {
    UiSystem& ui = scene.Service<UiSystem>();
    // Canvases() compares each canvas' scene with this pointer and drops those that differ, so it
    // must be set before the list is read.
    ui.scene_ = &scene;
    return ui;
}

void UiSystem::Register(Canvas& c) {
    // A canvas registers on waking and again after a move, so a repeat must not add it twice and
    // have it laid out twice.
    for (auto& r : canvases_)
        if (r == &c) return;
    canvases_.push_back(&c);
}

std::vector<Canvas*> UiSystem::Canvases() const {
    std::vector<Canvas*> out;
    // Prunes the list for good, which is why it is mutable in a const method. The null check comes
    // first, as a canvas that is gone has no scene to ask. Merely hidden canvases stay registered
    // and are skipped below.
    std::erase_if(canvases_,
                  [this](const Ref<Canvas>& r) { return !r || &r->gameObject().scene() != scene_; });
    for (auto& r : canvases_)
        if (r->isActiveAndEnabled() && !r->gameObject().destroyed() && !r->nested()) out.push_back(r.Get());
    // Equal sorting orders fall back to the serial, which keeps the order steady from frame to
    // frame: (order 0, serial 7), (0, 9), (1, 3) is already sorted, and the last one is on top.
    auto before = [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->serial() < b->serial();
    };
    // Usually in order already (registered as they come); a fight holds a thousand label canvases.
    if (!std::is_sorted(out.begin(), out.end(), before)) std::stable_sort(out.begin(), out.end(), before);
    return out;
}

void UiSystem::Layout() {
    for (Canvas* c : Canvases()) c->UpdateLayout();
}

void UiSystem::LateUpdate(float) {
    Layout();
}

UiHit UiSystem::HitTest(Vec2 p) const {
    UiHit hit;
    std::vector<Canvas*> canvases = Canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend() && !hit.widget; ++it)
        if (!(*it)->worldSpace) {
            GameObject& root = (*it)->gameObject();
            const Transform* parent = root.transform().parent();
            // A root canvas may still hang under another object, so the walk starts from that
            // parent's frame and rectangle, or from defaults when there is none.
            auto* prt = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
            hit.widget =
                HitIn(root, p, parent ? WorldFrame::Of(*parent) : WorldFrame{}, prt ? prt->rect() : Rect{});
        }
    if (!hit.widget) return hit;
    GameObject* target = TargetFor(hit.widget, kPointerClick);
    if (!target) return hit;
    // Returning with the widget set but no receiver tells callers that the UI has the point though
    // nothing there answers a tap. The search does not go on to a handler further up.
    for (auto& c : target->components())
        if (auto* sel = dynamic_cast<const Selectable*>(c.get()); sel && Takes(*sel, kPointerClick))
            if (!sel->IsInteractable()) return hit;  // a disabled button swallows the tap
    hit.receiver = target;
    return hit;
}

bool UiSystem::PointerDown(int id, Vec2 p) {
    Layout();  // what the player sees is where the widgets are now, not at the last frame's end
    GameObject* w = HitTest(p).widget;
    Press& pr = presses_[id];
    // Replaces whatever an earlier press with this id left behind. A press that misses the UI
    // keeps an entry too, but with no targets its moves and release deliver nothing.
    pr = Press{};
    pr.data.pointerId = id;
    pr.data.position = pr.data.pressPosition = p;
    pr.data.pressed = w;
    if (!w) return false;
    pr.downTarget = TargetFor(w, kPointerDown);
    pr.clickTarget = TargetFor(w, kPointerClick);
    pr.dragTarget = TargetFor(w, kDrag);
    Send(pr.downTarget, kPointerDown, [&](PointerHandler& h) { h.OnPointerDown(pr.data); });
    return true;
}

void UiSystem::PointerMove(int id, Vec2 p) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    Press& pr = it->second;
    // The delta is the step since the last event, while the drag threshold below measures from
    // where the press began. With a threshold of 10, a press at (100, 100) turns into a drag at
    // (106, 108), exactly 10 away, and stays one even if the pointer comes back.
    pr.data.delta = p - pr.data.position;
    pr.data.position = p;
    if (!pr.dragStarted && pr.dragTarget && Vec2::Distance(p, pr.data.pressPosition) >= dragThreshold) {
        pr.dragStarted = true;
        pr.data.dragging = true;
        Send(pr.dragTarget, kDrag, [&](PointerHandler& h) { h.OnBeginDrag(pr.data); });
    }
    // A handler may end this very press (a scene change): deliver a copy.
    if (pr.dragStarted) {
        PointerEventData data = pr.data;
        Send(pr.dragTarget, kDrag, [&](PointerHandler& h) { h.OnDrag(data); });
    }
}

// Ends a press in a fixed order: a last move if the position changed, then up, then the tap if it
// still counts, then the end of the drag. The last move lets a quick flick with no move events in
// between still count as a drag.
void UiSystem::PointerUp(int id, Vec2 p) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    if (!(p == it->second.data.position)) PointerMove(id, p);
    Press pr = std::move(it->second);
    // The entry leaves the map before the up, tap and end-drag handlers run, so one that cancels
    // all pointers or starts a new press does not disturb the local copy used here.
    presses_.erase(it);
    pr.data.position = p;
    Send(pr.downTarget, kPointerUp, [&](PointerHandler& h) { h.OnPointerUp(pr.data); });
    // A tap lands on the widget it began on, unless a drag took the pointer somewhere else.
    if (GameObject* click = pr.clickTarget.Get()) {
        // A list that began to scroll takes the tap from the button inside it. When the same
        // widget takes both drag and tap, the tap survives the drag, provided the release is still
        // over it.
        bool stolen = pr.dragStarted && pr.dragTarget.Get() != click;
        if (!stolen && TargetFor(HitTest(p).widget, kPointerClick) == click)
            Send(pr.clickTarget, kPointerClick, [&](PointerHandler& h) { h.OnPointerClick(pr.data); });
    }
    if (pr.dragStarted) Send(pr.dragTarget, kDrag, [&](PointerHandler& h) { h.OnEndDrag(pr.data); });
}

// Skips the hit test and the interactable check, so a caller that cares about covered or disabled
// widgets must test first, as the console's click does. The handle stops the later events if an
// earlier handler destroys the receiver.
void UiSystem::Tap(GameObject& receiver, Vec2 at) {
    PointerEventData e;
    e.pointerId = -1;
    e.position = e.pressPosition = at;
    e.pressed = &receiver;
    Ref<GameObject> target(&receiver);
    Send(target, kPointerDown, [&](PointerHandler& h) { h.OnPointerDown(e); });
    Send(target, kPointerUp, [&](PointerHandler& h) { h.OnPointerUp(e); });
    Send(target, kPointerClick, [&](PointerHandler& h) { h.OnPointerClick(e); });
}

bool UiSystem::Wheel(Vec2 p, float notches) {
    GameObject* w = HitTest(p).widget;
    for (Transform* t = w ? &w->transform() : nullptr; t; t = t->parent())
        if (auto* s = t->gameObject().GetComponent<ScrollRect>();
            s && s->isActiveAndEnabled() && s->vertical) {
            s->Wheel(notches);
            return true;
        }
    return false;
}

void UiSystem::CancelPointers() {
    // The widgets hear neither an up nor an end of drag. Later moves and releases with these ids
    // find no entry and are ignored.
    presses_.clear();
}

void UiSystem::OnObjectDestroyed(GameObject& go) {
    // The press itself stays, so its other targets can still get their events; those are handles,
    // checked on each use.
    for (auto& [id, pr] : presses_)
        if (pr.data.pressed == &go) pr.data.pressed = nullptr;
}

std::string UiSystem::PathOf(const GameObject& go) {
    std::string path = go.name;
    // Names are put in front while climbing: "ok", then "Popup/ok", then "MenuCanvas/Popup/ok".
    for (const Transform* t = go.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

GameObject* UiSystem::FindWidget(const std::string& path) const {
    if (!scene_ || path.empty()) return nullptr;
    std::vector<GameObject*> all;
    for (Canvas* c : scene_->FindObjectsOfType<Canvas>(true))
        if (!c->nested()) Collect(c->gameObject(), all);
    std::vector<GameObject*> exact, suffix;
    // The leading slash makes a match start at a whole name: "ok" finds "Popup/ok" but not
    // "Popup/book".
    const std::string tail = "/" + path;
    for (GameObject* g : all) {
        std::string p = PathOf(*g);
        if (p == path)
            exact.push_back(g);
        else if (p.size() > tail.size() && p.compare(p.size() - tail.size(), tail.size(), tail) == 0)
            suffix.push_back(g);
    }
    // Full paths settle the search before endings are looked at. Within a set, a single match wins
    // even when hidden; among several, the only visible one wins. Otherwise the error lists the
    // visible candidates, or all of them when none is visible.
    for (auto* set : {&exact, &suffix}) {
        if (set->empty()) continue;
        if (set->size() == 1) return set->front();
        std::vector<GameObject*> shown;
        for (GameObject* g : *set)
            if (g->activeInHierarchy()) shown.push_back(g);
        if (shown.size() == 1) return shown.front();
        std::string names;
        for (GameObject* g : shown.empty() ? *set : shown) names += (names.empty() ? "" : ", ") + PathOf(*g);
        throw std::runtime_error("'" + path + "' names several widgets: " + names);
    }
    return nullptr;
}

Json UiSystem::Tree(bool includeWorld) const {
    Json out = Json::array();
    // Canvases on inactive objects are missing from the tree, while hidden widgets inside a listed
    // canvas do appear.
    for (Canvas* c : Canvases())
        if (includeWorld || !c->worldSpace) out.push_back(Node(c->gameObject()));
    return out;
}

}  // namespace eng
