// The inventory page: the grid and its filters, the paper doll, the comparison and disassembly popups.
#include "PagesFixture.h"
#include "ui/menu/ComparableItemPlate.h"
#include "ui/menu/ComparablePopup.h"
#include "ui/menu/DisassemblePopup.h"
#include "ui/menu/InventoryController.h"
#include "ui/menu/UIItem.h"

namespace {

// The tests fill the static inventory of PlayerStats, mount the page and compare its grid and
// paper doll with that data. The grid keeps a tile for a worn item too, but hides it, and the slot
// shows a second tile for the same item. Tapping a tile opens the comparison popup, from which
// items are equipped, taken off or sent on to the disassembly popup. Open hands over the
// controller, the canvas and a mark for the bottom menu before the first frames run.
class Inventory : public PagesFixture {
protected:
    InventoryController& Open() {
        eng::GameObject& go = Mount(InventoryController::MakeTemplate());
        auto& inv = *go.GetComponent<InventoryController>();
        inv.mmc = mmc;
        inv.uiCanvas = canvas;
        mark = &engine.scene().CreateObject("InventoryMark", &canvas->transform());
        mark->AddComponent<eng::RectTransform>();
        inv.bottomMenuInventoryAttentionIcon = mark;
        Run(0.1);
        return inv;
    }
    // The height that the scroll area uses, as last set by RefreshContentContainerSize.
    float ContentHeight(InventoryController& inv) {
        return inv.containerHeightToChange->GetComponent<eng::RectTransform>()->sizeDelta.y;
    }
    /// Taps the item's grid tile (or its paper-doll tile) and lets the popup open.
    ComparablePopup* Compare(InventoryController& inv, const ItemPtr& item) {
        // A worn item's grid tile is hidden, so it is tapped through its slot. The result is null
        // when the item has no tile or no popup opened.
        UIItem* tile = item->IsEquipped() ? inv.SlotTile(item->equippedSlot) : inv.TileOf(item);
        if (!tile) return nullptr;
        tile->CompareItem();
        Run(0.6);
        return Find<ComparablePopup>();
    }
    // Stands for the bottom menu's mark. Open creates it, so it is null before that.
    eng::GameObject* mark = nullptr;
};

TEST_F(Inventory, TheContentGrowsWithTheRowsTheFilterShows) {
    // 1284 + rows x 215 + 76 + 200, or the template's height plus one when that is taller.
    const std::pair<int, float> cases[] = {{0, 1560}, {1, 1775}, {5, 1775}, {6, 1990}, {11, 2205}};
    for (auto [n, height] : cases) {
        // The inventory is static, so the previous case's items have to be cleared out.
        PlayerStats::inventory.clear();
        for (int i = 0; i < n; ++i) Give("automat");
        InventoryController& inv = Open();
        EXPECT_EQ(inv.showingItemsNum, n);
        EXPECT_FLOAT_EQ(ContentHeight(inv), height) << n << " tiles";
        // A template height of 2000 lies between the cases. Six tiles need only 1990, so the
        // result is 2001, while 11 tiles need 2205 and keep it.
        inv.defaultContentSizeDelta.y = 2000;
        inv.RefreshContentContainerSize();
        EXPECT_FLOAT_EQ(ContentHeight(inv), height > 2000 ? height : 2001) << n << " tiles, a tall template";
        eng::Destroy(inv.gameObject());
        // The frames after Destroy let the old page go before the next one is mounted.
        Run(0.05);
    }
}

TEST_F(Inventory, FiltersShowTheirKindsAndNeverAWornItem) {
    ItemPtr gun = Give("automat"), helmet = Give("head"), ring = Give("accessory"), filler = Give("filler");
    ItemPtr parts = PlayerStats::AddCraftPartsToInventory("gray", 4, false);
    // The gold item is built by hand and added straight to the list. It must show under "all" but
    // under none of the narrower filters.
    auto gold = std::make_shared<Item>();
    gold->itemDbRef = db().GetGoldItem();
    gold->grade = "gray";
    PlayerStats::inventory.push_back(gold);
    ItemPtr worn = Give("shotgun");
    // Equipped before the page opens, so the worn shotgun must be missing even from "all" and
    // "guns".
    PlayerStats::Equip(worn, "gun");
    InventoryController& inv = Open();
    const std::pair<const char*, std::vector<ItemPtr>> cases[] = {
        {"all", {gun, helmet, ring, filler, parts, gold}},
        {"guns", {gun}},
        {"armors", {helmet}},
        {"accessories", {ring, filler, parts}}};
    for (const auto& [filter, shown] : cases) {
        inv.Filter(filter);
        EXPECT_EQ(inv.showingItemsNum, static_cast<int>(shown.size())) << filter;
        // The loop covers the whole inventory, so it also checks that the tiles a filter leaves
        // out are switched off, the worn gun's among them.
        for (const ItemPtr& item : PlayerStats::inventory) {
            const bool expected = std::find(shown.begin(), shown.end(), item) != shown.end();
            EXPECT_EQ(inv.TileOf(item)->gameObject().activeSelf(), expected) << filter << " " << item->Type();
        }
    }
    ASSERT_NE(inv.SlotTile("gun"), nullptr);
    EXPECT_EQ(inv.SlotTile("gun")->itemLink, worn);
    // The source tells a paper-doll tile from a grid tile.
    EXPECT_EQ(inv.SlotTile("gun")->source, "on-character");
}

TEST_F(Inventory, TilesShowGradeLevelStackAndTheNewMark) {
    ItemPtr gun = Give("automat", 7, "purple");
    gun->isNew = true;
    ItemPtr parts = PlayerStats::AddCraftPartsToInventory("blue", 12, false);
    InventoryController& inv = Open();
    UIItem* g = inv.TileOf(gun);
    EXPECT_TRUE(g->purpleGradeObj->activeSelf());
    EXPECT_FALSE(g->greyGradeObj->activeSelf());
    EXPECT_EQ(g->gradeMark->text, "IV");
    EXPECT_EQ(g->lvlText->text, "Lv.7");
    EXPECT_TRUE(g->newBadge->activeSelf());
    // For a stack the level text holds the number of parts, without the "Lv." prefix.
    EXPECT_EQ(inv.TileOf(parts)->lvlText->text, "12");
    EXPECT_TRUE(mark->activeSelf()) << "a new item marks the inventory button";

    mmc->trainingMode = true;
    // Changing the mode does not refresh the mark, so the update is called by hand. The mode is
    // put back before the tap, so that the mark going out below is due to the tap alone.
    inv.UpdateBottomAttentionIcon();
    EXPECT_FALSE(mark->activeSelf()) << "not in the tutorial";
    mmc->trainingMode = false;

    // Tapping clears the mark, and the cleared mark is saved with the next auto-save.
    g->CompareItem();
    EXPECT_FALSE(gun->isNew);
    EXPECT_FALSE(g->newBadge->activeSelf());
    EXPECT_FALSE(mark->activeSelf());
    EXPECT_NEAR(mmc->nextSaveTime, eng::Time::time() + 20, 0.01);
}

TEST_F(Inventory, EquippingFromTheGridSwapsTheWornItemBack) {
    ItemPtr first = Give("automat", 3), second = Give("shotgun", 6);
    PlayerStats::Equip(first, "gun");
    InventoryController& inv = Open();
    EXPECT_FALSE(inv.TileOf(first)->gameObject().activeSelf());
    ComparablePopup* popup = Compare(inv, second);
    ASSERT_NE(popup, nullptr);
    // The tapped gun is compared with the one worn in the slot it would take.
    EXPECT_EQ(popup->itemToCompare, first);
    ASSERT_TRUE(Tap("ComparablePopup/Equip"));
    Run(0.1);
    EXPECT_EQ(Find<ComparablePopup>(), nullptr);
    EXPECT_EQ(second->equippedSlot, "gun");
    EXPECT_FALSE(first->IsEquipped());
    EXPECT_EQ(inv.SlotTile("gun")->itemLink, second);
    // Both grid tiles exist throughout; equipping only swaps which of them is visible.
    EXPECT_TRUE(inv.TileOf(first)->gameObject().activeSelf());
    EXPECT_FALSE(inv.TileOf(second)->gameObject().activeSelf());
    EXPECT_EQ(
        TextOf("InventoryPanel/inventoryScroll/inventoryContent/equippedContainer/statsPlate/powerText"),
        std::to_string(static_cast<int>(PlayerStats::dps)));
    EXPECT_GT(mmc->nextSaveTime, 0);

    // The worn tile opens a single card that offers Unequip.
    popup = Compare(inv, second);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->plateEquippedScript->gameObject().activeSelf());
    EXPECT_EQ(popup->plateComparingScript->compareType, "on-character");
    // With one card the missing second card counts as -330. The two-card popup adds 1107 to its
    // rows, and 1107 - 330 gives the 777 used in the next check.
    EXPECT_FLOAT_EQ(popup->fitToCompare, -330);
    EXPECT_FLOAT_EQ(popup->GetComponent<eng::RectTransform>()->sizeDelta.y, popup->fitSelected + 777);
    EXPECT_FALSE(Visible("ComparablePopup/Equip"));
    ASSERT_TRUE(Tap("ComparablePopup/UnEquip"));
    Run(0.1);
    EXPECT_FALSE(second->IsEquipped());
    EXPECT_EQ(inv.SlotTile("gun"), nullptr);
    EXPECT_TRUE(inv.TileOf(second)->gameObject().activeSelf());
}

