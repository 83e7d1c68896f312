// Screens as data: every popup template builds from its layout file with the widgets its code binds,
// a faulty layout names its file and field, and the grades read by colour and by mark.
#include <functional>
#include <set>

#include "ScreensFixture.h"
#include "engine/ui/Image.h"
#include "ui/UiLayout.h"
#include "ui/UiStyle.h"
#include "ui/battle/LuckyWheelItemScript.h"
#include "ui/battle/Pause.h"
#include "ui/battle/PopUpFortune.h"
#include "ui/battle/PopUpGameResults.h"
#include "ui/battle/PopUpHealerPack.h"
#include "ui/battle/PopUpPause.h"
#include "ui/battle/PopUpWeaponPromo.h"
#include "ui/battle/PopupYouDied.h"
#include "ui/menu/AreYouSurePopup.h"
#include "ui/menu/FreeOfferConfirm.h"
#include "ui/menu/GetGemsPopup.h"
#include "ui/menu/GetPremPopup.h"
#include "ui/menu/ShopPopupBlack.h"

namespace {

// Checks the UI built from layout data at three depths. Some tests only instantiate popup
// templates or feed small JSON documents straight to UiLayout, comparing the errors it throws.
// Others read the grade looks from UiStyle and then check that the fortune wheel's tiles carry
// those same looks. The last one measures screen rectangles after a layout pass. Tests that need a
// parent for popups load a level first and use the director's dieMenuCanvas.
class Layouts : public ScreensFixture {};

TEST_F(Layouts, EveryTemplateBuildsFromItsLayout) {
    Load("c1_1");
    eng::Transform* hud = &director().dieMenuCanvas->transform();
    const eng::Template templates[] = {PopupYouDied::MakeTemplate(),
                                       PopUpGameResults::MakeTemplate(),
                                       PopUpFortune::MakeTemplate(),
                                       LuckyWheelItemScript::MakeTemplate(),
                                       PopUpPause::MakeTemplate(),
                                       AreYouSurePopup::MakeTemplate(),
                                       PopUpHealerPack::MakeTemplate(),
                                       PopUpSpecialPromo::MakeTemplate(),
                                       GetGemsPopup::MakeTemplate(),
                                       GetPremPopup::MakeTemplate(),
                                       FreeOfferConfirm::MakeTemplate(),
                                       ShopPopupBlack::MakeTemplate(),
                                       Pause::MakeTemplate()};
    // The try block sits inside the loop, so a LayoutError is recorded against its template and
    // the remaining templates are still built. An exception of another type would leave the loop
    // and end the test.
    for (const eng::Template& t : templates) {
        try {
            eng::GameObject& go = engine.scene().Instantiate(t, hud);
            EXPECT_EQ(go.name, t.name());
        } catch (const LayoutError& e) {
            ADD_FAILURE() << t.name() << ": " << e.what();
        }
    }
}

// The expected text is the document name given to UiLayout, then the widget and field, then the
// reason. In the first case the misspelt key "colour" on widget "t" gives "bad.json: t.colour: not
// a field of a text".
TEST_F(Layouts, AFaultyLayoutNamesItsFileAndField) {
    struct Case {
        const char* doc;
        const char* message;
    } cases[] = {
        {R"({"name": "p", "type": "panel", "children": [{"name": "t", "type": "text", "colour": "text"}]})",
         "bad.json: t.colour: not a field of a text"},
        {R"({"name": "p", "children": [{"name": "t", "type": "text", "color": "nope"}]})",
         "bad.json: t.color: no colour named 'nope'"},
        {R"({"name": "p", "children": [{"name": "b", "type": "button", "style": "shiny"}]})",
         "bad.json: b.style: no button style 'shiny'"},
        {R"({"name": "p", "children": [{"name": "a", "type": "group"}, {"name": "a", "type": "group"}]})",
         "bad.json: the name 'a' is used twice"},
        {R"({"name": "p", "children": [{"name": "w", "type": "widget"}]})",
         "bad.json: w.type: unknown widget type 'widget'"},
        {R"({"name": "p", "children": [{"name": "g", "pos": [1]}]})", "bad.json: g.pos: expected [x, y]"},
        {R"({"name": "p", "children": [{"type": "group"}]})",
         "bad.json: p.children: every widget needs a \"name\""},
    };
    for (const Case& c : cases) {
        // Each case gets its own root, so widgets built before a throw are not under the root of
        // the next case.
        eng::GameObject& root = engine.scene().CreateObject("root");
        const eng::Json doc = eng::Json::parse(c.doc);
        try {
            UiLayout layout(root, doc, "bad.json");
            // Reached only when the constructor returned without throwing, which means the faulty
            // document was taken as valid.
            ADD_FAILURE() << "accepted: " << c.doc;
        } catch (const LayoutError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // This document builds without error; the errors below come from the lookups. The setting "n"
    // holds a string, so reading it as an int throws, while the absent key quietly yields the
    // fallback 7.
    eng::GameObject& root = engine.scene().CreateObject("root");
    const eng::Json doc = eng::Json::parse(R"({"name": "p", "settings": {"n": "x"}})");
    UiLayout layout(root, doc, "ok.json");
    EXPECT_THROW(layout.Object("missing"), LayoutError);
    EXPECT_THROW(layout.Setting<int>("n", 0), LayoutError);
    EXPECT_EQ(layout.Setting<int>("absent", 7), 7);
}

TEST_F(Layouts, GradesDifferInColourAndInMark) {
    const UiStyle& style = UiStyle::Get();
    // Sets drop duplicates, so a size of 5 proves that no two grades share a value. If two grades
    // had the same mark, the size would be 4.
    std::set<std::string> marks;
    std::set<std::tuple<float, float, float>> colours;
    for (const char* g : {"gray", "green", "blue", "purple", "orange"}) {
        const UiStyle::GradeLook& look = style.Grade(g);
        EXPECT_FALSE(look.mark.empty()) << g;
        marks.insert(look.mark);
        colours.insert({look.color.r, look.color.g, look.color.b});
    }
    EXPECT_EQ(marks.size(), 5u);
    EXPECT_EQ(colours.size(), 5u);
}

TEST_F(Layouts, WheelTilesOfPartsCarryTheirGrade) {
    Load("c1_4");
    // The flag is set by hand, so the wheel can be opened without playing the level through.
    director().levelFinished = true;
    director().StartFortuneWheel();
    Run(0.6);
    int parts = 0;
    for (LuckyWheelItemScript* tile : engine.scene().FindObjectsOfType<LuckyWheelItemScript>()) {
        const std::string& type = tile->item->type;
        // With a start position of 0, rfind can match only at the front, which makes this a prefix
        // test. For "parts-green" it holds, and substr(6) below leaves the grade "green".
        const bool isParts = type.rfind("parts-", 0) == 0;
        // Compared for both kinds of tile: the mark must show on parts and stay hidden on other
        // items.
        EXPECT_EQ(tile->gradeMark->gameObject().activeSelf(), isParts) << type;
        if (!isParts) continue;
        ++parts;
        const UiStyle::GradeLook& look = UiStyle::Get().Grade(type.substr(6));
        EXPECT_EQ(tile->gradeMark->text, look.mark);
        EXPECT_EQ(tile->GetComponent<eng::Image>()->color, look.color);
        EXPECT_EQ(tile->titleText->text, "Parts");
    }
    // Without this count the test would pass on a wheel that has no parts tiles at all.
    EXPECT_EQ(parts, 3);
}

}  // namespace

// A crystal price reads as digits then the crystal: the right-aligned digits end before the icon starts
// (the icon lay over the last digit of "25" and "350").
TEST_F(Layouts, CrystalPricesKeepTheirDigitsClearOfTheIcon) {
    Load("c1_1");
    eng::Transform* hud = &director().dieMenuCanvas->transform();
    // Found by name below an object, hidden ones too.
    std::function<eng::GameObject*(eng::GameObject&, const std::string&)> below =
        [&](eng::GameObject& at, const std::string& name) -> eng::GameObject* {
        // Depth first: a child's own name is tested before its descendants, and the first match
        // wins. The lambda calls itself through the std::function it captures by reference.
        for (eng::Transform* c : at.transform().children()) {
            if (c->gameObject().name == name) return &c->gameObject();
            if (eng::GameObject* f = below(c->gameObject(), name)) return f;
        }
        return nullptr;
    };
    const std::pair<eng::Template, const char*> popups[] = {
        {PopupYouDied::MakeTemplate(), "yesCrystalButton"},
        {PopUpHealerPack::MakeTemplate(), "crystalsBtn"},
        {PopUpSpecialPromo::MakeTemplate(), "buyButton"}};
    for (const auto& [t, button] : popups) {
        eng::GameObject& go = engine.scene().Instantiate(t, hud);
        eng::GameObject* b = below(go, button);
        ASSERT_NE(b, nullptr) << t.name();
        // Switched on explicitly, so the button is measured whatever state the popup starts it in.
        b->SetActive(true);
        // No frame runs in this loop, so the layout pass is made by hand before the rectangles are
        // read.
        eng::UiSystem::Current()->Layout();
        // Searched below the button, not the whole popup, so widgets of the same name elsewhere in
        // it cannot be picked up.
        eng::GameObject *digits = below(*b, "crystalsCostText"), *icon = below(*b, "crystalsCostIcon");
        ASSERT_TRUE(digits && icon) << t.name();
        const eng::Rect d = digits->GetComponent<eng::RectTransform>()->ScreenRect(),
                        i = icon->GetComponent<eng::RectTransform>()->ScreenRect();
        // Compares the boxes, which is enough because right-aligned digits end at their box's
        // right edge. A box at x 40 with width 100 ends at 140, so an icon starting at 140 passes
        // and one at 139 fails.
        EXPECT_LE(d.x + d.width, i.x) << t.name();
        eng::Destroy(go);
    }
}
