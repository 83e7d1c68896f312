// The store's rating question after the designated levels: it waits until the level-end screens are behind
// the player, shows stars, and a stray Enter never rates the game.
#include "ScreensFixture.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "services/ReviewService.h"
#include "ui/battle/BattleScreens.h"
#include "ui/menu/ShopPopupBlack.h"

namespace {

class ReviewPrompt : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        eng::PlayerPrefs::DeleteKey(ReviewService::kChoiceKey);
        ReviewService::mayOpen = CalmForTheRatingDialog;
        Config::googleBuild = true;
    }
    void TearDown() override {
        ReviewService::mayOpen = nullptr;
        eng::PlayerPrefs::DeleteKey(ReviewService::kChoiceKey);
        ScreensFixture::TearDown();
    }
};

}  // namespace

TEST_F(ReviewPrompt, TheQuestionWaitsUntilThePlayerIsOutOfTheLevel) {
    Load("c1_4");
    KillAll();
    Run(2.5);  // the fortune wheel of the fourth level is up
    ReviewService& r = Services::review();
    EXPECT_TRUE(r.waiting());
    EXPECT_FALSE(r.dialogOpen());
    EXPECT_EQ(Widget("ReviewCanvas"), nullptr);

    // Out in the menu, a popup still comes first.
    engine.LoadSceneNow("MainMenu");
    eng::GameObject& canvas = engine.scene().CreateObject("Menu");
    canvas.AddComponent<eng::Canvas>();
    eng::GameObject& black = eng::Instantiate(ShopPopupBlack::MakeTemplate(), &canvas.transform());
    Run(0.5);
    EXPECT_TRUE(r.waiting());
    eng::Destroy(black);
    Run(0.1);
    ASSERT_TRUE(r.dialogOpen());
    const std::string panel = "ReviewCanvas/Backdrop/Panel/";
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(Widget(panel + "Star" + std::to_string(i))->GetComponent<eng::Image>()->sprite, "star");
    EXPECT_TRUE(Widget(panel + "NotNow")->GetComponent<eng::Button>()->firstFocus);
    EXPECT_FALSE(Widget(panel + "Star1")->GetComponent<eng::Button>()->firstFocus);
    ASSERT_TRUE(Tap(panel + "Star5"));
    EXPECT_EQ(ReviewService::StoredChoice(), 5);
}