TEST_F(Inventory, AFreeSlotLeavesOneCardAndEveryStatAnImprovement) {
    ItemPtr ring = Give("accessory", 4, "purple");
    // The stats are set by hand so that the test knows which rows must show: crit and dodge have a
    // row each, and power is the card's main number.
    ring->power = 12;
    ring->crit = 1.5f;
    ring->dodge = 0.8f;
    InventoryController& inv = Open();
    ComparablePopup* popup = Compare(inv, ring);
    ASSERT_NE(popup, nullptr);
    // The accessory slot is free, so there is nothing to compare with, and each stat counts as
    // better than nothing.
    EXPECT_EQ(popup->itemToCompare, nullptr);
    ComparableItemPlate& card = *popup->plateComparingScript;
    EXPECT_FALSE(popup->plateEquippedScript->gameObject().activeSelf());
    for (eng::GameObject* row : {card.critStat.Get(), card.dodgeStat.Get()}) {
        ASSERT_TRUE(row->activeSelf()) << row->name;
        eng::Transform* value = row->transform().Find("StatName/StatValue");
        EXPECT_TRUE(value->Find("StatUp")->gameObject().activeSelf()) << row->name;
        EXPECT_EQ(value->gameObject().GetComponent<eng::Text>()->color, card.betterColor) << row->name;
    }
    // Crit is shown at ten times its stored value: 1.5 reads as 15.
    EXPECT_EQ(
        card.critStat->transform().Find("StatName/StatValue")->gameObject().GetComponent<eng::Text>()->text,
        "15");
    for (eng::GameObject* row : {card.healthStat.Get(), card.critDamageStat.Get(), card.accuracyStat.Get(),
                                 card.armorStat.Get(), card.penetrationStat.Get()})
        EXPECT_FALSE(row->activeSelf()) << row->name << " is 0 on this ring";
    EXPECT_EQ(card.dpsText->text, "12");
    // Unlike the rows, the main number stays neutral when no other item is worn: it has neither
    // colour nor arrow.
    EXPECT_NE(card.dpsText->color, card.betterColor);
    EXPECT_NE(card.dpsText->color, card.worstColor);
    EXPECT_FALSE(card.betterDpsSprite->activeSelf());
    EXPECT_FALSE(card.worstDpsSprite->activeSelf());
    // Two stat rows: 120 of rows, the popup 120 + 777 high.
    EXPECT_FLOAT_EQ(popup->fitSelected, 120);
    // Each row takes 60, and the card itself adds 300 to the 120 of its two rows.
    EXPECT_FLOAT_EQ(card.GetComponent<eng::RectTransform>()->sizeDelta.y, 420);
}

