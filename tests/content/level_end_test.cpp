// The end of a real level scene: the last kill, the gate and the screens after it.
#include "../enemies/LevelFixture.h"
#include "battle/GateControllerSoviet.h"
#include "engine/ui/UiSystem.h"

namespace {

class LevelEnd : public LevelFixture {
protected:
    bool ResultsShown() {
        eng::UiSystem* ui = eng::UiSystem::Current();
        return ui && ui->FindWidget("MenuCanvas/PopUpGameResults") != nullptr;
    }
};

}  // namespace

// Pressed against the closed gate at the last kill, the hero overlaps the gate the moment it turns into a
// trigger: that touch must not pass the gate before the results popup has been answered.
TEST_F(LevelEnd, PressingOnTheGateAtTheLastKillKeepsTheResults) {
    eng::Json doc = TestLevel(eng::Json::array({Walker(6, 8)}), "c1_2");
    doc["hero"]["position"] = {0, 29.3};
    Enter(doc);
    auto* gate = scene().FindObjectOfType<GateControllerSoviet>();
    ASSERT_NE(gate, nullptr);
    int entries = 0;
    {
        eng::Subscription sub(gate->PlayerEnteredGateEvent, [&] { ++entries; });
        eng::Input::SetBotStick(eng::Vec2{0, 1});  // walking into the gate
        Run(1.0);
        EXPECT_GT(hero().transform().position().z, 29.3f);
        Enemy& last = EnemyOf(Zombie(0));
        last.hit(last.health, false, true, false);
        Run(3.0);
    }
    EXPECT_GE(entries, 1) << "the hero never touched the opened gate";
    EXPECT_EQ(engine().activeSceneName(), "c1_2") << "the gate was passed before the results";
    ASSERT_TRUE(SceneDirector::lastReport.has_value());
    EXPECT_EQ(SceneDirector::lastReport->screen, "ShowGameResultsPopup");
    EXPECT_TRUE(ResultsShown());
    // The results' next-level button is the way on.
    director().PlayNextLevel(0.3f);
    Run(1.0);
    EXPECT_EQ(engine().activeSceneName(), "c1_3");
}
