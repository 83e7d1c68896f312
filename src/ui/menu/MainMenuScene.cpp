/*
 * Builds the whole main menu scene in code, from layout files and a table of pages. The root
 * canvas comes first with its helpers and popup templates, then the panel holder, the bottom menu
 * and the top bar. One pass over the table makes the page objects, swipe catchers and buttons, and
 * a second fills the pages by a mounted builder, the battle page code here or a placeholder. The
 * tutorial overlay comes last. Builders are kept outside the scene, so a page must be mounted
 * before the scene is built.
 */
#include "ui/menu/MainMenuScene.h"

#include <map>

#include "data/ItemDatabase.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/PlayerStats.h"
#include "ui/UiLayout.h"
#include "ui/battle/TrainigElement.h"
#include "ui/battle/TrainingPanel.h"
#include "ui/menu/AdventuresPopUp.h"
#include "ui/menu/AttentionIcon.h"
#include "ui/menu/BattleChapterImage.h"
#include "ui/menu/BattlePanel.h"
#include "ui/menu/BottomMenu.h"
#include "ui/menu/CanvasHelper.h"
#include "ui/menu/CanvasPopupHelper.h"
#include "ui/menu/ContinueCampaignPopup.h"
#include "ui/menu/CraftItem.h"
#include "ui/menu/GetGemsPopup.h"
#include "ui/menu/GetPremPopup.h"
#include "ui/menu/InfoBoxFasatCraft.h"
#include "ui/menu/InfoPopupCloseOnClick.h"
#include "ui/menu/InfoPopupCraft2Slots.h"
#include "ui/menu/MainMenuBotButton.h"
#include "ui/menu/MainMenuCanvas.h"
#include "ui/menu/MenuCanvasTemplates.h"
#include "ui/menu/MenuTabletFix.h"
#include "ui/menu/MenuTabletFixParent.h"
#include "ui/menu/OpenCase.h"
#include "ui/menu/PanelHolder.h"
#include "ui/menu/PanelLR.h"
#include "ui/menu/PopUpClass.h"
#include "ui/menu/PopUpCraftChooseCraftType.h"
#include "ui/menu/PopUpCraftCraft.h"
#include "ui/menu/PopUpDailyRewards.h"
#include "ui/menu/SelectChapter.h"
#include "ui/menu/ShopPopupBlack.h"
#include "ui/menu/TopStats.h"
#include "ui/settings/QuitConfirm.h"
#include "ui/settings/SettingsScreen.h"