TEST_F(Inventory, TwoCardsMarkWhatIsBetterOnEachSide) {
    ItemPtr worn = Give("head", 5), other = Give("head", 6);
    // The tapped helmet wins on health, 140 against 100, and loses on armour, 1.5 against 2. Only
    // it has dodge, so the two cards need different heights.
    worn->health = 100;
    worn->armor = 2;
    other->health = 140;
    other->armor = 1.5f;
    other->dodge = 0.5f;
    PlayerStats::Equip(worn, "head");
    InventoryController& inv = Open();
    ComparablePopup* popup = Compare(inv, other);
    ASSERT_NE(popup, nullptr);
    // mine is the card of the tapped item and theirs that of the worn one, which is the item to be
    // replaced.
    ComparableItemPlate& mine = *popup->plateComparingScript;
    ComparableItemPlate& theirs = *popup->plateEquippedScript;
    EXPECT_EQ(mine.dpsText->text, "140");
    EXPECT_TRUE(mine.healthDpsImageDescription->activeSelf());
    EXPECT_FALSE(mine.healthStat->activeSelf()) << "armour shows its health as the main number";
    EXPECT_TRUE(mine.betterDpsSprite->activeSelf());
    EXPECT_TRUE(theirs.worstDpsSprite->activeSelf());
    auto value = [](ComparableItemPlate& c) { return c.armorStat->transform().Find("StatName/StatValue"); };
    // Each card is judged from its own side, so one difference in armour gives a down arrow here
    // and an up arrow on the other card.
    EXPECT_TRUE(value(mine)->Find("StatDown")->gameObject().activeSelf());
    EXPECT_TRUE(value(theirs)->Find("StatUp")->gameObject().activeSelf());
    // Health 1+, armour and dodge on the tapped one (180), health and armour on the worn one (120).
    EXPECT_FLOAT_EQ(popup->fitSelected, 180);
    EXPECT_FLOAT_EQ(popup->fitToCompare, 120);
    EXPECT_FLOAT_EQ(popup->GetComponent<eng::RectTransform>()->sizeDelta.y, 180 + 120 + 1107);
}

