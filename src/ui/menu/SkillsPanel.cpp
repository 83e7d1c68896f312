/*
 * Lists the player's skills as plates, sells upgrades and keeps the attention mark in step with
 * the gold. Prepare creates the plates, subscribes to gold changes and does a first refresh; Start
 * calls it too, unless it has already run. Each gold change then passes through
 * UpdateSkillsRedGold, which recolours the prices and decides the mark in one pass. A plate's buy
 * tap arrives in UpgradeSkill.
 */
#include "ui/menu/SkillsPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "progression/PlayerStats.h"
#include "services/AnalyticsEvents.h"
#include "ui/UiLayout.h"
#include "ui/menu/MainMenuCanvas.h"
#include "ui/menu/PageScroll.h"
#include "ui/menu/SkillPanellSkillPlate.h"

void SkillsPanel::Start() {
    // Hiding comes after Prepare, so the plates and the gold subscription exist even while the
    // page is out of sight.
    Prepare();
    // 3.
    if (hideWhenBuilt) gameObject().SetActive(false);
}

void SkillsPanel::Prepare() {
    // Start and an earlier outside call may both get here; a second run would add every plate
    // again and subscribe twice.
    if (prepared_) return;
    prepared_ = true;
    // 1.
    RenderPlates();
    // 2.
    goldSub_ = PlayerStats::GoldChanged.Subscribe([this] { GoldAddedRemoved(); });
    // The event reports only later changes, so the colours and the mark for the present gold are
    // set here.
    UpdateSkillsRedGold();
}

void SkillsPanel::OnDestroy() {
    // The handler captures this, so it must not outlive the panel.
    if (goldSub_) PlayerStats::GoldChanged.Unsubscribe(goldSub_);
    goldSub_ = 0;
}

void SkillsPanel::RenderPlates() {
    eng::GameObject* parent = placeToInstantiate.Get();
    if (!parent) return;
    for (const SkillItemPtr& skill : PlayerStats::skillsList) {
        eng::GameObject& go = eng::Instantiate(plateItem, &parent->transform());
        if (skill->dbLink) go.name = skill->dbLink->Name();
        auto* plate = go.GetComponent<SkillPanellSkillPlate>();
        plate->skillLink = skill;
        // The plate needs this link to pass its buy tap back to UpgradeSkill.
        plate->sp = this;
        itemsList.push_back(plate);
    }
    // The list scrolls over every plate.
    if (eng::GameObject* c = content.Get()) {
        auto* grid = parent->GetComponent<eng::RectTransform>();
        auto* rt = c->GetComponent<eng::RectTransform>();
        const float plateHeight = grid ? grid->sizeDelta.y : 210;
        const float top = grid ? -grid->anchoredPosition().y : 120;
        // Height is the top offset, a plate height plus an 18 gap for each plate, and 60 at the
        // bottom. With the fallback values and 5 plates: 120 + 5 * 228 + 60 = 1320.
        rt->sizeDelta.y = top + static_cast<float>(itemsList.size()) * (plateHeight + 18) + 60;
    }
}

void SkillsPanel::UpdateSkillsRedGold() {
    bool affordable = false;
    for (const eng::Ref<SkillPanellSkillPlate>& ref : itemsList) {
        SkillPanellSkillPlate* plate = ref.Get();
        if (!plate) continue;
        const int p = plate->Price();
        plate->UpdateNeedGoldColor(p);
        // A locked skill never raises the mark, however cheap. The colour is updated before this
        // test, so all plates are recoloured even after one has proved affordable.
        affordable = affordable || (PlayerStats::GetGold() >= p && plate->IsActive());
    }
    if (eng::GameObject* mark = bottomMenuSkillsAttentionIcon.Get()) {
        const MainMenuCanvas* m = mmc.Get();
        // During training the mark stays off even when an upgrade is affordable.
        mark->SetActive(affordable && !(m && m->trainingMode));
    }
}

void SkillsPanel::GoldAddedRemoved() {
    UpdateSkillsRedGold();
}

void SkillsPanel::UpgradeSkill(SkillPanellSkillPlate& spsp) {
    // IsActive also guarantees a dbLink, which the analytics call at the end dereferences without
    // a check.
    if (!spsp.skillLink || !spsp.IsActive()) return;
    MainMenuCanvas* m = mmc.Get();
    // 1.
    const int p = spsp.Price();
    if (PlayerStats::GetGold() < p) {
        if (m) m->SimpleMessage("Not Enough Gold");
        return;
    }
    // 2.
    PlayerStats::UpgradeSkill(spsp.skillLink);
    // 3.
    spsp.UpdateSkillData(false);
    if (m) m->UpdateAutoSaveTimer();
    // 4.
    AnalyticsEvents::SkillUpped(spsp.skillLink->dbLink->Name(), spsp.skillLink->currentLevel + 1);
}

// Sets neither mmc nor the attention icon; while those are empty, the messages, the autosave call
// and the mark are skipped. The plates are not created here but in Prepare.
SkillsPanel& SkillsPanel::Build(eng::GameObject& root) {
    UiLayout layout(root, "menu/skills");
    auto& p = root.AddComponent<SkillsPanel>();
    p.plateItem = SkillPanellSkillPlate::MakeTemplate();
    p.placeToInstantiate = &layout.Object("placeToInstantiate");
    p.content = &layout.Object("skillsContent");
    PageScroll::Attach(layout, "skillsScroll", *p.content);
    return p;
}

eng::Template SkillsPanel::MakeTemplate() {
    return eng::Template("SkillsPanel", [](eng::GameObject& root) { Build(root); });
}
