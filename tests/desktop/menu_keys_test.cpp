// The main menu with keys and a pad only: the page keys and back, the focus between the slots, the bottom
// menu and the chapter plates, and the crafting tutorial from its first tap to its level.
#include "MenuFixture.h"
#include "desktop/FocusNavigator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"
#include "ui/battle/TrainingPanel.h"
#include "ui/menu/BattlePanel.h"
#include "ui/menu/BottomMenu.h"
#include "ui/menu/MainMenuBotButton.h"
#include "ui/menu/MenuPages.h"
#include "ui/menu/PageScroll.h"
#include "ui/menu/PanelHolder.h"
#include "ui/menu/SelectChapter.h"
#include "ui/settings/QuitConfirm.h"

namespace {

using eng::GamepadButton;
using eng::Key;
using Type = eng::InputEvent::Type;

class MenuKeys : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        RegisterMenuPages();  // the pages the game mounts
    }
    const eng::UiSystem& ui() { return *eng::UiSystem::Current(); }
    /// A frame of the window: the game runs, then the focus keeps to what can be reached.
    void Step(double seconds) {
        Run(seconds);
        nav.Update(ui());
    }
    void Press(Key k) {
        nav.Handle(ui(), eng::InputEvent::KeyEvent(Type::KeyDown, k));
        Step(1.0 / 60);
    }
    void Press(GamepadButton b) {
        nav.Handle(ui(), eng::InputEvent::Button(Type::GamepadButtonDown, b));
        Step(1.0 / 60);
    }
    /// Where the focus is, as its path below the canvas.
    std::string Focused() {
        eng::Selectable* s = nav.focused();
        if (!s) return "";
        const std::string path = eng::UiSystem::PathOf(s->gameObject());
        return path.substr(path.find('/') + 1);
    }
    /// The path's last two parts ("craftSlot2/slotButton").
    std::string FocusedTail() {
        const std::string p = Focused();
        const size_t last = p.rfind('/');
        const size_t before =
            last == std::string::npos || last == 0 ? std::string::npos : p.rfind('/', last - 1);
        return before == std::string::npos ? p : p.substr(before + 1);
    }
    int SelectedButtons() {
        int n = 0;
        for (const auto& b : Find<PanelHolder>()->bottomButtons) n += b && b->selected();
        return n;
    }
    bool Selected(int page) {
        return Find<PanelHolder>()->bottomButtons[static_cast<size_t>(page - 1)]->selected();
    }

    FocusNavigator nav;
};

TEST_F(MenuKeys, ThePageKeysTurnThePagesAndBackLeadsToTheStartPage) {
    OpenMenu();
    PanelHolder& h = *Find<PanelHolder>();
    Press(Key::Q);
    EXPECT_EQ(h.currentPage, 2);
    Press(Key::Q);  // the pages are still moving
    EXPECT_EQ(h.currentPage, 2);
    Step(0.4);
    Press(GamepadButton::LeftShoulder);
    Step(0.4);
    Press(GamepadButton::LeftShoulder);  // the first page has none left of it
    EXPECT_EQ(h.currentPage, 1);
    EXPECT_TRUE(Selected(1));
    EXPECT_EQ(SelectedButtons(), 1);
    Press(Key::Escape);
    EXPECT_EQ(h.currentPage, 3);
    EXPECT_TRUE(Selected(3));
    EXPECT_EQ(SelectedButtons(), 1);
    Step(0.4);
    // On the start page back asks whether to quit; back again stays.
    EXPECT_TRUE(nav.Back(ui()));
    Step(0.6);
    EXPECT_NE(engine.scene().FindObjectOfType<QuitConfirm>(), nullptr);
    Press(Key::Escape);
    Step(0.6);
    EXPECT_EQ(engine.scene().FindObjectOfType<QuitConfirm>(), nullptr);
    EXPECT_EQ(h.currentPage, 3);
    Press(GamepadButton::RightShoulder);
    Step(0.4);
    Press(Key::E);  // the skills page is the last one
    EXPECT_EQ(h.currentPage, 4);
    // The heroes page, above the others with the bottom menu away, is left by back alone (its own back
    // button, or ours when it has none).
    h.GoChangeHeroPage();
    Step(0.6);
    Press(GamepadButton::LeftShoulder);
    EXPECT_EQ(h.currentPage, 5);
    Press(GamepadButton::B);
    Step(0.6);
    EXPECT_NE(h.currentPage, 5);
    EXPECT_FALSE(Find<BottomMenu>()->hidden());
}

