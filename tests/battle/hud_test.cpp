// The battle HUD: stage bar, adventures timer, heal-kit cooldown, floating messages.
#include "BattleFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/battle/DeadPopup.h"
#include "ui/menu/SimpleMessagePopup.h"

namespace {

// Every test works on the DeadPopup found on the "MenuCanvas" object, which holds the whole battle
// HUD and not just the death dialog.
class Hud : public BattleFixture {
protected:
    // This hides the fixture's Load, so the call inside must name BattleFixture explicitly.
    DeadPopup& Load(const std::string& level) {
        LevelLayout s;
        s.enemies = {{0, 0, 20}};
        BattleFixture::Load(level, s);
        Run(0.05f);
        return *engine.scene().Find("MenuCanvas")->GetComponent<DeadPopup>();
    }
};

// Stages have five levels. For level 7, (7 - 1) / 5 + 1 gives stage 2 and (7 - 1) % 5 + 1 gives
// level 2 of it, so the bar stands at 2/5 = 0.4. Level 5 still belongs to stage 1 and fills the
// bar. The text and slider are the ones the adventures timer uses, hence the check that the timer
// is off.
TEST_F(Hud, TheCampaignStageBarShowsTheLevelWithinItsStage) {
    struct Case {
        const char* level;
        const char* stage;
        const char* inStage;
        float bar;
        const char* progress;
    };
    const Case cases[] = {{"c1_7", "Stage 2", "Level 2/5", 0.4f, "7/30"},
                          {"c1_5", "Stage 1", "Level 5/5", 1.f, "5/30"},
                          {"c2_26", "Stage 6", "Level 1/5", 0.2f, "26/30"}};
    for (const Case& c : cases) {
        SceneDirector::Instance.Reset();
        DeadPopup& hud = Load(c.level);
        EXPECT_EQ(hud.campaignStageText->text, c.stage);
        EXPECT_EQ(hud.adventuresTimerText->text, c.inStage);
        EXPECT_FLOAT_EQ(hud.adventuresTimerSlider->value(), c.bar);
        EXPECT_EQ(hud.levelProgressText->text, c.progress);
        EXPECT_FALSE(hud.adventuresTimerEnabled);
    }
}

// The timer counts whole seconds: 1.5 s into a 3 s countdown one step has passed and the text
// reads "2s". The slider follows that whole number, not the exact time, and fills up as time runs
// out.
TEST_F(Hud, TheAdventuresTimerRunsOutIntoNoExtraLoot) {
    DeadPopup& hud = Load("c1_11");
    hud.StartAdventuresTimer(3);
    EXPECT_EQ(hud.adventuresTimerText->text, "3s");
    Run(1.5f);
    EXPECT_EQ(hud.adventuresTimerText->text, "2s");
    EXPECT_NEAR(hud.adventuresTimerSlider->value(), 1 - 2.f / Config::adventuresTime, 1e-5);
    Run(2);
    EXPECT_EQ(hud.adventuresTimerText->text, "No extra loot");
    EXPECT_FALSE(hud.adventuresTimerEnabled);
}

// The HUD reacts inside SetHealKitsCount, with no frame needed. Only a falling count starts the
// sweep: going up to 2 leaves the mask at 0, going down to 1 sets it to 1, and it then shrinks
// evenly to 0.
TEST_F(Hud, UsingAHealKitStartsTheCooldownSweep) {
    DeadPopup& hud = Load("c1_11");
    PlayerStats::SetHealKitsCount(2);  // gaining kits only pulses the counter
    EXPECT_EQ(hud.healKitsText->text, "2");
    EXPECT_FLOAT_EQ(hud.healKitCooldownDarkMask->fillAmount, 0);
    PlayerStats::SetHealKitsCount(1);
    EXPECT_FLOAT_EQ(hud.healKitCooldownDarkMask->fillAmount, 1);
    const float sweep = static_cast<float>(Config::healthKitCooldown) - 1;  // 39 s
    Run(sweep / 2);
    // The tolerance of 0.01 equals 0.39 s of the sweep, which leaves room for frame steps.
    EXPECT_NEAR(hud.healKitCooldownDarkMask->fillAmount, 0.5f, 0.01f);
    Run(sweep / 2 + 0.1f);
    EXPECT_FLOAT_EQ(hud.healKitCooldownDarkMask->fillAmount, 0);
    EXPECT_FLOAT_EQ(hud.fill, 0);
}

TEST_F(Hud, AMessageRisesAndGoes) {
    DeadPopup& hud = Load("c1_11");
    hud.HealthKitsClick();
    Run(0.05f);
    auto messages = engine.scene().FindObjectsOfType<SimpleMessagePopup>();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->textToChange->text, "Used automatically when health is below 40%");
    // The reference turns false once the popup is destroyed; the raw pointer in the list could not
    // tell.
    eng::Ref<SimpleMessagePopup> ref(messages[0]);
    Run(1.2f);
    ASSERT_TRUE(ref);
    EXPECT_GT(ref->GetComponent<eng::RectTransform>()->anchoredPosition().y, 150);
    Run(0.2f);
    // About 1.45 s after the click; at 1.25 s the message was still there.
    EXPECT_FALSE(ref);
}

TEST_F(Hud, TheGoBannerGrowsAndHides) {
    DeadPopup& hud = Load("c1_11");
    Run(2.1f);  // the general agro shows it
    EXPECT_TRUE(hud.GoText->gameObject().activeSelf());
    Run(3);
    EXPECT_FALSE(hud.GoText->gameObject().activeSelf());
    EXPECT_NEAR(hud.GoText->color.a, 0, 1e-5);
}

// With no lives left, the dialog hides the button that spends one, and the way on is to restart
// the chapter and pick a weapon. The first pick wins: the second call changes neither the weapon
// nor the scene.
TEST_F(Hud, TheLivesDialogRestartsTheChapterOnce) {
    DeadPopup& hud = Load("c1_11");
    SceneDirector::livesLeft = 0;
    hud.Show();
    EXPECT_TRUE(hud.baseDialog->activeSelf());
    EXPECT_FALSE(hud.useLiveButton->activeSelf());
    EXPECT_EQ(hud.baseDialogCountLivesText->text, "Lives left: 0");
    hud.RestartChapter();
    EXPECT_TRUE(hud.chooseWeaponDialog->activeSelf());
    // Both possible targets exist as empty scenes, so the final check shows which one was chosen
    // rather than which one could be loaded.
    engine.RegisterScene("c2_1", [](eng::Scene&) {});
    engine.RegisterScene("c1_1", [](eng::Scene&) {});
    hud.RestartChapterWIthWeapon("snipe");
    hud.RestartChapterWIthWeapon("pistol");
    EXPECT_EQ(SceneDirector::sceneWeapon, "snipe");
    Run(0.05f);
    EXPECT_EQ(engine.activeSceneName(), "c2_1");
}

}  // namespace
