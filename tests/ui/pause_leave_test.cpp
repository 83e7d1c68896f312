// Leaving a level for a menu that cannot be loaded: the results and the pause stay up, with their input.
#include "ScreensFixture.h"
#include "ui/SceneRequest.h"
#include "ui/battle/PopUpGameResults.h"
#include "ui/battle/PopUpPause.h"

namespace {

class Leave : public ScreensFixture {
protected:
    Leave() { withMenu = false; }
};

TEST_F(Leave, TheMenuButtonOfTheResultsIsRefusedWhenTheMenuCannotLoad) {
    Load("c1_7");
    director().levelFinished = true;
    director().ShowGameResultsPopup();
    Run(2.6);
    PopUpGameResults& r = *Find<PopUpGameResults>();
    r.EndClick();
    Run(1);
    EXPECT_FALSE(r.endClicked);
    EXPECT_EQ(r.transform().localScale.x, 1);
    EXPECT_EQ(engine.activeSceneName(), "c1_7");
    EXPECT_EQ(Messages().back(), SceneRequest::kMessage);
}

TEST_F(Leave, LeavingFromThePauseIsRefusedWhileThePauseStands) {
    Load("c1_7");
    director().PauseGame();
    Run(0.6);
    PopUpPause& p = *Find<PopUpPause>();
    p.EndGame();
    Run(0.1);
    EXPECT_EQ(eng::Time::timeScale(), 0);
    EXPECT_NE(Find<PopUpPause>(), nullptr);
    EXPECT_EQ(engine.activeSceneName(), "c1_7");
}

}  // namespace