// The focus follows the page keys along the bottom menu, so Enter does not lead back to the page left.
TEST_F(MenuKeys, ThePageKeysTakeAFocusOnTheBottomMenuAlong) {
    OpenMenu();
    PanelHolder& h = *Find<PanelHolder>();
    auto button = [&](int page) {
        return h.bottomButtons[static_cast<size_t>(page - 1)]->GetComponent<eng::Button>();
    };
    nav.shown = true;
    nav.Focus(button(3));
    for (auto [key, page] : {std::pair{Key::Q, 2}, {Key::E, 3}, {Key::E, 4}}) {
        Press(key);
        Step(0.4);
        EXPECT_EQ(h.currentPage, page);
        EXPECT_EQ(nav.focused(), button(page))
            << "focus on " << Focused() << " with page " << page << " in view";
    }
    Press(Key::Return);
    Step(0.4);
    EXPECT_EQ(h.currentPage, 4);
}

TEST_F(MenuKeys, APopupTakesTheKeysUntilBackClosesIt) {
    OpenMenu();
    PanelHolder& h = *Find<PanelHolder>();
    Find<BattlePanel>()->CampaignPopUp();
    Step(0.6);
    Press(Key::Q);
    EXPECT_EQ(h.currentPage, 3);
    Press(Key::Escape);
    Step(0.5);
    EXPECT_EQ(Find<SelectChapter>(), nullptr);
    EXPECT_EQ(h.currentPage, 3);
    // With the popup gone the page keys work again.
    Press(Key::Q);
    EXPECT_EQ(h.currentPage, 2);
}

TEST_F(MenuKeys, TheFocusWalksTheSlotsTheBottomMenuAndThePlates) {
    OpenMenu();
    Press(Key::Down);  // the first key shows the focus where a player starts: the battle button
    EXPECT_EQ(FocusedTail(), "Page3/playButton");
    for (int i = 0; i < 8 && Focused().find("craftSlot") == std::string::npos; ++i) Press(Key::Down);
    ASSERT_NE(Focused().find("craftSlot"), std::string::npos) << Focused();
    for (int i = 0; i < 4; ++i) Press(Key::Left);
    EXPECT_EQ(FocusedTail(), "craftSlot0/slotButton");
    std::vector<std::string> slots{FocusedTail()};
    for (int i = 0; i < 4; ++i) {
        Press(Key::Right);
        slots.push_back(FocusedTail());
    }
    EXPECT_EQ(slots, (std::vector<std::string>{"craftSlot0/slotButton", "craftSlot1/slotButton",
                                               "craftSlot2/slotButton", "craftSlot3/slotButton",
                                               "craftSlot3/slotButton"}));
    // Below the slots, the bottom menu: Left and Right along it, Enter chooses the page.
    Press(Key::Down);
    EXPECT_EQ(FocusedTail(), "bottomRow/skillsButton");
    Press(Key::Left);
    Press(Key::Left);
    EXPECT_EQ(FocusedTail(), "bottomRow/inventoryButton");
    Press(Key::Return);
    Step(0.4);
    EXPECT_EQ(Find<PanelHolder>()->currentPage, 2);
    EXPECT_EQ(FocusedTail(), "bottomRow/inventoryButton");
    Press(Key::Right);
    Press(Key::Return);
    Step(0.4);
    EXPECT_EQ(Find<PanelHolder>()->currentPage, 3);

    // The chapter plates, top to bottom, each by its own button; the locked one is reached too.
    PlayerStats::maxChapter = 215;
    Find<BattlePanel>()->CampaignPopUp();
    Step(0.6);
    std::vector<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        Press(Key::Down);
        if (seen.empty() || seen.back() != FocusedTail()) seen.push_back(FocusedTail());
    }
    const std::vector<std::string> plates{"chapterPlate1/btnEnter", "chapterPlate2/btnEnter",
                                          "chapterPlate3/btnGray", "SelectChapter/closeButton"};
    auto at = std::find(seen.begin(), seen.end(), plates.front());
    ASSERT_NE(at, seen.end()) << ::testing::PrintToString(seen);
    EXPECT_EQ(std::vector<std::string>(at, seen.end()), plates);
    // Up again and Enter on the second plate plays its chapter.
    Register("c2_16");
    Press(Key::Up);
    Press(Key::Up);
    EXPECT_EQ(FocusedTail(), "chapterPlate2/btnEnter");
    Press(Key::Return);
    Step(0.1);
    EXPECT_EQ(engine.activeSceneName(), "c2_16");
}