TEST_F(Inventory, APartStackOffersNoDisassemblyAndShowsItsCount) {
    ItemPtr parts = PlayerStats::AddCraftPartsToInventory("green", 9, false);
    InventoryController& inv = Open();
    ComparablePopup* popup = Compare(inv, parts);
    ASSERT_NE(popup, nullptr);
    // Parts cannot be broken down further, so the disassembly button gives way to a plain close
    // button.
    EXPECT_FALSE(Visible("ComparablePopup/Diss"));
    EXPECT_TRUE(Visible("ComparablePopup/CloseBottom"));
    ComparableItemPlate& card = *popup->plateComparingScript;
    // The main number of a stack is its count, and the caption beside it changes from power or
    // health to quantity.
    EXPECT_EQ(card.dpsText->text, "9");
    EXPECT_TRUE(card.quantityImageDescription->activeSelf());
    EXPECT_FALSE(card.dpsDpsImageDescription->activeSelf());
    EXPECT_FALSE(card.healthDpsImageDescription->activeSelf());
    ASSERT_TRUE(Tap("ComparablePopup/CloseBottom"));
    Run(0.1);
    EXPECT_EQ(Find<ComparablePopup>(), nullptr);
}

TEST_F(Inventory, TheDisassemblyPreviewShowsThePartsTheGradeGives) {
    struct Case {
        const char* grade;
        const char* partsGrade;
        int count;
        const char* plate;
    };
    // Each grade gives one part of its own, except orange, which gives three purple ones. The
    // plate follows the grade of the parts, so orange shows the epic plate.
    const Case cases[] = {{"gray", "gray", 1, "ItemGradeCommon"},
                          {"green", "green", 1, "ItemGradeUncommon"},
                          {"blue", "blue", 1, "ItemGradeRare"},
                          {"purple", "purple", 1, "ItemGradeEpic"},
                          {"orange", "purple", 3, "ItemGradeEpic"}};
    InventoryController& inv = Open();
    for (const Case& c : cases) {
        ItemPtr item = Give("body", 4, c.grade);
        inv.OpenDisassemblePopup(item, nullptr);
        Run(0.1);
        DisassemblePopup* popup = Find<DisassemblePopup>();
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->preview, nullptr);
        EXPECT_EQ(popup->preview->grade, c.partsGrade) << c.grade;
        EXPECT_EQ(popup->preview->stack, c.count) << c.grade;
        // The preview is an ordinary item tile, so its count appears in the level text.
        EXPECT_EQ(popup->uiItemGo->GetComponent<UIItem>()->lvlText->text, std::to_string(c.count));
        // All four plates are checked, so that one left on beside the right one is noticed.
        for (const char* plate : {"ItemGradeCommon", "ItemGradeUncommon", "ItemGradeRare", "ItemGradeEpic"})
            EXPECT_EQ(popup->plateEquippedGo->transform().Find(plate)->gameObject().activeSelf(),
                      std::string(plate) == c.plate)
                << c.grade << " " << plate;
        // Closed before the next case, so that Find cannot return the old popup.
        popup->Close();
        Run(0.05);
    }
}

