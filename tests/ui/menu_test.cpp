// The main menu: its start (tutorial, continue question), the auto-save, the page row, the tablet layout,
// the chapter and adventures selection, the crafting screens and the tutorial's steps, and the scene
// requests that cannot be served.
#include <cmath>
#include <map>

#include "MenuFixture.h"
#include "battle/SceneDirector.h"
#include "data/Config.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "progression/CraftingItem.h"
#include "ui/SceneRequest.h"
#include "ui/battle/TrainingPanel.h"
#include "ui/menu/AdventuresPopUp.h"
#include "ui/menu/BattlePanel.h"
#include "ui/menu/CanvasHelper.h"
#include "ui/menu/ChapterPlate.h"
#include "ui/menu/CraftItem.h"
#include "ui/menu/InfoBoxFasatCraft.h"
#include "ui/menu/InfoPopupCraft2Slots.h"
#include "ui/menu/MenuTabletFixParent.h"
#include "ui/menu/OpenCase.h"
#include "ui/menu/PanelHolder.h"
#include "ui/menu/PopUpCraftCraft.h"
#include "ui/menu/SelectChapter.h"

namespace {

using Menu = MenuFixture;

const char* const kResume[] = {"not_finished_campaign_chapter_level", "not_finished_campaign_level_level",
                               "not_finished_campaign_hp", "not_finished_campaign_lives_left"};

TEST_F(Menu, TheTutorialStartsForANewPlayerAndIsOnlyMarkedDoneForOthers) {
    struct Case {
        int progress;
        bool crafting;
        bool training;
        int goldAdded;
    } cases[] = {{103, false, true, 300}, {103, true, false, 0}, {204, false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        PlayerStats::maxChapter = c.progress;
        PlayerStats::isTutorialFinished = false;
        PlayerStats::craftingList.clear();
        if (c.crafting) {
            auto craft = std::make_shared<CraftingItem>();
            craft->type = "weapon";
            craft->grade = "green";
            PlayerStats::craftingList.push_back(craft);
        }
        const int gold = PlayerStats::GetGold();
        MainMenuCanvas& m = OpenMenu();
        EXPECT_EQ(m.trainingMode, c.training);
        EXPECT_TRUE(PlayerStats::isTutorialFinished);
        EXPECT_EQ(Visible("TrainingFlow"), c.training);
        EXPECT_EQ(PlayerStats::GetGold(), gold + c.goldAdded);
        // The gold is in the stored record at once, with the tutorial marked done.
        EXPECT_EQ(StoredGold(), gold + c.goldAdded);
    }
}

TEST_F(Menu, ChangesWithinTwentySecondsCostOneSaveTwentySecondsAfterTheLast) {
    MainMenuCanvas& m = OpenMenu(0);
    const float t0 = eng::Time::time();
    m.UpdateAutoSaveTimer();
    Run(5);
    m.UpdateAutoSaveTimer();
    Run(7);
    m.UpdateAutoSaveTimer();
    PlayerStats::SetGold(4321);
    Run(19.8);
    EXPECT_GT(m.nextSaveTime, 0);
    EXPECT_NE(StoredGold(), 4321);
    Run(0.4);
    EXPECT_EQ(m.nextSaveTime, 0);
    EXPECT_EQ(StoredGold(), 4321);
    EXPECT_NEAR(eng::Time::time() - t0, 32.2, 0.05);
}

TEST_F(Menu, APageChangeIgnoresEveryOtherChangeWhileItMoves) {
    OpenMenu();
    PanelHolder& h = *Find<PanelHolder>();
    const float w = static_cast<float>(eng::Screen::width());
    const eng::Vec3 base = h.basePanelLocation;
    h.GoToPage(3);  // the page in view
    EXPECT_FALSE(h.changing);
    h.GoToPage(4);
    h.GoToPage(2);  // during the move
    EXPECT_EQ(h.currentPage, 4);
    Run(0.4);
    EXPECT_FALSE(h.changing);
    EXPECT_NEAR(h.transform().position().x, base.x - w, 0.5f);
    EXPECT_FALSE(Visible("PanelHolder/Page3"));
    EXPECT_TRUE(Visible("PanelHolder/Page4"));
    h.GoToPage(1);
    Run(0.4);
    h.TrySwipe(true);  // nothing left of page 1
    EXPECT_FALSE(h.changing);
    EXPECT_EQ(h.currentPage, 1);
    // The bottom buttons follow: only the page's own is selected.
    EXPECT_TRUE(Tap("battleButton"));
    Run(0.4);
    EXPECT_EQ(h.currentPage, 3);
    EXPECT_TRUE(Visible("battleButtonLabel"));
    EXPECT_FALSE(Visible("shopButtonLabel"));
}

TEST_F(Menu, AWindowFromWidthOverHeight061IsATablet) {
    struct Case {
        int w, h;
        bool tablet;
    } cases[] = {{1000, 1600, true}, {900, 1600, false}, {1280, 720, true}};
    for (const Case& c : cases) {
        eng::Screen::SetSize(c.w, c.h);
        OpenMenu(0.1);
        EXPECT_EQ(Find<CanvasHelper>()->tabletMode, c.tablet) << c.w << "x" << c.h;
        EXPECT_EQ(Find<MenuTabletFixParent>()->tabletMode, c.tablet);
        // Pages stay one canvas width apart.
        auto* holder = Find<PanelHolder>()->GetComponent<eng::RectTransform>();
        auto* page4 = Widget("PanelHolder/Page4")->GetComponent<eng::RectTransform>();
        EXPECT_NEAR(page4->offsetMin().x, holder->size().x, 0.5f);
    }
}

// Pages turned in a menu that was resized, against the same pages of a menu opened at the final size.
class MenuPages : public MenuFixture {
protected:
    using Sizes = std::vector<std::pair<int, int>>;
    eng::Rect RectOf(int page) {
        eng::UiSystem::Current()->Layout();
        return Widget("PanelHolder/Page" + std::to_string(page))
            ->GetComponent<eng::RectTransform>()
            ->ScreenRect();
    }
    void TurnTo(int page) {
        PanelHolder& h = *Find<PanelHolder>();
        if (page == 5)
            h.GoChangeHeroPage();
        else
            h.GoToPage(page);
        Run(0.7);
    }
    /// Where each page lies when it is reached from the start page in a menu opened at each size.
    void OpenFresh(const Sizes& sizes) {
        for (auto [w, h] : sizes) {
            eng::Screen::SetSize(w, h);
            OpenMenu(0.1);
            for (int page : {2, 1, 4, 5}) {
                TurnTo(page);
                const eng::Rect r = RectOf(page);
                fresh[{w, h}][page] = r;
                EXPECT_NEAR(r.x, 0, 1) << "page " << page << " of a fresh menu at " << w << "x" << h;
                TurnTo(3);
            }
            fresh[{w, h}][3] = RectOf(3);
        }
    }
    /// Turns to each page and finds it where the fresh menu at the current size has it.
    void ExpectPagesAsFresh(const std::vector<int>& pages, const std::string& after) {
        const std::pair<int, int> size{eng::Screen::width(), eng::Screen::height()};
        for (int page : pages) {
            TurnTo(page);
            const eng::Rect got = RectOf(page), want = fresh[size][page];
            EXPECT_TRUE(std::fabs(got.x - want.x) < 1 && std::fabs(got.y - want.y) < 1 &&
                        std::fabs(got.width - want.width) < 1)
                << "page " << page << " at " << size.first << "x" << size.second << " after " << after
                << ": at " << got.x << "," << got.y << " " << got.width << " wide, not at " << want.x << ","
                << want.y << " " << want.width;
        }
    }
    std::map<std::pair<int, int>, std::map<int, eng::Rect>> fresh;
};

TEST_F(MenuPages, EveryPageFillsTheWindowAfterResizesAndPageChanges) {
    OpenFresh({{540, 960}, {1280, 720}, {700, 480}});
    struct Case {
        Sizes resizes;
        std::vector<int> pages;
    } cases[] = {
        {{{1280, 720}, {700, 480}}, {2, 3, 4}}, {{{1280, 720}}, {2, 3}},
        {{{700, 480}, {540, 960}}, {1, 2, 3}},  {{{1280, 720}, {540, 960}, {700, 480}}, {4, 3, 2}},
        {{{1280, 720}, {700, 480}}, {5, 3}},
    };
    for (const Case& c : cases) {
        eng::Screen::SetSize(540, 960);
        OpenMenu(0.1);
        for (size_t i = 0; i < c.resizes.size(); ++i) {
            auto [w, h] = c.resizes[i];
            eng::Screen::SetSize(w, h);
            Run(0.1);
            // A page change between the resizes, and the page changes after the last one.
            ExpectPagesAsFresh(i + 1 < c.resizes.size() ? std::vector<int>{c.pages.front(), 3} : c.pages,
                               std::to_string(i + 1) + " resizes");
        }
    }
}

// A window dragged by an edge moves and resizes at once: several sizes reach the game in one frame, or
// frame after frame, and the frame's drawing may find yet another one.
TEST_F(MenuPages, EveryPageFillsTheWindowAfterSizesArrivingTogetherOrFrameAfterFrame) {
    OpenFresh({{1280, 720}, {540, 960}});
    struct Step {
        Sizes sizes;  // set one after another before the frame
        bool drawn;   // the UI laid out for the last one before the frame runs, as the window draws
    };
    struct Case {
        const char* name;
        std::vector<Step> frames;
        std::vector<int> pages;
        bool whileOpening = false;  // the sizes come between the menu's building and its first frame
    } cases[] = {
        {"two sizes in one frame", {{{{1000, 700}, {1280, 720}}, false}}, {3, 2, 3, 4, 3}},
        {"two sizes in one frame, drawn", {{{{1000, 700}, {1280, 720}}, true}}, {2, 3, 5, 3}},
        {"one size, then one on the next frame", {{{{1000, 700}}, false}, {{{1280, 720}}, false}}, {3, 2, 3}},
        {"one size drawn, then one on the next frame",
         {{{{1000, 700}}, true}, {{{1280, 720}}, true}},
         {3, 2, 3, 1, 3}},
        {"portrait and back to landscape in one frame",
         {{{{540, 960}, {1280, 720}}, false}},
         {3, 2, 3, 4, 3}},
        {"landscape, then portrait on the next frame",
         {{{{1280, 720}}, true}, {{{540, 960}}, false}},
         {3, 4, 3}},
        {"two sizes while the menu opens", {{{{1000, 700}, {1280, 720}}, false}}, {3, 2, 3, 4, 3}, true},
        {"a size while the menu opens, one on its first frame",
         {{{{1000, 700}}, true}, {{{1280, 720}}, false}},
         {3, 2, 3},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Screen::SetSize(540, 960);
        if (c.whileOpening) {
            engine.LoadSceneNow("MainMenu");
        } else {
            OpenMenu(0.1);
            eng::Screen::SetSize(700, 480);
            Run(0.1);
        }
        for (const Step& f : c.frames) {
            for (auto [w, h] : f.sizes) eng::Screen::SetSize(w, h);
            if (f.drawn) eng::UiSystem::Current()->Layout();
            Run(1.0 / 60);
        }
        Run(0.1);
        ExpectPagesAsFresh(c.pages, c.name);
    }
}

TEST_F(Menu, ChapterPlatesUnlockWithTheChapterBefore) {
    for (int progress : {129, 130}) {
        PlayerStats::maxChapter = progress;
        OpenMenu();
        Find<BattlePanel>()->CampaignPopUp();
        Run(0.6);
        std::vector<ChapterPlate*> plates;
        for (const auto& p : Find<SelectChapter>()->chapterPlates) plates.push_back(p.Get());
        ASSERT_EQ(plates.size(), 3u);
        EXPECT_TRUE(plates[0]->btnEnter->activeInHierarchy());
        EXPECT_EQ(plates[1]->btnEnter->activeInHierarchy(), progress == 130) << progress;
        EXPECT_EQ(plates[1]->lockedText->activeInHierarchy(), progress == 129);
        if (progress == 129) {
            // A locked chapter says what opens it.
            ASSERT_TRUE(probe::Tap(plates[1]->btnGray.Get()));
            Run(0.1);
            ASSERT_FALSE(MenuMessages().empty());
            EXPECT_EQ(MenuMessages().back(), "Complete Chapter 1 First");
        }
    }
    EXPECT_EQ(SelectChapter::StageText(215, 1), "Stage: 6/6");
    EXPECT_EQ(SelectChapter::StageText(215, 2), "Stage: 3/6");
}

TEST_F(Menu, TheDifficultyMarkerFollowsTheRatioOfTheChapterToTheHero) {
    const std::pair<float, float> cases[] = {{1.f, 128}, {0.55f, -27}, {1.45f, 283}, {0.3f, -27}, {2.f, 283}};
    for (auto [k, x] : cases) EXPECT_NEAR(SelectChapter::MarkerX(k), x, 1e-3f) << k;
}

TEST_F(Menu, TheDifficultySwitchWrapsBothWays) {
    OpenMenu();
    Find<BattlePanel>()->CampaignPopUp();
    Run(0.6);
    SelectChapter& s = *Find<SelectChapter>();
    s.selectedDiff = "nightmare";
    s.ChangeDiff("next");
    EXPECT_EQ(s.selectedDiff, "normal");
    s.ChangeDiff("back");
    EXPECT_EQ(s.selectedDiff, "nightmare");
    EXPECT_EQ(TextOf("diffText"), "NIGHTMARE");
    s.selectedDiff = "unknown";
    s.ChangeDiff("next");
    EXPECT_EQ(s.selectedDiff, "normal");
}

TEST_F(Menu, TheAdventuresLevelStaysWithinOneAboveTheBestCompleted) {
    struct Case {
        int best, stored, opens, afterRight;
        bool arrowsGrey;
    } cases[] = {{4, 9, 4, 5, false}, {0, 3, 1, 1, true}};
    for (const Case& c : cases) {
        PlayerStats::maxAdventuresCompleted = c.best;
        eng::Storage::Instance().SetInt("lastChoosedAdventureLvl", c.stored);
        OpenMenu();
        Find<BattlePanel>()->AdventuresPopUp();
        Run(0.6);
        AdventuresPopUp& a = *Find<AdventuresPopUp>();
        EXPECT_EQ(a.choosedLvl, c.opens);
        if (c.arrowsGrey) {
            EXPECT_EQ(a.arrowLeft->color, a.disabledArrowColor);
            EXPECT_EQ(a.arrowRight->color, a.disabledArrowColor);
        }
        a.ArrowClick("right");
        a.ArrowClick("right");
        EXPECT_EQ(a.choosedLvl, c.afterRight);
    }
}

TEST_F(Menu, AnEmptySlotOffersAnExtraSlotWhenBothRun) {
    PlayerStats::AddCraftPartsToInventory("gray", 100, false);
    OpenMenu();
    BattlePanel& bp = *Find<BattlePanel>();
    bp.StartCraft("green", "armor", 0, false);
    bp.StartCraft("green", "armor", 1, false);
    bp.StaftCraftPopup(2, nullptr);
    Run(0.6);
    ASSERT_NE(Find<InfoPopupCraft2Slots>(), nullptr);
    // Bought for crystals, the slot is saved at once and read back by the next start.
    Config::craftSlotsForCrystals = 1;
    PlayerStats::SetCrystals(100);
    Find<InfoPopupCraft2Slots>()->OnCrystalsClick();
    EXPECT_EQ(PlayerStats::freeCraftTry, 1);
    EXPECT_EQ(PlayerStats::GetCrystals(), 100 - Config::craftSlotsCrystalsCost);
    EXPECT_EQ(SaveData::Decode(CloudSaveStore::Get()).crystals, 100 - Config::craftSlotsCrystalsCost);
    EXPECT_EQ(PlayerPrefsSafe::GetInt("freeCraftTry"), 1);
    Run(0.6);
    // With premium and four crafts nothing opens.
    PlayerStats::PurchasePremium("test");
    bp.StartCraft("green", "armor", 2, false);
    bp.StartCraft("green", "armor", 3, false);
    ASSERT_EQ(PlayerStats::craftingList.size(), 4u);
    for (auto* p : engine.scene().FindObjectsOfType<InfoPopupCraft2Slots>()) eng::Destroy(p->gameObject());
    Run(0.1);
    bp.StaftCraftPopup(0, nullptr);
    Run(0.6);
    EXPECT_EQ(Find<InfoPopupCraft2Slots>(), nullptr);
}

TEST_F(Menu, TheStartPageNamesTheStageThatWillReallyStart) {
    OpenMenu();
    BattlePanel& bp = *Find<BattlePanel>();
    const struct {
        int maxChapter;
        const char* caption;
    } cases[] = {
        {100, "Stage 1, from level 1"},   // a new player
        {103, "Stage 1, from level 1"},   // mid-stage: the stage starts over
        {106, "Stage 2, from level 6"},   // level 6 won: back at its stage's first level
        {110, "Stage 3, from level 11"},  // a stage finished: the next one
    };
    for (const auto& c : cases) {
        PlayerStats::maxChapter = c.maxChapter;
        bp.UpdateChapterCaption();
        EXPECT_EQ(bp.chapterStageText->text, c.caption) << c.maxChapter;
        EXPECT_EQ(SceneDirector::CampaignSceneFor(0),
                  "c1_" + std::to_string(SceneDirector::CampaignStageStart(0).level))
            << c.maxChapter;
    }
}

TEST_F(Menu, TheGradePopupShowsTheLevelRange) {
    EXPECT_EQ(PopUpCraftCraft::LevelText(4, 6), "4 - 6");
    EXPECT_EQ(PopUpCraftCraft::LevelText(1, 1), "1");
}

TEST_F(Menu, AfterTheAdSpeedUpTheBoxOffersOnlyCrystalsInRedWhenUnaffordable) {
    PlayerStats::AddCraftPartsToInventory("gray", 100, false);
    PlayerStats::SetCrystals(0);
    OpenMenu();
    BattlePanel& bp = *Find<BattlePanel>();
    bp.StartCraft("green", "weapon", 0, false);
    PlayerStats::craftingList.front()->adsSpeedUpUsed = true;
    bp.FastCraftPopup(0);
    Run(0.6);
    InfoBoxFasatCraft& box = *Find<InfoBoxFasatCraft>();
    EXPECT_TRUE(box.buttonFinishCrystals->activeInHierarchy());
    EXPECT_FALSE(box.buttonSpeedUpByAds->activeInHierarchy());
    EXPECT_FALSE(box.buttonPremiumSpeedUp->activeInHierarchy());
    EXPECT_EQ(box.buttonFinishCrystalsCostText->color, Config::redColor);
}

// The grade tabs show which one is chosen, and the craft button looks unavailable while the grade costs
// more than the player has.
TEST_F(Menu, TheCraftPopupMarksTheChosenGradeAndDimsAnUnaffordableCraft) {
    PlayerStats::AddCraftPartsToInventory("gray", 100, false);
    auto face = [&](const std::string& path) {
        return Widget("PopUpCraftCraft/" + path + "/Face")->GetComponent<eng::Image>()->color;
    };
    for (int gold : {50000, 10}) {
        PlayerStats::SetGold(gold);
        OpenMenu();
        ASSERT_TRUE(Tap("craftSlot0/slotButton"));
        Run(0.6);
        ASSERT_TRUE(Tap("weaponButton"));
        Run(0.6);
        PopUpCraftCraft& p = *Find<PopUpCraftCraft>();
        const eng::Color green = p.cpGrades[0].color;
        EXPECT_EQ(face("gradeIcons/iconTop_green"), green);
        EXPECT_NE(face("gradeIcons/iconTop_blue"), p.cpGrades[1].color);
        const eng::Color craft = face("craftButton");
        p.NextGrade();  // blue costs green parts, which the player has none of
        EXPECT_EQ(face("gradeIcons/iconTop_blue"), p.cpGrades[1].color);
        EXPECT_NE(face("gradeIcons/iconTop_green"), green);
        if (gold == 50000)
            EXPECT_NE(face("craftButton"), craft) << "the craft of a grade without its parts looks the same";
        else
            EXPECT_EQ(face("craftButton"), craft) << "both grades cost more gold than there is";
    }
}

TEST_F(Menu, TutorialTapsDoNothingDuringTheBuildUpAndTheCraftLeadsToItsLevel) {
    Register("c1_4");
    PlayerStats::maxChapter = 103;
    PlayerStats::isTutorialFinished = false;
    PlayerStats::AddCraftPartsToInventory("gray", 30, false);
    OpenMenu(0.1);
    TrainingPanel& t = *Find<TrainingPanel>();
    t.AllScreenBtnClick();
    Run(1.5);
    t.AllScreenBtnClick();
    EXPECT_EQ(t.step, 1);
    EXPECT_EQ(Find<PopUpCraftCraft>(), nullptr);
    Run(0.6);
    t.AllScreenBtnClick();
    EXPECT_EQ(t.step, 2);
    Run(0.6);
    ASSERT_NE(Find<PopUpCraftCraft>(), nullptr);
    EXPECT_EQ(Find<PopUpCraftCraft>()->timeToCraft->text, "3s") << "the time the tutorial's craft takes";
    ASSERT_TRUE(Tap("craftButton"));
    EXPECT_EQ(PlayerStats::craftingList.size(), 1u);
    // The step-2 texts show from 3.2 s on; until the step shows whole, taps wait.
    Run(3.0);
    EXPECT_FALSE(Visible("textPlateCraftReady"));
    Run(0.4);
    EXPECT_TRUE(Visible("textPlateCraftReady"));
    t.AllScreenBtnClick();
    EXPECT_EQ(t.step, 2);
    Run(2);
    t.AllScreenBtnClick();
    EXPECT_EQ(t.step, 3);
    EXPECT_FALSE(Visible("TrainingFlow"));
    Run(4);
    ASSERT_TRUE(Visible("btnEquipBattle"));
    EXPECT_FALSE(Visible("btnClose"));
    ASSERT_TRUE(Tap("btnEquipBattle"));
    Run(0.1);
    EXPECT_EQ(engine.activeSceneName(), "c1_4");
    ASSERT_NE(PlayerStats::GetEquippedItem("gun"), nullptr);
    EXPECT_EQ(PlayerStats::GetEquippedItem("gun")->grade, "green");
}

// The tutorial follows the third level, but a new player who left the first or the second level for the
// menu gets it too: their equip-and-battle goes on with the level they have not won, not past it.
TEST_F(Menu, EquipAndBattleStartsTheNextLevelNotWon) {
    const struct {
        int progress;
        const char* level;
    } cases[] = {{0, "c1_1"}, {101, "c1_2"}, {102, "c1_3"}, {103, "c1_4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        Register(c.level);
        PlayerStats::maxChapter = c.progress;
        PlayerStats::isTutorialFinished = false;
        PlayerStats::craftingList.clear();
        MainMenuCanvas& m = OpenMenu(0.1);
        ASSERT_TRUE(m.trainingMode);
        ItemPtr weapon = PlayerStats::GenerateItemByLvlTypeGrade("weapon", 1, "green", true, -1, true);
        m.OpenCasePopup("battleAdsBox", {weapon}, true);
        Run(4);
        ASSERT_TRUE(Tap("btnEquipBattle"));
        Run(0.1);
        EXPECT_EQ(engine.activeSceneName(), c.level);
        EXPECT_EQ(PlayerStats::GetEquippedItem("gun"), weapon);
    }
}

TEST_F(Menu, TheContinueQuestionNeedsAWholeResumePoint) {
    Register("c1_7");
    // A broken one (the health key alone, as adventures leave it) is dropped without a question.
    PlayerPrefsSafe::SetInt(kResume[2], 150);
    OpenMenu();
    EXPECT_FALSE(Visible("ContinueCampaignPopup"));
    EXPECT_FALSE(PlayerPrefsSafe::HasKey(kResume[2]));
    // A whole one is asked about once, and "yes" resumes it with its health and lives.
    const int values[] = {1, 7, 150, 0};
    for (int i = 0; i < 4; ++i) PlayerPrefsSafe::SetInt(kResume[i], values[i]);
    OpenMenu();
    ASSERT_TRUE(Visible("ContinueCampaignPopup"));
    ASSERT_TRUE(Tap("ContinueCampaignPopup/yesButton"));
    Run(0.1);
    EXPECT_EQ(engine.activeSceneName(), "c1_7");
    EXPECT_EQ(SceneDirector::crossSceneHealth, 150);
    EXPECT_EQ(SceneDirector::livesLeft, 0);
    for (const char* k : kResume) EXPECT_FALSE(PlayerPrefsSafe::HasKey(k));
}

TEST_F(Menu, AnUnknownSceneIsRefusedWithAMessageAndNothingChanges) {
    const int values[] = {9, 9, 150, 1};
    for (int i = 0; i < 4; ++i) PlayerPrefsSafe::SetInt(kResume[i], values[i]);
    MainMenuCanvas& m = OpenMenu();
    m.ContinueCampaignAction("yes");
    Run(0.1);
    EXPECT_EQ(engine.activeSceneName(), "MainMenu");
    EXPECT_EQ(MenuMessages(), std::vector<std::string>{SceneRequest::kMessage});
    EXPECT_FALSE(SceneRequest::Allowed("nowhere"));
}

}  // namespace