// A page longer than the screen: moving the focus past the last row in sight scrolls the next one in, and
// back up again.
TEST_F(MenuKeys, TheFocusScrollsThroughTheInventory) {
    for (int i = 0; i < 60; ++i)
        PlayerStats::GenerateItemByLvlTypeGrade("weapon", 1, "green", true, -1, false);
    OpenMenu();
    Press(Key::Q);
    Step(0.5);
    ASSERT_EQ(Find<PanelHolder>()->currentPage, 2);
    PageScroll* scroll = nullptr;
    for (PageScroll* p : engine.scene().FindObjectsOfType<PageScroll>())
        if (p->gameObject().activeInHierarchy()) scroll = p;
    ASSERT_NE(scroll, nullptr);
    const float top = scroll->normalizedPosition().y;
    Press(Key::Down);
    for (int i = 0; i < 40; ++i) {
        Press(Key::Down);
        const auto reach = nav.Reachable(ui());
        ASSERT_NE(std::find(reach.begin(), reach.end(), nav.focused()), reach.end())
            << "the focus went out of sight at " << Focused();
    }
    EXPECT_LT(scroll->normalizedPosition().y, top - 0.5f) << Focused();
    for (int i = 0; i < 40; ++i) Press(Key::Up);
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, top) << Focused();
}

TEST_F(MenuKeys, TheTutorialIsPlayedWithEnterAloneAndBackCannotLeaveIt) {
    Register("c1_4");
    PlayerStats::maxChapter = 103;
    PlayerStats::isTutorialFinished = false;
    PlayerStats::AddCraftPartsToInventory("gray", 30, false);
    MainMenuCanvas& m = OpenMenu(2.2);
    ASSERT_TRUE(m.trainingMode);
    TrainingPanel& t = *Find<TrainingPanel>();
    Press(GamepadButton::B);
    Press(Key::Q);
    EXPECT_EQ(Find<PanelHolder>()->currentPage, 3);
    EXPECT_EQ(t.step, 1);
    Press(Key::Return);  // shows the focus: the overlay's button is all there is
    EXPECT_EQ(Focused(), "TrainingFlow/allScreenButton");
    Press(Key::Return);
    EXPECT_EQ(t.step, 2);
    Step(0.6);
    Press(Key::Return);  // the craft popup's only button in the tutorial
    EXPECT_EQ(PlayerStats::craftingList.size(), 1u);
    Step(5.5);
    Press(Key::Return);
    EXPECT_EQ(t.step, 3);
    Step(4);
    Press(Key::Escape);  // the chest of the tutorial has no way back
    EXPECT_EQ(Focused(), "OpenCase/btnEquipBattle");
    Press(GamepadButton::A);
    Step(0.1);
    EXPECT_EQ(engine.activeSceneName(), "c1_4");
}

}  // namespace