namespace {

// The map is made on the first call, so MountMenuPage works even from static initialisers that run
// before main, and it lasts from one build of the menu to the next.
std::map<int, MenuPageBuilder>& Builders() {
    static std::map<int, MenuPageBuilder> b;
    return b;
}

// The ids count from 1, since the holder's lists are indexed with id - 1; an id of 0 would fall
// outside them.
struct PageInfo {
    int id;
    const char* button;       ///< bottom-menu button in menu/main_menu.json, empty for none
    const char* placeholder;  ///< what the page says until its screen is mounted
};
// The heroes page has no bottom button, so its name is empty. The battle page names no placeholder
// because BuildBattlePage fills it when nothing is mounted for it.
const PageInfo kPages[] = {
    {MenuPage::kShop, "shopButton", "menu/page_shop"},
    {MenuPage::kInventory, "inventoryButton", "menu/page_inventory"},
    {MenuPage::kBattle, "battleButton", ""},
    {MenuPage::kSkills, "skillsButton", "menu/page_skills"},
    {MenuPage::kHeroes, "", "menu/page_heroes"},
};

eng::RectTransform& Stretched(eng::GameObject& go) {
    auto* rt = go.GetComponent<eng::RectTransform>();
    if (!rt) rt = &go.AddComponent<eng::RectTransform>();
    rt->Stretch();
    return *rt;
}

// A popup that closes by its closeButton. The name is captured by value because the lambda can run
// long after this call has returned, when the argument may be gone. Whoever opens the popup sets
// closeWith, as MainMenuCanvas does for the premium thanks.
eng::Template InfoBoxTemplate(const std::string& layoutName) {
    return eng::Template(layoutName, [layoutName](eng::GameObject& root) {
        UiLayout layout(root, layoutName);
        root.AddComponent<PopUpClass>();
        auto& close = root.AddComponent<InfoPopupCloseOnClick>();
        eng::Ref<InfoPopupCloseOnClick> c(&close);
        layout.OnClick("closeButton", [c] {
            if (auto* x = c.Get()) x->CloseClick();
        });
    });
}

// Fills the battle page and binds its taps. It takes mmc.blackBg over as it is now, so the canvas
// templates must be set before this runs.
void BuildBattlePage(eng::GameObject& page, MainMenuCanvas& mmc, BottomMenu& bottom) {
    UiLayout layout(page, "menu/battle_panel");
    auto& bp = page.AddComponent<BattlePanel>();
    bp.mainMenuCanvas = &mmc;
    bp.mainCanvas = &mmc.gameObject();
    bp.blackBg = mmc.blackBg;
    bp.selectChapterTemplate = SelectChapter::MakeTemplate();
    bp.adventuresPopup = AdventuresPopUp::MakeTemplate();
    bp.infoBoxFastCraft = InfoBoxFasatCraft::MakeTemplate();
    bp.startCraftPopup = PopUpCraftChooseCraftType::MakeTemplate();
    bp.chooseCraftCraftPopup = PopUpCraftCraft::MakeTemplate();
    bp.infoBoxCraftCraft = InfoBoxTemplate("menu/craft_info");
    bp.craft2slot = InfoPopupCraft2Slots::MakeTemplate();
    bp.premiumActivatedInfoPopup = InfoBoxTemplate("menu/premium_active");
    bp.dailyRewardsPopup = PopUpDailyRewards::MakeTemplate();
    bp.dailyRewards5AdsInfoBox = InfoBoxTemplate("menu/daily_ads_info");
    bp.dailyRewards5DaysInfoBox = InfoBoxTemplate("menu/daily_days_info");
    bp.activatePremiumButtonText = &layout.Object("activatePremiumButtonText");
    bp.activePremiumText = &layout.Object("activePremiumText");
    bp.activePremiumUntilDateText = &layout.TextOf("activePremiumUntilDateText");
    bp.chapterTitleText = &layout.TextOf("chapterTitleText");
    bp.chapterStageText = &layout.TextOf("chapterStageText");
    bp.adventuresLockIcon = &layout.Object("adventuresLockIcon");
    bp.dailyRewardsButton = &layout.Object("dailyRewardsButton");
    bp.dailyRewardsAttentionIcon = &layout.Object("dailyRewardsAttentionIcon");
    layout.Object("dailyRewardsAttentionIcon").AddComponent<AttentionIcon>();
    bp.bottomMenuBattleAttentionIcon = bottom.AttentionMark(MenuPage::kBattle);
    layout.Object("chapterImage").AddComponent<BattleChapterImage>();
    eng::GameObject& slots = layout.Object("craftSlots");
    const int count = layout.Setting<int>("craftSlots", 4);
    const float step = layout.Setting<float>("craftSlotStep", 250);
    for (int i = 0; i < count; ++i) {
        eng::GameObject& slot = page.scene().Instantiate(CraftItem::MakeTemplate(), &slots.transform());
        slot.name = "craftSlot" + std::to_string(i);
        // Centres the row around 0: with 4 slots and a step of 250 the offsets are -375, -125, 125
        // and 375. The division by 2.f matters, as whole numbers would turn 1.5 into 1 and shift
        // the row.
        if (auto* rt = slot.GetComponent<eng::RectTransform>())
            rt->setAnchoredPosition({(static_cast<float>(i) - (count - 1) / 2.f) * step, 0});
        bp.craftSlots.push_back(slot.GetComponent<CraftItem>());
    }
    layout.OnClick("playButton", bp, &BattlePanel::PlayCampaignClick);
    layout.OnClick("chaptersButton", bp, &BattlePanel::CampaignPopUp);
    layout.OnClick("chapterImage", bp, &BattlePanel::CampaignPopUp);
    layout.OnClick("adventuresButton", bp, &BattlePanel::AdventuresPopUp);
    // Premium is looked up at the tap and not when the page is built, so the button follows a
    // premium that runs out while the menu is open.
    layout.OnClick("premiumButton", [ref = eng::Ref<BattlePanel>(&bp)] {
        if (BattlePanel* p = ref.Get()) {
            if (PlayerStats::HavePremium())
                p->PremiumActivatedInfoPopup();
            else
                p->PremiumPopup();
        }
    });
    layout.OnClick("dailyRewardsButton", bp, &BattlePanel::DailyRewardsPopup);
    eng::Ref<eng::GameObject> canvas(&mmc.gameObject());
    layout.OnClick("settingsButton", [canvas] {
        if (eng::GameObject* c = canvas.Get()) SettingsScreen::Open(c->transform());
    });
    layout.OnClick("quitButton", [canvas] {
        if (eng::GameObject* c = canvas.Get()) QuitConfirm::Open(c->transform());
    });
}

void BuildPlaceholder(eng::GameObject& page, const char* layoutName, PanelHolder& holder) {
    UiLayout layout(page, layoutName);
    const eng::Json& doc = UiLayout::Load(layoutName);
    eng::Ref<PanelHolder> h(&holder);
    // The document is walked so that only buttons present in this layout are bound. It looks at
    // the top level children alone, so a heroesButton nested deeper gets no handler.
    for (const eng::Json& c : doc.value("children", eng::Json::array())) {
        const std::string name = c.value("name", "");
        if (name == "heroesButton")
            layout.OnClick(name, [h] {
                if (PanelHolder* x = h.Get()) x->GoChangeHeroPage();
            });
        else if (name == "backButton")
            layout.OnClick(name, [h] {
                if (PanelHolder* x = h.Get()) x->GoToPage(MenuPage::kInventory);
            });
    }
}

// bp may be null when the scene holds no battle panel, and is stored as it came.
void BuildTraining(eng::GameObject& overlay, BattlePanel* bp) {
    UiLayout layout(overlay, "menu/training");
    auto& t = overlay.AddComponent<TrainingPanel>();
    t.battlePanel = bp;
    t.textPlate = &layout.Object("textPlate");
    t.letScraft = &layout.TextOf("letScraft");
    t.clickToStartCraft = &layout.TextOf("clickToStartCraft");
    t.arrowToCraftSlot = &layout.Object("arrowToCraftSlot");
    t.textPlateCraftReady = &layout.Object("textPlateCraftReady");
    t.youCraftIsReady = &layout.TextOf("youCraftIsReady");
    t.openCraft = &layout.TextOf("openCraft");
    t.arrowToCraftSlotOpen = &layout.Object("arrowToCraftSlotOpen");
    for (const char* name : {"textPlate", "letScraft", "clickToStartCraft", "textPlateCraftReady",
                             "youCraftIsReady", "openCraft"}) {
        auto& e = layout.Object(name).AddComponent<TrainigElement>();
        e.animateOnOpen = false;
    }
    for (const char* name : {"arrowToCraftSlot", "arrowToCraftSlotOpen"}) {
        auto& e = layout.Object(name).AddComponent<TrainigElement>();
        e.animateOnOpen = false;
        e.animateYoYo = true;
    }
    layout.OnClick("allScreenButton", t, &TrainingPanel::AllScreenBtnClick);
}

}  // namespace

