// The battle canvas's first-level hint and what the HUD says about the level.
#include "ScreensFixture.h"
#include "engine/input/Input.h"

namespace {

// The tests load a level, feed input events and read the texts on the battle canvas. The device
// used last decides the wording of the hint, and moving the hero removes it for good. The input
// state is static, so it is reset before and after each test.
class Hint : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        eng::Input::Reset();
    }
    void TearDown() override {
        eng::Input::Reset();
        ScreensFixture::TearDown();
    }
};

}  // namespace

TEST_F(Hint, TheFirstLevelSaysHowToMoveUntilTheHeroHasMoved) {
    Load("c1_1");
    ASSERT_TRUE(Visible("MenuCanvas/MoveHint"));
    // Before any device was used, every way; then the one used last.
    EXPECT_NE(TextOf("MenuCanvas/MoveHint/HowText").find("left stick"), std::string::npos);
    EXPECT_NE(TextOf("MenuCanvas/MoveHint/HowText").find("WASD"), std::string::npos);
    EXPECT_NE(TextOf("MenuCanvas/MoveHint/ShootText").find("automatic"), std::string::npos);
    // Neither this button nor Tab below moves the hero; they only change which device was used
    // last.
    eng::Input::Process(
        eng::InputEvent::Button(eng::InputEvent::Type::GamepadButtonDown, eng::GamepadButton::Y));
    Run(0.1);
    EXPECT_EQ(TextOf("MenuCanvas/MoveHint/HowText"), "Move with the left stick");
    eng::Input::Process(eng::InputEvent::KeyEvent(eng::InputEvent::Type::KeyDown, eng::Key::Tab));
    Run(0.1);
    EXPECT_EQ(TextOf("MenuCanvas/MoveHint/HowText"), "Move with WASD or the arrows");
    Run(2);
    EXPECT_TRUE(Visible("MenuCanvas/MoveHint")) << "gone before the hero moved";

    eng::Input::SetBotStick(eng::Vec2{0, 1});
    Run(1);
    // The stick is released so that the hint gets a chance to return while the hero stands still.
    eng::Input::SetBotStick(std::nullopt);
    EXPECT_FALSE(Visible("MenuCanvas/MoveHint"));
    Run(1);
    EXPECT_FALSE(Visible("MenuCanvas/MoveHint")) << "the hint came back";
}

TEST_F(Hint, OtherLevelsHaveNoHintAndTheHudNamesTheChapter) {
    Load("c1_2");
    EXPECT_FALSE(Visible("MenuCanvas/MoveHint"));
    // rfind from position 0 tests that the text begins with the chapter name.
    EXPECT_EQ(TextOf("MenuCanvas/ChapterText").rfind("Chapter 1", 0), 0u) << TextOf("MenuCanvas/ChapterText");
    PlayerStats::SetGold(123456789);
    Run(0.1);
    // Thousands are cut off, not rounded: 123456789 shows as 123456k.
    EXPECT_EQ(TextOf("MenuCanvas/CoinsText"), "123456k");
}
