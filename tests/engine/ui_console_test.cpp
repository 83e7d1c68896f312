// The console's ui commands against a small popup.
#include <gtest/gtest.h>

#include "engine/console/Console.h"
#include "engine/ui/UiCommands.h"
#include "ui_fixture.h"

using namespace eng;

namespace {

// Builds a popup on the fixture's canvas with three children in a fixed order: the timer image, a
// button with a label, and a hidden button. The tree test finds them by the indexes 0, 1 and 2, so
// a new widget belongs after them.
class UiConsoleTest : public UiTest {
protected:
    UiConsoleTest() {
        RegisterUiCommands(console);
        auto& popup = PlaceImage("PopupYouDied", nullptr, {0.5f, 0.5f}, {}, {800, 800}).gameObject();
        auto& timer = PlaceImage("imageToFill", &popup, {0.5f, 1}, {0, -100}, {200, 200});
        timer.type = Image::Type::Filled;
        timer.fillAmount = 0.25f;
        auto& yes = PlaceButton("yesCrystalButton", &popup, {0.5f, 0}, {-150, 100}, {250, 100}, &yesClicks);
        // The label is a child of the button, which lets the tests ask for the button's text and
        // click through its label.
        auto& label = engine.scene().CreateObject("Text", &yes.transform());
        label.AddComponent<RectTransform>().Stretch();
        label.AddComponent<Text>("25");
        PlaceButton("yesAdsButton", &popup, {0.5f, 0}, {150, 100}, {250, 100}).gameObject().SetActive(false);
        Layout();
    }
    // The result of Execute is dereferenced without a check, so pass only lines that the console
    // answers.
    std::string Run(const std::string& line) { return *console.Execute(line); }

    Console console;
    int yesClicks = 0;
};

TEST_F(UiConsoleTest, TreeListsWidgetsWithTypesVisibilityTextsAndFills) {
    // The answer is parsed as JSON, so the checks do not depend on spacing or on the order of
    // fields.
    Json tree = Json::parse(Run("ui tree"));
    ASSERT_EQ(tree.size(), 1u);
    EXPECT_EQ(tree[0]["name"], "MenuCanvas");
    EXPECT_EQ(tree[0]["type"], "Canvas");
    const Json& popup = tree[0]["children"][0];
    EXPECT_EQ(popup["name"], "PopupYouDied");
    EXPECT_EQ(popup["type"], "Image");
    EXPECT_EQ(popup["children"][0]["fill"], 0.25);
    const Json& yes = popup["children"][1];
    EXPECT_EQ(yes["type"], "Button");
    EXPECT_EQ(yes["interactable"], true);
    EXPECT_EQ(yes["children"][0]["text"], "25");
    // A hidden widget stays in the tree and is marked as not visible.
    EXPECT_EQ(popup["children"][2]["visible"], false);

    // A bar over an enemy is a canvas of its own, listed only on request.
    engine.scene().CreateObject("HealthBar").AddComponent<Canvas>().worldSpace = true;
    EXPECT_EQ(Json::parse(Run("ui tree")).size(), 1u);
    EXPECT_EQ(Json::parse(Run("ui tree all")).size(), 2u);
}

TEST_F(UiConsoleTest, CommandsAnswerOrNameTheFault) {
    struct Case {
        const char* line;
        const char* out;
    };
    // Paths may be a bare name, a tail of the full path, or quoted, while errors that concern a
    // found widget give its full path. Asking a button for its text returns that of its label.
    // Each click listed here is refused, so the cases do not affect one another.
    const Case cases[] = {
        {"ui text yesCrystalButton", "\"25\""},
        {"ui text PopupYouDied/yesCrystalButton/Text", "\"25\""},
        {"ui visible yesAdsButton", "false"},
        {"ui visible \"MenuCanvas/PopupYouDied\"", "true"},
        {"ui click yesAdsButton", "error: 'MenuCanvas/PopupYouDied/yesAdsButton' is hidden"},
        {"ui click imageToFill", "error: 'MenuCanvas/PopupYouDied/imageToFill' is not a button"},
        {"ui text imageToFill", "error: 'MenuCanvas/PopupYouDied/imageToFill' has no text"},
        {"ui visible nothingHere", "error: no widget 'nothingHere'"},
        {"ui click", "error: usage: ui click PATH"},
        {"ui spin", "error: unknown ui command: spin"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.out) << c.line;
}

TEST_F(UiConsoleTest, ClickTapsOnlyWhatThePlayerCouldTap) {
    // A click on the label counts as a click on the button that holds it. Success is answered with
    // "null".
    EXPECT_EQ(Run("ui click yesCrystalButton/Text"), "null");
    EXPECT_EQ(yesClicks, 1);
    auto* yes = ui().FindWidget("yesCrystalButton")->GetComponent<Button>();
    yes->interactable = false;
    EXPECT_EQ(Run("ui click yesCrystalButton"),
              "error: 'MenuCanvas/PopupYouDied/yesCrystalButton' is not interactable");
    yes->interactable = true;
    // Added to the canvas after the popup, so it is drawn on top, and at 2000 by 3000 it covers
    // the whole 1080 by 1920 window. The layout must run again before its rectangle can count.
    auto& black = PlaceImage("black", nullptr, {0.5f, 0.5f}, {}, {2000, 3000});
    Layout();
    EXPECT_EQ(Run("ui click yesCrystalButton"),
              "error: 'MenuCanvas/PopupYouDied/yesCrystalButton' is covered by 'MenuCanvas/black'");
    black.gameObject().SetActive(false);
    EXPECT_EQ(Run("ui click yesCrystalButton"), "null");
    // Only the two accepted clicks are counted. The refused ones did not reach the handler.
    EXPECT_EQ(yesClicks, 2);
}

}  // namespace