// Mounting an id again replaces its builder. A menu already built keeps its pages, since builders
// are run only by BuildMainMenuScene.
void MountMenuPage(int pageId, MenuPageBuilder builder) {
    Builders()[pageId] = std::move(builder);
}

bool IsMenuPageMounted(int pageId) {
    return Builders().count(pageId) != 0;
}

void BuildMainMenuScene(eng::Scene& scene) {
    if (!ItemDatabase::Instance) ItemDatabase::Create(scene);
    eng::GameObject& root = scene.CreateObject("MainMenuCanvas");
    root.AddComponent<eng::Canvas>();
    // The helper sits on the same object as MainMenuCanvas, whose Start finds it with
    // GetComponent.
    auto& helper = root.AddComponent<CanvasHelper>();
    MenuCanvasTemplates::Fill(helper);
    UiLayout shell(root, "menu/main_menu");

    auto& mmc = root.AddComponent<MainMenuCanvas>();
    mmc.blackBg = ShopPopupBlack::MakeTemplate();
    mmc.openCasePopup = OpenCase::MakeTemplate();
    mmc.getPremiumPopup = GetPremPopup::MakeTemplate();
    mmc.premiumPurchasedPopup = InfoBoxTemplate("menu/premium_thanks");
    mmc.continueCampaignPopup = ContinueCampaignPopup::MakeTemplate();
    auto& popups = root.AddComponent<CanvasPopupHelper>();
    popups.blackTemplate = mmc.blackBg;
    popups.crystalsPopupTemplate = GetGemsPopup::MakeTemplate();

    // The holder and its pages, below the top bar and the bottom menu.
    eng::GameObject& holderObj = shell.Object("PanelHolder");
    auto& holder = holderObj.AddComponent<PanelHolder>();
    holder.totalPages = MenuPage::kSideways;
    holder.currentPage = MenuPage::kBattle;
    holder.swipeSoundAudioSource = &holderObj.AddComponent<eng::AudioSource>();
    holder.swipeSoundAudioSource->clip = shell.Setting<std::string>("swipeSound", "ui_swipe");
    holder.backAtStartPage = [canvas = eng::Ref<eng::GameObject>(&root)] {
        if (eng::GameObject* c = canvas.Get()) QuitConfirm::Open(c->transform());
    };
    auto& fixes = holderObj.AddComponent<MenuTabletFixParent>();
    fixes.rt = holderObj.GetComponent<eng::RectTransform>();

    auto& bottom = shell.Object("BottomMenu").AddComponent<BottomMenu>();
    bottom.rt = shell.Object("BottomMenu").GetComponent<eng::RectTransform>();
    holder.bottomMenu = &bottom;

    auto& top = shell.Object("TopStats").AddComponent<TopStats>();
    top.goldIcon = &shell.Object("goldIcon");
    top.crystalsIcon = &shell.Object("crystalsIcon");
    top.goldText = &shell.TextOf("goldText");
    top.crystalsText = &shell.TextOf("crystalsText");
    top.lvlText = &shell.TextOf("lvlText");
    top.healKitsText = &shell.TextOf("healKitsText");

    // panelObjs has a place for every page, with kHeroes as the highest id, while bottomButtons
    // ends at kSideways, which suffices because the heroes page has no button. An id above these
    // sizes would be written past the end.
    holder.panelObjs.resize(MenuPage::kHeroes);
    holder.bottomButtons.resize(MenuPage::kSideways);
    // This pass makes every page object, button and mark before the second pass fills a page, so a
    // builder finds the holder and the bottom menu complete.
    for (const PageInfo& info : kPages) {
        eng::GameObject& page = scene.CreateObject("Page" + std::to_string(info.id), &holderObj.transform());
        eng::RectTransform& rt = Stretched(page);
        auto& fix = page.AddComponent<MenuTabletFix>();
        fix.objRect = &rt;
        // Places are counted from the battle page: it gets 0, the page with the id before it -1,
        // the one after it 1. The heroes page shares column 0 but lies in row 1.
        fix.screenId = info.id == MenuPage::kHeroes ? 0 : info.id - MenuPage::kBattle;
        fix.screenRow = info.id == MenuPage::kHeroes ? 1 : 0;
        fixes.menuTabletFixes.push_back(&fix);
        holder.panelObjs[static_cast<size_t>(info.id - 1)] = &page;
        // The swipe catcher sits behind everything the page holds.
        eng::GameObject& swipe = scene.CreateObject("PanelLR", &page.transform());
        Stretched(swipe);
        auto& catcher = swipe.AddComponent<eng::Image>();
        // The catcher is drawn fully clear, yet raycastTarget keeps it able to take the touches
        // that no widget above it takes.
        catcher.color = eng::Color::Clear();
        catcher.raycastTarget = true;
        auto& lr = swipe.AddComponent<PanelLR>();
        lr.ph = &holder;
        lr.disableDrag = info.id == MenuPage::kHeroes;

        if (*info.button) {
            // The other widgets are found by suffix: shopButton needs shopButtonIcon,
            // shopButtonLabel and shopButtonAttention in the shell layout, so renaming a button
            // means renaming all four.
            eng::GameObject& b = shell.Object(info.button);
            auto& btn = b.AddComponent<MainMenuBotButton>();
            btn.ph = &holder;
            btn.pageId = info.id;
            btn.img = &shell.Get<eng::Image>(std::string(info.button) + "Icon");
            btn.text = &shell.TextOf(std::string(info.button) + "Label");
            btn.bgImage = b.GetComponent<eng::Image>();
            // Every button starts unselected, set directly and not through SetInactiveState, which
            // would start tweens.
            if (eng::Image* bg = btn.bgImage.Get()) bg->color = btn.startColor;
            if (eng::Text* l = btn.text.Get()) l->gameObject().SetActive(false);
            holder.bottomButtons[static_cast<size_t>(info.id - 1)] = &btn;
            eng::GameObject& mark = shell.Object(std::string(info.button) + "Attention");
            mark.AddComponent<AttentionIcon>();
            mark.SetActive(false);
            bottom.attentionMarks[info.id] = &mark;
            const int id = info.id;
            eng::Ref<MainMenuBotButton> ref(&btn);
            // The handler keeps its own copy of the id and a Ref to the button, since it runs long
            // after this loop has moved on.
            b.GetComponent<eng::Button>()->onClick.Subscribe([ref, id] {
                if (MainMenuBotButton* x = ref.Get()) x->SwitchScreen(id);
            });
        }
    }

    // Page contents: the battle panel is the shell's own; the others are mounted or say what they hold.
    BattlePanel* battle = nullptr;
    for (const PageInfo& info : kPages) {
        eng::GameObject& page = *holder.panelObjs[static_cast<size_t>(info.id - 1)];
        if (info.id == MenuPage::kBattle && !IsMenuPageMounted(info.id)) {
            BuildBattlePage(page, mmc, bottom);
            battle = page.GetComponent<BattlePanel>();
            continue;
        }
        auto it = Builders().find(info.id);
        if (it != Builders().end() && it->second) {
            // The context lives only for this pass of the loop, so a builder that binds later
            // handlers must copy what it needs and not keep a reference to it.
            MenuPageContext context{info.id, page, mmc, holder, bottom};
            it->second(context);
        } else {
            BuildPlaceholder(page, info.placeholder, holder);
        }
    }
    // With a mounted battle page the panel was made by its builder, so it is looked for in the
    // scene; if there is none, battle stays null.
    if (!battle) battle = scene.FindObjectOfType<BattlePanel>(true);

    // The tutorial's overlay covers the shell; it shows only when the menu start asks for it.
    eng::GameObject& overlay = scene.CreateObject("TrainingFlow", &root.transform());
    Stretched(overlay);
    BuildTraining(overlay, battle);
    // MainMenuCanvas::TutorialCheck switches it on again through trainingFlow when it starts the
    // tutorial.
    overlay.SetActive(false);
    mmc.trainingFlow = &overlay;
}

void RegisterMainMenuScene(eng::Engine& engine) {
    // PurchasePremium loads the menu again by this same name, so the two must stay alike.
    engine.RegisterScene("MainMenu", BuildMainMenuScene);
}
