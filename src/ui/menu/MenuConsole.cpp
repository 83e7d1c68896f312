/*
 * Puts the menu's live objects on the engine console under fixed names, with chosen fields and
 * methods of each. A singleton is registered with a finder, not with an object, so registration
 * needs no menu to exist. Most finders go through Current, which searches the running scene;
 * MainMenuCanvas supplies its own. Crafting slots are reached by number through the BattlePanel
 * instead, and a wrong number ends in a console error.
 */
#include "ui/menu/MenuConsole.h"

#include "data/ItemDatabase.h"
#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "ui/battle/TrainingPanel.h"
#include "ui/menu/AdventuresPopUp.h"
#include "ui/menu/BattlePanel.h"
#include "ui/menu/BottomMenu.h"
#include "ui/menu/ContinueCampaignPopup.h"
#include "ui/menu/CraftItem.h"
#include "ui/menu/InfoBoxFasatCraft.h"
#include "ui/menu/InfoPopupCraft2Slots.h"
#include "ui/menu/MainMenuCanvas.h"
#include "ui/menu/OpenCase.h"
#include "ui/menu/PanelHolder.h"
#include "ui/menu/PopUpCraftCraft.h"
#include "ui/menu/SelectChapter.h"

namespace {

// Gives null when there is no engine or the scene has no T, so callers must test the result. When
// several exist it takes the last of the list: from {a, b} it returns b.
template <class T>
T* Current() {
    eng::Engine* e = eng::Engine::TryGet();
    if (!e) return nullptr;
    std::vector<T*> all = e->scene().FindObjectsOfType<T>(true);
    return all.empty() ? nullptr : all.back();
}

// Turns a slot number into its CraftItem for the operations below. A scene without a BattlePanel
// and a panel without that slot end in the same error, for example "no crafting slot 7", so the
// caller gets a usable reference or an exception, never null.
CraftItem& Slot(int slotId) {
    BattlePanel* p = Current<BattlePanel>();
    CraftItem* s = p ? p->Slot(slotId) : nullptr;
    if (!s) throw eng::ConsoleError("no crafting slot " + std::to_string(slotId));
    return *s;
}

}  // namespace

