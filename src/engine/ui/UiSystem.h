#pragma once
// The UI of one scene: lays its canvases out once a frame (after LateUpdate), answers hit tests, routes
// pointer events to the widgets, and finds widgets by name path for game code and the console. Created
// with the scene's first canvas.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Json.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

class Canvas;
class RectTransform;
class Selectable;

struct UiHit {
    /// The topmost visible widget that takes the pointer at the point (blockers included), or null.
    GameObject* widget = nullptr;
    /// The interactable widget that receives a tap there: the widget or its nearest ancestor with a tap
    /// handler; null when the point is blocked or nothing takes taps.
    GameObject* receiver = nullptr;
};

class UiSystem : public SceneService {
public:
    /// The current scene's UI, or null when the scene has no canvas.
    static UiSystem* Current();
    /// The UI of a scene, created on first use (canvases kept across a scene load join the new scene's).
    static UiSystem& For(Scene& scene);

    /// Root canvases (not nested ones) on active objects, bottom first.
    std::vector<Canvas*> Canvases() const;
    /// Called by each canvas when it wakes and after its object moved to this scene.
    void Register(Canvas& c);
    /// Lays out every canvas now.
    void Layout();

    /// What a pointer at a screen point (pixels, bottom-left origin) would touch.
    UiHit HitTest(Vec2 screen) const;
    /// True when a visible widget takes the pointer there (the UI gets it, not the game).
    bool IsPointerOverUi(Vec2 screen) const { return HitTest(screen).widget != nullptr; }

    // ---- pointer routing (from Input) ----
    /// Returns true when the press landed on the UI.
    bool PointerDown(int id, Vec2 screen);
    void PointerMove(int id, Vec2 screen);
    void PointerUp(int id, Vec2 screen);
    /// Drops presses whose widgets went away (scene changes).
    void CancelPointers();
    /// Mouse-wheel notches at a screen point: the scroll view under it moves (positive: towards its top).
    /// False when no scroll view is there.
    bool Wheel(Vec2 screen, float notches);
    /// Presses and releases on a widget directly, as a tap on it would (the console, the bot): every
    /// handler of that object hears the press, the release and the tap.
    void Tap(GameObject& receiver, Vec2 at);
    /// Movement in pixels after which a press becomes a drag.
    float dragThreshold = 10;

    // ---- keys the focus leaves to the scene ----
    /// Back (Esc, B) when the layer in view has no back button of its own; true when it did something.
    /// Set by the scene's own code (the menu goes back to its start page) and gone with the scene.
    std::function<bool()> onBack;
    /// The page keys (the shoulder buttons): -1 one page left, +1 right; true when the page changed.
    std::function<bool(int direction)> onPage;
    /// Whether the page keys would turn a page now (the hints offer them only then); null: whenever onPage
    /// is set.
    std::function<bool()> canPage;
    /// Where a shown focus goes after a page key changed the page (the menu: the new page's bottom
    /// button), so Enter does not take the player back to the page they left; null leaves it.
    std::function<Selectable*()> pageFocus;
    /// Widgets besides the buttons that the window's own marks (the key hints) leave uncovered: the menu's
    /// counters. Added by the scene's code and gone with the scene.
    std::vector<Ref<RectTransform>> keepClear;

    // ---- lookup ----
    /// A widget by name path: first from a root object ("MenuCanvas/Popup/ok"), else the unique widget
    /// of the canvases whose path ends with it ("Popup/ok"), preferring visible ones. Hidden widgets are
    /// found too. Null when there is none; throws std::runtime_error when the path is ambiguous.
    GameObject* FindWidget(const std::string& path) const;
    /// "Root/child/grandchild" of an object.
    static std::string PathOf(const GameObject& go);

    /// The screen canvases as JSON: name, type, visible, and text, fill, value or interactable where they
    /// apply. World-space canvases (bars over enemies) only with includeWorld.
    Json Tree(bool includeWorld = false) const;

    void LateUpdate(float dt) override;
    void OnObjectDestroyed(GameObject& go) override;

private:
    struct Press {
        PointerEventData data;
        Ref<GameObject> downTarget, clickTarget, dragTarget;
        bool dragStarted = false;
    };
    /// The scene that owns this service.
    Scene* scene_ = nullptr;
    std::map<int, Press> presses_;
    mutable std::vector<Ref<Canvas>> canvases_;
};

}  // namespace eng
