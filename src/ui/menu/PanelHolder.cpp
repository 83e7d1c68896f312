/*
 * Slides one holder of menu pages so that the current page fills the view, and keeps it there when
 * the window changes. A move runs either as a tween (GoToPage, with changing set until it ends) or
 * as a glide that Update steps (GoChangeHeroPage and OnEndDrag). The page being entered is shown
 * before the move and the one left is hidden after it, so both can be seen while sliding.
 * FollowLayout has to run before PagePosition, which builds on the base and page step it measures.
 */
#include "ui/menu/PanelHolder.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "ui/WidgetState.h"
#include "ui/menu/BottomMenu.h"
#include "ui/menu/MainMenuBotButton.h"

using WidgetState::Show;

namespace {

// Eases in and out: 0.25 gives about 0.16 and 0.5 gives 0.5. The clamp matters on the last frame
// of a glide, when the progress passes 1 and the holder must still land exactly on its target.
float Smoothstep(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

constexpr int kStartPage = 3;
constexpr int kHeroesPage = 5;

}  // namespace

void PanelHolder::Start() {
    // The window may have changed since the menu was built: the base comes from the layout of now.
    screenRevision_ = eng::Screen::revision();
    FollowLayout(true);
    panelLocation = PagePosition(currentPage);
    // Page ids count from 1 and the lists from 0, hence the - 1 wherever a list is indexed by
    // page.
    for (int p = 1; p <= static_cast<int>(panelObjs.size()); ++p) ShowPage(p, p == currentPage);
    if (currentPage >= 1 && currentPage <= static_cast<int>(bottomButtons.size()))
        if (MainMenuBotButton* b = bottomButtons[static_cast<size_t>(currentPage - 1)].Get())
            b->SetActiveState();
    if (!swipeSoundAudioSource) swipeSoundAudioSource = GetComponent<eng::AudioSource>();
    // The keys reach the holder through its scene's UI; a holder that is gone answers nothing.
    eng::UiSystem& ui = eng::UiSystem::For(gameObject().scene());
    eng::Ref<PanelHolder> self(this);
    ui.onBack = [self] {
        PanelHolder* h = self.Get();
        return h && h->BackKey();
    };
    ui.onPage = [self](int direction) {
        PanelHolder* h = self.Get();
        return h && h->PageKey(direction);
    };
    ui.canPage = [self] {
        PanelHolder* h = self.Get();
        return h && h->currentPage != kHeroesPage && h->PagesInView();
    };
    // Gives the bottom button of the current page, or null when that page has no button.
    ui.pageFocus = [self]() -> eng::Selectable* {
        PanelHolder* h = self.Get();
        if (!h || h->currentPage < 1 || h->currentPage > static_cast<int>(h->bottomButtons.size()))
            return nullptr;
        MainMenuBotButton* b = h->bottomButtons[static_cast<size_t>(h->currentPage - 1)].Get();
        return b ? b->GetComponent<eng::Button>() : nullptr;
    };
}

// Tests what lies at the middle of the screen and climbs its parents in search of the holder. A
// popup drawn over the pages from outside the holder is hit first, so the keys are then left to
// others.
bool PanelHolder::PagesInView() const {
    const eng::UiSystem* ui = eng::UiSystem::Current();
    if (!ui) return false;
    const eng::Vec2 centre{static_cast<float>(eng::Screen::width()) / 2,
                           static_cast<float>(eng::Screen::height()) / 2};
    const eng::UiHit hit = ui->HitTest(centre);
    for (const eng::Transform* t = hit.widget ? &hit.widget->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &gameObject()) return true;
    return false;
}

bool PanelHolder::PageKey(int direction) {
    if (direction == 0 || currentPage == kHeroesPage || !PagesInView()) return false;
    const int before = currentPage;
    TrySwipe(direction < 0);
    // True only if the page really changed. On page 1 a step back has target 0, TrySwipe refuses
    // it, and the key counts as unused.
    return currentPage != before;
}

bool PanelHolder::BackKey() {
    if (!PagesInView()) return false;
    if (changing) return true;  // taken, but nothing moves until the page sliding in has settled
    if (currentPage == kStartPage) {
        // With no handler set the key is reported as unused, so whoever asked can deal with it.
        if (!backAtStartPage) return false;
        backAtStartPage();
        return true;
    }
    SwitchTo(kStartPage);
    return true;
}

// GoToPage goes first because it sets currentPage, and UnActiveAnotherPages spares only the button
// of that page.
void PanelHolder::SwitchTo(int pageId) {
    GoToPage(pageId);
    UnActiveAnotherPages();
    if (pageId >= 1 && pageId <= static_cast<int>(bottomButtons.size()))
        if (MainMenuBotButton* b = bottomButtons[static_cast<size_t>(pageId - 1)].Get()) b->SetActiveState();
}

// The holder moves against the page: page 3 sits at the base, and with a step of 1080 page 1 needs
// base + 2160 and page 4 base - 1080. The heroes page is reached vertically, by lowering the
// holder one page height.
eng::Vec3 PanelHolder::PagePosition(int pageId) const {
    const float w = pageStep_.x, h = pageStep_.y;
    if (pageId == kHeroesPage) return basePanelLocation - eng::Vec3{0, h, 0};
    return basePanelLocation - eng::Vec3{static_cast<float>(pageId) * w - 3 * w, 0, 0};
}

// Pages 2 and 5 also have a camera and a model outside the panel list, which must be switched
// together with the panel.
void PanelHolder::ShowPage(int pageId, bool on) {
    if (pageId >= 1 && pageId <= static_cast<int>(panelObjs.size()))
        Show(panelObjs[static_cast<size_t>(pageId - 1)], on);
    if (pageId == 2) {
        Show(inventoryCamera, on);
        Show(inventoryModel, on);
    } else if (pageId == kHeroesPage) {
        Show(switchCharCamera, on);
        Show(switchCharModel, on);
    }
}

void PanelHolder::SetPosition(eng::Vec3 p) {
    transform().setPosition(p);
}

void PanelHolder::GoToPage(int pageId) {
    // 1.
    if (pageId == currentPage || changing) return;
    // 2.
    lasPage = currentPage;
    changing = true;
    // Stops a running glide, or Update would go on setting the position against the tween.
    glideT_ = -1;
    ShowPage(pageId, true);
    currentPage = pageId;
    // 3.
    if (pageId == kHeroesPage) UnActiveAnotherPages();
    if (lasPage == kHeroesPage)
        if (BottomMenu* m = bottomMenu.Get()) m->ShowMenu();
    // 4.
    FollowLayout(true);
    const eng::Vec3 target = PagePosition(pageId);
    eng::Tweens::Kill(&gameObject());
    eng::Ref<PanelHolder> self(this);
    const int left = lasPage;
    // The lambda holds a Ref, not this, since the holder may be destroyed within the 0.35 seconds.
    // Clearing changing here is what lets drags and page changes through again.
    eng::Tweens::Move(transform(), target, 0.35f)->OnComplete([self, left] {
        // 5.
        PanelHolder* h = self.Get();
        if (!h) return;
        h->changing = false;
        if (left != h->currentPage) h->ShowPage(left, false);
    });
    panelLocation = target;
    if (eng::AudioSource* s = swipeSoundAudioSource.Get()) s->Play();
}

void PanelHolder::TrySwipe(bool left) {
    const int target = currentPage + (left ? -1 : 1);
    if (target < 1 || target > totalPages || changing) return;
    SwitchTo(target);
}

// Unlike GoToPage this leaves changing false and moves by a glide, so Update hides the page left
// once the glide is over.
void PanelHolder::GoChangeHeroPage() {
    if (changing || currentPage == kHeroesPage) return;
    lasPage = currentPage;
    ShowPage(kHeroesPage, true);
    currentPage = kHeroesPage;
    UnActiveAnotherPages();
    FollowLayout(true);
    const eng::Vec3 target = PagePosition(kHeroesPage);
    Glide(target, easing);
    panelLocation = target;
    if (BottomMenu* m = bottomMenu.Get()) m->HideMenu();
}

void PanelHolder::UnActiveAnotherPages() {
    for (size_t i = 0; i < bottomButtons.size(); ++i)
        if (static_cast<int>(i) + 1 != currentPage)
            if (MainMenuBotButton* b = bottomButtons[i].Get()) b->SetInactiveState();
}

void PanelHolder::UnActiveCurrentPage() {
    if (currentPage >= 1 && currentPage <= static_cast<int>(bottomButtons.size()))
        if (MainMenuBotButton* b = bottomButtons[static_cast<size_t>(currentPage - 1)].Get())
            b->SetInactiveState();
}

// Starts from where the holder stands now, so a page let go in mid-drag does not jump. The lower
// limit on the duration keeps Update from dividing by zero; glideT_ runs from 0 to 1, and -1 means
// no glide.
void PanelHolder::Glide(eng::Vec3 to, float seconds) {
    glideFrom_ = transform().position();
    glideTo_ = to;
    glideDuration_ = std::max(seconds, 1e-3f);
    glideT_ = 0;
}

void PanelHolder::OnDrag(const eng::PointerEventData& data) {
    if (changing) return;
    glideT_ = -1;
    // Measured from panelLocation, the resting place of the page, and not from the last frame, so
    // the offset does not add up. Only x follows the pointer.
    SetPosition(panelLocation - eng::Vec3{data.pressPosition.x - data.position.x, 0, 0});
}

void PanelHolder::OnEndDrag(const eng::PointerEventData& data) {
    if (changing) return;
    const float w = static_cast<float>(eng::Screen::width());
    // The drag as a share of the window width, positive towards the left: pressed at 900 and
    // released at 600 in a window 1000 wide gives 0.3, which turns to the next page if
    // percentThreshold is no larger.
    const float p = (data.pressPosition.x - data.position.x) / w;
    const int before = currentPage;
    if (std::fabs(p) >= percentThreshold) {
        if (p > 0 && currentPage < totalPages)
            ++currentPage;
        else if (p < 0 && currentPage >= 2)
            --currentPage;
    }
    FollowLayout(true);
    const eng::Vec3 to = PagePosition(currentPage);
    if (currentPage != before) {
        lasPage = before;
        ShowPage(currentPage, true);
        UnActiveAnotherPages();
        if (currentPage <= static_cast<int>(bottomButtons.size()))
            if (MainMenuBotButton* b = bottomButtons[static_cast<size_t>(currentPage - 1)].Get())
                b->SetActiveState();
    }
    // Runs for a short drag too, where the page is unchanged and the glide brings the holder back
    // to rest.
    Glide(to, easing);
    panelLocation = to;
}

void PanelHolder::FollowLayout(bool layOutFirst) {
    // The canvas is placed over a new window only at the frame's layout: until then it stands where the
    // old window had its middle, at the old scale.
    if (layOutFirst)
        if (auto* canvas = gameObject().GetComponentInParent<eng::Canvas>()) canvas->UpdateLayout();
    auto* rt = GetComponent<eng::RectTransform>();
    if (!rt) return;
    // Where the holder stands with no page turned, and one page's width, both in pixels as laid out now.
    const eng::Vec2 at = rt->anchoredPosition();
    // The holder is put at its zero position just long enough to read the world position there,
    // then returned to where it was. Without the restore, a measurement would throw away the page
    // turned to.
    rt->setAnchoredPosition({0, 0});
    basePanelLocation = transform().position();
    rt->setAnchoredPosition(at);
    const auto corners = rt->WorldCorners();
    pageStep_ = {corners[3].x - corners[0].x, corners[1].y - corners[0].y};
}

void PanelHolder::SnapToPage() {
    panelLocation = PagePosition(currentPage);
    SetPosition(panelLocation);
}

void PanelHolder::Update() {
    if (glideT_ >= 0) {
        glideT_ += eng::Time::deltaTime() / glideDuration_;
        SetPosition(eng::Vec3::Lerp(glideFrom_, glideTo_, Smoothstep(glideT_)));
        if (glideT_ > 1) {
            glideT_ = -1;
            // The old page is hidden only now, when it has left the view. Setting lasPage to the
            // current page afterwards keeps this from being repeated after a glide that turned no
            // page.
            if (lasPage != currentPage && lasPage != 0) ShowPage(lasPage, false);
            lasPage = currentPage;
        }
    }
    if (changing || glideT_ >= 0) return;  // a move ends where it was sent; the pages follow after it
    // Several sizes may come in one frame or frame after frame, and the canvas' scaling follows the window's
    // shape only in its own update: the pages follow every change of the layout, not only the first one.
    const bool resized = screenRevision_ != eng::Screen::revision();
    screenRevision_ = eng::Screen::revision();
    // The old base and step are kept for comparison, since FollowLayout overwrites both. As the
    // return above comes before screenRevision_ is updated, a resize during a move is still
    // noticed once the move has ended.
    const eng::Vec3 base = basePanelLocation;
    const eng::Vec2 step = pageStep_;
    FollowLayout(resized);
    // Shifts of up to half a pixel are ignored, so rounding in the layout does not reset the
    // position every frame.
    if (resized || eng::Vec3::Distance(base, basePanelLocation) > 0.5f ||
        std::fabs(step.x - pageStep_.x) > 0.5f || std::fabs(step.y - pageStep_.y) > 0.5f)
        SnapToPage();
}