// The strings are the names typed on the console and are not tied to the C++ names, so renaming a
// member leaves the console name as it was until its string is changed too.
void RegisterMenuConsole(eng::Console& c) {
    using M = MainMenuCanvas;
    // Inside this finder M::Current is the canvas's own static function, not the scene search
    // above.
    c.Singleton<M>("MainMenuCanvas", [] { return M::Current(); })
        .Field("needShowPremiumPurchased", &M::needShowPremiumPurchased)
        .Field("trainingMode", &M::trainingMode)
        .Field("nextSaveTime", &M::nextSaveTime)
        .Field("saveTimer", &M::saveTimer)
        .Op("SimpleMessage", &M::SimpleMessage)
        .Op("MessageAdsNotReadyYet", &M::MessageAdsNotReadyYet)
        .Op("UpdateAutoSaveTimer", &M::UpdateAutoSaveTimer)
        .Op("OpenGetPremiumPopup",
            [] {
                // The method takes an argument that has no console form, so a wrapper passes null
                // for it. With no canvas the command does nothing.
                if (M* m = M::Current()) m->OpenGetPremiumPopup(nullptr);
            })
        .Op("PurchasePremium", &M::PurchasePremium)
        .Op("ContinueCampaignAction", &M::ContinueCampaignAction)
        .Op("AskContinueCampaign", &M::AskContinueCampaign)
        .Op("HasWholeResumePoint", &M::HasWholeResumePoint);

    using H = PanelHolder;
    // Console names repeat the spelling of the members, so lasPage and IsPageCahngingNow have to
    // be typed just so.
    c.Singleton<H>("PanelHolder", [] { return Current<H>(); })
        .Field("currentPage", &H::currentPage)
        .Field("lasPage", &H::lasPage)
        .Field("changing", &H::changing)
        .Field("totalPages", &H::totalPages)
        .Field("percentThreshold", &H::percentThreshold)
        .Op("GoToPage", &H::GoToPage)
        .Op("TrySwipe", &H::TrySwipe)
        .Op("GoChangeHeroPage", &H::GoChangeHeroPage)
        .Op("GetCurrentPage", &H::GetCurrentPage)
        .Op("IsPageCahngingNow", &H::IsPageCahngingNow);
    c.Singleton<BottomMenu>("BottomMenu", [] { return Current<BottomMenu>(); })
        .Op("HideMenu", &BottomMenu::HideMenu)
        .Op("ShowMenu", &BottomMenu::ShowMenu);

    using B = BattlePanel;
    // OneOf belongs to the operation added right before it: it ties argument 0 of
    // StartCraftChooseQualityPopup to the names in ItemDatabase::itemsTypes. An operation inserted
    // between the two would take the restriction over.
    c.Singleton<B>("BattlePanel", [] { return Current<B>(); })
        .Op("PlayCampaignClick", &B::PlayCampaignClick)
        .Op("CampaignPopUp", &B::CampaignPopUp)
        .Op("AdventuresPopUp", &B::AdventuresPopUp)
        .Op("PremiumPopup", &B::PremiumPopup)
        .Op("PremiumActivatedInfoPopup", &B::PremiumActivatedInfoPopup)
        .Op("InfoSubPopup", &B::InfoSubPopup)
        .Op("FastCraftPopup", &B::FastCraftPopup)
        .Op("StaftCraftPopup",
            [](int slotId) {
                // Only the slot number comes from the console; the second argument is passed as
                // null.
                if (B* b = Current<B>()) b->StaftCraftPopup(slotId, nullptr);
            })
        .Op("Craft2SlotsPopUp", &B::Craft2SlotsPopUp)
        .Op("StartCraftChooseQualityPopup", &B::StartCraftChooseQualityPopup)
        .OneOf(0, ItemDatabase::itemsTypes)
        .Op("StartCraft", &B::StartCraft)
        .Op("OpenCraft", &B::OpenCraft)
        .Op("SpeedUpCraft",
            [](int slotId, const std::string& type) {
                // The panel is tested first, so without one the command does nothing, while a
                // panel that lacks the slot makes Slot throw.
                if (B* b = Current<B>()) b->SpeedUpCraft(Slot(slotId), type);
            })
        .Op("PremiumButtonSetUi", &B::PremiumButtonSetUi)
        .Op("UpdateBottomAttentionIcon", &B::UpdateBottomAttentionIcon)
        .Op("CurrentChapterIndex", &B::CurrentChapterIndex);
    // There are several slots at once, so a singleton could reach just one of them. These
    // operations take the slot number first and look the slot up anew on each call. CraftClick
    // uses the number twice, to find the slot and as the method's own argument.
    c.Static("CraftItem")
        .Op("type", [](int slotId) { return Slot(slotId).type; })
        .Op("CraftClick", [](int slotId) { Slot(slotId).CraftClick(slotId); })
        .Op("UpdateStatus", [](int slotId) { Slot(slotId).UpdateStatus(); });

    using S = SelectChapter;
    c.Singleton<S>("SelectChapter", [] { return Current<S>(); })
        .Field("selectedDiff", &S::selectedDiff)
        .Op("ChangeDiff", &S::ChangeDiff)
        .Op("ReRender", &S::ReRender)
        .Op("PlayGame", &S::PlayGame)
        .Op("MarkerX", &S::MarkerX)
        .Op("StageText", &S::StageText);
    using A = AdventuresPopUp;
    // The same name is also an operation of BattlePanel; that one calls the panel's method, while
    // this entry is the popup object itself.
    c.Singleton<A>("AdventuresPopUp", [] { return Current<A>(); })
        .Field("choosedLvl", &A::choosedLvl)
        .Op("UpdateArrows", &A::UpdateArrows)
        .Op("ArrowClick", &A::ArrowClick)
        .Op("LockedClick", &A::LockedClick)
        .Op("StartClick", &A::StartClick);
    c.Singleton<ContinueCampaignPopup>("ContinueCampaignPopup", [] {
         return Current<ContinueCampaignPopup>();
     }).Op("ButtonAction", &ContinueCampaignPopup::ButtonAction);

    using P = PopUpCraftCraft;
    // trainingMode here is the popup's own field. MainMenuCanvas and OpenCase have theirs, and
    // setting one on the console does not set the others.
    c.Singleton<P>("PopUpCraftCraft", [] { return Current<P>(); })
        .Field("selectedIndex", &P::selectedIndex)
        .Field("craftType", &P::craftType)
        .Field("trainingMode", &P::trainingMode)
        .Op("SelectGrade", &P::SelectGrade)
        .Op("NextGrade", &P::NextGrade)
        .Op("PrevGrade", &P::PrevGrade)
        .Op("SelectGradeIconClick", &P::SelectGradeIconClick)
        .Op("CraftClick", &P::CraftClick)
        .Op("Close", &P::Close)
        .Op("LevelText", &P::LevelText);
    using X = InfoPopupCraft2Slots;
    // nowShowingAds exists on this popup and on InfoBoxFasatCraft as two separate fields.
    c.Singleton<X>("InfoPopupCraft2Slots", [] { return Current<X>(); })
        .Field("promoUsed", &X::promoUsed)
        .Field("buttonsActive", &X::buttonsActive)
        .Field("nowShowingAds", &X::nowShowingAds)
        .Op("OnCrystalsClick", &X::OnCrystalsClick)
        .Op("WatchAdsSlot", &X::WatchAdsSlot)
        .Op("GetPrem", &X::GetPrem)
        .Op("Close", &X::Close);
    using F = InfoBoxFasatCraft;
    c.Singleton<F>("InfoBoxFasatCraft", [] { return Current<F>(); })
        .Field("nowShowingAds", &F::nowShowingAds)
        .Op("SpeedUpCrystals", &F::SpeedUpCrystals)
        .Op("SpeedUpAds", &F::SpeedUpAds)
        .Op("SpeedUpByPremium", &F::SpeedUpByPremium);

    using T = TrainingPanel;
    c.Singleton<T>("TrainingPanel", [] { return Current<T>(); })
        .Field("step", &T::step)
        .Field("canClick", &T::canClick)
        .Op("AllScreenBtnClick", &T::AllScreenBtnClick)
        .Op("StartStep2", &T::StartStep2);
    using O = OpenCase;
    // currentItemShowed is also the index ShowLoot takes its next tile from, so changing it during
    // the reveal changes which tile comes next. FinalTileX works from its two arguments alone and
    // tells where a tile will come to rest before the animation has finished.
    c.Singleton<O>("OpenCase", [] { return Current<O>(); })
        .Field("type", &O::type)
        .Field("trainingMode", &O::trainingMode)
        .Field("currentItemShowed", &O::currentItemShowed)
        .Op("EquipAndBattle", &O::EquipAndBattle)
        .Op("ToInventory", &O::ToInventory)
        .Op("Close", &O::Close)
        .Op("FinalTileX", &O::FinalTileX);
}
