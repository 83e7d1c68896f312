#pragma once
// The "MainMenu" scene: the menu canvas (MainMenuCanvas with its CanvasHelper), the top bar (TopStats),
// the sliding row of pages (PanelHolder), the bottom menu of page buttons (BottomMenu) and the crafting
// tutorial's overlay (TrainingPanel), all laid out from content/ui/menu/*.json.
//
// How a page is mounted
// ---------------------
// The holder has one page object per page number (MenuPage below): "MainMenuCanvas/PanelHolder/Page2"
// and so on, each a full-screen rectangle of the holder placed one screen apart (the heroes page one
// screen above the start page), with a PanelLR swipe catcher as its first child. A page is filled by
// the builder mounted for its number:
//
//     MountMenuPage(MenuPage::kInventory, [](MenuPageContext& c) {
//         UiLayout layout(c.page, "menu/inventory");   // build onto c.page (its rectangle is kept)
//         auto& inv = c.page.AddComponent<InventoryController>();
//         inv.mmc = &c.mmc;                              // messages, popups, auto-save, training mode
//         c.bottomMenu.attentionRefreshers.push_back([&inv] { inv.UpdateBottomAttentionIcon(); });
//         c.holder.inventoryModel = ...;                // shown only while the page is in view
//     });
//
// Mount once at start-up, before the scene is first built (app/Registration.cpp calls each page's own
// Register function); the builder runs every time "MainMenu" is built. A page without a builder shows
// what it will hold. The page object stays a stretched rectangle of the holder (MenuTabletFix places
// it); a builder adds children and components to it and must not move it. Popups go under the canvas
// (c.mmc's object) so that they cover the top bar and the bottom menu. Bottom-menu buttons carry an
// attention mark each (BottomMenu::AttentionMark(pageId)).
#include <functional>
#include <string>

namespace eng {
class Engine;
class GameObject;
class Scene;
}  // namespace eng
class BottomMenu;
class MainMenuCanvas;
class PanelHolder;

namespace MenuPage {
constexpr int kShop = 1;
constexpr int kInventory = 2;
/// The start page: the battle panel.
constexpr int kBattle = 3;
constexpr int kSkills = 4;
/// Reached by the holder's vertical glide (PanelHolder::GoChangeHeroPage), not by a bottom button.
constexpr int kHeroes = 5;
/// Pages reached sideways (1 to 4).
constexpr int kSideways = 4;
}  // namespace MenuPage

/// What a page builder gets.
struct MenuPageContext {
    int pageId;
    /// The page's own object, empty but for its swipe catcher.
    eng::GameObject& page;
    MainMenuCanvas& mmc;
    PanelHolder& holder;
    BottomMenu& bottomMenu;
};
using MenuPageBuilder = std::function<void(MenuPageContext&)>;

/// Mounts the builder of a page (replacing the one before); see the header comment.
void MountMenuPage(int pageId, MenuPageBuilder builder);
/// True when a builder is mounted for the page.
bool IsMenuPageMounted(int pageId);

/// Builds the menu into an empty scene.
void BuildMainMenuScene(eng::Scene& scene);
/// Registers "MainMenu" with the engine.
void RegisterMainMenuScene(eng::Engine& engine);