TEST_F(Inventory, DisassemblingAWornItemTakesItOffAndTheStatsFollow) {
    PlayerStats::InitHeroesList(0, {0});
    ItemPtr gun = Give("automat", 9, "blue");
    // A power this high makes the item's share of the stats easy to tell from the hero's own.
    gun->power = 400;
    PlayerStats::Equip(gun, "gun");
    // Taken while the gun is worn, as the value to compare with after the disassembly.
    const float wornDps = PlayerStats::dps;
    InventoryController& inv = Open();
    EXPECT_EQ(TextOf("statsPlate/powerText"), std::to_string(static_cast<int>(wornDps)));
    ComparablePopup* popup = Compare(inv, gun);
    ASSERT_NE(popup, nullptr);
    // The comparison popup only leads to the disassembly popup. Nothing is taken apart until its
    // own button is tapped.
    ASSERT_TRUE(Tap("ComparablePopup/Diss"));
    Run(0.6);
    ASSERT_NE(Find<DisassemblePopup>(), nullptr);
    ASSERT_TRUE(Tap("DisassemblePopup/dissButton"));
    Run(0.1);
    EXPECT_EQ(Find<DisassemblePopup>(), nullptr);
    EXPECT_EQ(inv.SlotTile("gun"), nullptr) << "the paper doll lets go of it";
    EXPECT_EQ(PlayerStats::GetEquippedItem("gun"), nullptr);
    EXPECT_FALSE(gun->IsEquipped());
    // The gun brought 400 power, so a drop of more than 300 can only mean that it is no longer
    // counted.
    EXPECT_LT(PlayerStats::dps, wornDps - 300) << "the stats no longer count the item";
    EXPECT_EQ(TextOf("statsPlate/powerText"), std::to_string(static_cast<int>(PlayerStats::dps)));
    EXPECT_EQ(PlayerStats::FindPartsStack("blue")->stack, 1);
    // The blue part starts a new stack, which needs a tile of its own, while the gun's tile must
    // be gone from the grid.
    EXPECT_NE(inv.TileOf(PlayerStats::FindPartsStack("blue")), nullptr);
    EXPECT_EQ(inv.TileOf(gun), nullptr);
    EXPECT_GT(mmc->nextSaveTime, 0);
}

TEST_F(Inventory, AGrowingPartStackUpdatesItsTileAndAShrinkingOneToo) {
    ItemPtr stack = PlayerStats::AddCraftPartsToInventory("gray", 5, false);
    InventoryController& inv = Open();
    // The number of tiles is kept because a growing stack must reuse its tile: 5 + 7 parts read
    // 12, and no tile is added.
    const size_t tiles = inv.uiiItemsList.size();
    PlayerStats::AddCraftPartsToInventory("gray", 7, true);
    EXPECT_EQ(inv.uiiItemsList.size(), tiles);
    EXPECT_EQ(inv.TileOf(stack)->lvlText->text, "12");
    PlayerStats::DecreaseResourceCount("gray", 10);
    EXPECT_EQ(inv.TileOf(stack)->lvlText->text, "2");
    PlayerStats::DecreaseResourceCount("gray", 2);
    // Taking the last two parts brings the stack to 0, which removes its tile and not just its
    // text.
    EXPECT_EQ(inv.TileOf(stack), nullptr);
    EXPECT_EQ(inv.uiiItemsList.size(), tiles - 1);
    // A new item from anywhere gets a tile of its own at the end.
    ItemPtr drop = PlayerStats::GenerateItemByLvlTypeGrade("armor", 3, "green", true, -1, false);
    EXPECT_EQ(inv.uiiItemsList.back()->itemLink, drop);
    EXPECT_TRUE(mark->activeSelf());
}

