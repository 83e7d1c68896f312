#pragma once
// The sliding row of the menu's pages. Page 3 (the battle panel) sits at the holder's base position,
// page 2 one screen width to its left, page 4 one to its right; the heroes page (5) one screen height
// above page 3, reached by a vertical glide. A page change moves the holder in 0.35 s and ignores every
// other change asked for while it runs; only the page in view (and the one being left, during the move)
// is active. Drags on the holder follow the finger and settle with a smoothstep glide. Keys and pads turn
// the pages too (the page keys, and back to the start page) while nothing covers them.
#include <functional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"

namespace eng {
class AudioSource;
class GameObject;
}  // namespace eng
class BottomMenu;
class MainMenuBotButton;

class PanelHolder : public eng::Component, public eng::PointerHandler {
public:
    /// Holder position (screen pixels) the pages settle at.
    eng::Vec3 panelLocation;
    /// Holder position with page 3 in view, as the canvas is laid out now.
    eng::Vec3 basePanelLocation;
    /// Drag distance, as a fraction of the screen width, that turns a page.
    float percentThreshold = 0.2f;
    /// Seconds of the drag settle and of the heroes-page move.
    float easing = 0.5f;
    int totalPages = 1;
    int currentPage = 3;
    /// The page objects, index = page - 1.
    std::vector<eng::Ref<eng::GameObject>> panelObjs;
    int lasPage = 0;
    bool changing = false;
    eng::Ref<eng::GameObject> inventoryCamera, inventoryModel, switchCharCamera, switchCharModel;
    /// The bottom-menu buttons, index = page - 1 (none for the heroes page).
    std::vector<eng::Ref<MainMenuBotButton>> bottomButtons;
    eng::Ref<eng::AudioSource> swipeSoundAudioSource;
    /// Hidden while the heroes page is in view.
    eng::Ref<BottomMenu> bottomMenu;

    void GoToPage(int pageId);
    /// One page left (true) or right.
    void TrySwipe(bool left);
    /// The vertical glide to the heroes page.
    void GoChangeHeroPage();
    /// Every bottom button whose page is not in view goes inactive.
    void UnActiveAnotherPages();
    void UnActiveCurrentPage();
    int GetCurrentPage() const { return currentPage; }
    bool IsPageCahngingNow() const { return changing; }
    /// A glide of the holder is running (drag settle, heroes page).
    bool gliding() const { return glideT_ >= 0; }
    /// The holder position of a page.
    eng::Vec3 PagePosition(int pageId) const;

    /// The pages are in view with nothing over them (no popup, not the tutorial's overlay).
    bool PagesInView() const;
    /// A page key: one page left (direction < 0) or right, never from the heroes page. True when the
    /// page changed.
    bool PageKey(int direction);
    /// Back with nothing over the pages: to the start page, and there backAtStartPage (the question
    /// before quitting). True when it did something.
    bool BackKey();
    std::function<void()> backAtStartPage;

    unsigned pointerEvents() const override { return eng::kDrag; }
    void OnDrag(const eng::PointerEventData& data) override;
    void OnEndDrag(const eng::PointerEventData& data) override;

protected:
    void Start() override;
    void Update() override;

private:
    /// GoToPage with the bottom buttons following.
    void SwitchTo(int pageId);
    void ShowPage(int pageId, bool on);
    void Glide(eng::Vec3 to, float seconds);
    void SetPosition(eng::Vec3 p);
    /// Takes the base and a page's size from the canvas (laid out first when asked).
    void FollowLayout(bool layOutFirst);
    void SnapToPage();
    eng::Vec3 glideFrom_, glideTo_;
    float glideT_ = -1, glideDuration_ = 0;
    unsigned screenRevision_ = 0;
    /// One page's width and height in pixels.
    eng::Vec2 pageStep_;
};