// A large inventory opens with its first tiles and makes the rest over the next frames; the grid ends in
// inventory order however the making ends: by itself, or at once when an item arrives meanwhile.
TEST_F(Inventory, ALargeInventoryMakesItsTilesOverTheFirstFramesInInventoryOrder) {
    // More tiles than the first frame makes, three full batches beyond that and 7 to spare, so the
    // work is spread over several frames.
    const size_t n = InventoryController::kTilesAtOnce + 3 * InventoryController::kTilesPerFrame + 7;
    for (size_t i = 0; i < n; ++i) Give(i % 2 ? "automat" : "head", static_cast<int>(1 + i % 30));
    // Reads the order from the children of the grid, which is the order the player sees, and skips
    // children that are not item tiles.
    auto inGridOrder = [](InventoryController& inv) {
        std::vector<ItemPtr> out;
        for (eng::Transform* t : inv.notEquipedInventoryContainer->transform().children())
            if (auto* tile = t->gameObject().GetComponent<UIItem>()) out.push_back(tile->itemLink);
        return out;
    };
    // The second pass reuses the items of the first. The expected sizes and order come from the
    // inventory itself, so the added item needs no special case.
    for (bool dropMeanwhile : {false, true}) {
        SCOPED_TRACE(dropMeanwhile ? "an item arrives while tiles are made" : "the tiles made by themselves");
        eng::GameObject& page = Mount(InventoryController::MakeTemplate());
        auto& inv = *page.GetComponent<InventoryController>();
        inv.mmc = mmc;
        inv.uiCanvas = canvas;
        // A single frame, because Open would run several and the half-made grid could no longer be
        // seen.
        engine.Frame(1.0 / 60);
        EXPECT_EQ(inv.uiiItemsList.size(), InventoryController::kTilesAtOnce);
        EXPECT_EQ(inv.showingItemsNum, static_cast<int>(PlayerStats::inventory.size()))
            << "the content is as long as the whole grid from the first frame";
        if (dropMeanwhile) {
            ItemPtr drop = PlayerStats::GenerateItemByLvlTypeGrade("armor", 3, "green", true, -1, false);
            // The new tile must come last. The tiles still waiting have to be made before it, or
            // they would end up behind it and break the order.
            EXPECT_EQ(inv.uiiItemsList.back()->itemLink, drop);
        }
        Run(0.2);
        // Both lists hold pointers, so this asks for the very same items in the same order, not
        // just for equal ones.
        EXPECT_EQ(inGridOrder(inv), PlayerStats::inventory);
        EXPECT_EQ(inv.showingItemsNum, static_cast<int>(PlayerStats::inventory.size()));
        eng::Destroy(page);
        Run(0.05);
    }
}

TEST_F(Inventory, LockCoversFollowTheAccessorySlots) {
    // The second accessory slot opens at progress 200 and the third at 300, the first steps of
    // chapters 2 and 3. At 150 both covers are shown.
    const std::tuple<int, bool, bool> cases[] = {{150, true, true}, {200, false, true}, {300, false, false}};
    for (auto [progress, acc2Locked, acc3Locked] : cases) {
        PlayerStats::maxChapter = progress;
        // The page is built anew for each value, so each check sees the covers as they are on
        // opening.
        InventoryController& inv = Open();
        EXPECT_EQ(inv.acc2Closed->activeSelf(), acc2Locked) << progress;
        EXPECT_EQ(inv.acc3Closed->activeSelf(), acc3Locked) << progress;
        eng::Destroy(inv.gameObject());
        Run(0.05);
    }
}

}  // namespace
