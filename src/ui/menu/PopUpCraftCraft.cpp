/*
 * Lets the player pick a grade, shows what a craft of it costs, and starts the craft. Every way of
 * choosing ends in SelectGrade, which swaps the icons, has PlayerStats work out the costs into cci
 * and refreshes texts and colours. CraftClick then checks those stored costs against the player's
 * current gold and parts before it passes the craft to the battle panel. The animation and the
 * lock on the buttons come from the PopUpClass on the same object.
 */
#include "ui/menu/PopUpCraftCraft.h"

#include "data/Config.h"
#include "data/Helpers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/PlayerStats.h"
#include "ui/UiLayout.h"
#include "ui/UiStyle.h"
#include "ui/WidgetState.h"
#include "ui/battle/TrainingPanel.h"
#include "ui/menu/BattlePanel.h"
#include "ui/menu/MainMenuCanvas.h"
#include "ui/menu/PopUpClass.h"

using WidgetState::Show;

namespace {

// Writes the colour on each call, so a text set without one turns white.
void SetText(const eng::Ref<eng::Text>& t, const std::string& s, eng::Color c = eng::Color::White()) {
    if (eng::Text* x = t.Get()) {
        x->text = s;
        x->color = c;
    }
}

}  // namespace

bool PopUpCraftCraft::buttonsActive() const {
    const auto* p = GetComponent<PopUpClass>();
    return p && p->buttonsActive;
}

std::string PopUpCraftCraft::LevelText(int minLvl, int maxLvl) {
    return minLvl == maxLvl ? std::to_string(minLvl)
                            : std::to_string(minLvl) + " - " + std::to_string(maxLvl);
}

void PopUpCraftCraft::Start() {
    // Computes the costs from craftType, so the creator has to set craftType and trainingMode
    // before Start. There is no icon pulse here, as the popup itself is still growing.
    SelectGrade(0, false);
    SetText(title, "Craft " + craftType);
    if (trainingMode) {
        for (const auto& b : btnToHideInTraining) Show(b, false);
        Show(arrowTraining, true);
    }
}

void PopUpCraftCraft::SelectGrade(int index, bool withAnimation) {
    // Choosing the selected grade again does nothing, so its icon does not pulse a second time.
    if (index == selectedIndex || index < 0 || index >= static_cast<int>(cpGrades.size())) return;
    // Before the first selection the last entry stands in as the previous one: with four grades
    // and selectedIndex -1 that is entry 3. Hiding comes before showing, so with a single grade
    // its icons still end up visible.
    const GradeEntry& previous =
        cpGrades[static_cast<size_t>(selectedIndex < 0 ? cpGrades.size() - 1 : selectedIndex)];
    Show(previous.iconMid, false);
    Show(previous.resourceNeedIcon, false);
    selectedIndex = index;
    const GradeEntry& e = cpGrades[static_cast<size_t>(index)];
    // Points into cpGrades itself, so adding or removing entries after a selection could leave it
    // dangling. MakeTemplate fills the list before it is used.
    newGrade = &e;
    Show(e.iconMid, true);
    Show(e.resourceNeedIcon, true);
    SetText(gradeTitle, e.title, e.color);
    cci = PlayerStats::CalculateCraftCosts(e.name, craftType);
    SetText(gradeItemLvl, LevelText(cci.minLvl, cci.maxLvl));
    const eng::Color red = Config::redColor, white = eng::Color::White();
    SetText(countResources, std::to_string(cci.resourcesCount),
            PlayerStats::GetAvailAbleCraftResources(e.name) < cci.resourcesCount ? red : white);
    SetText(countGold, Helpers::KFormatDigit(cci.goldCount),
            PlayerStats::GetGold() < cci.goldCount ? red : white);
    // The tutorial's craft takes only a moment; the popup tells the time it will really take.
    SetText(timeToCraft, Helpers::SecondsToTimeLeft(trainingMode ? PlayerStats::kTutorialCraftSeconds
                                                                 : cci.secondNeedTime));
    // Uses the same two comparisons as the red counts above, so the button dims exactly when at
    // least one count is red.
    MarkSelection(PlayerStats::GetAvailAbleCraftResources(e.name) >= cci.resourcesCount &&
                  PlayerStats::GetGold() >= cci.goldCount);
    if (withAnimation)
        if (eng::GameObject* icon = e.iconMid.Get()) {
            auto seq = eng::Tweens::NewSequence(icon);
            seq->Append(eng::Tweens::Scale(icon->transform(), 1.1f, 0.3f));
            seq->Append(eng::Tweens::Scale(icon->transform(), 1.f, 0.3f));
        }
}

void PopUpCraftCraft::MarkSelection(bool affordable) {
    // A laid-out button's face is its "Face" child (the object's own picture is its edge).
    auto face = [](const eng::Ref<eng::GameObject>& go) -> eng::Image* {
        eng::Transform* f = go ? go->transform().Find("Face") : nullptr;
        return f ? f->gameObject().GetComponent<eng::Image>() : nullptr;
    };
    // The laid-out colours are read once, before the first recolouring. Read later, tabColor_
    // would pick up the grade colour of the selected tab and the craft button could keep its grey
    // for good.
    if (!looksKept_) {
        looksKept_ = true;
        if (!cpGrades.empty())
            if (eng::Image* img = face(cpGrades.front().iconTop)) tabColor_ = img->color;
        if (eng::Image* img = face(craftButton)) craftColor_ = img->color;
    }
    for (size_t i = 0; i < cpGrades.size(); ++i)
        if (eng::Image* img = face(cpGrades[i].iconTop))
            img->color = static_cast<int>(i) == selectedIndex ? cpGrades[i].color : tabColor_;
    if (eng::Image* img = face(craftButton)) {
        // The grey is the mean of the three channels times 0.6, with alpha kept: a face of 0.9,
        // 0.6, 0.3 has the mean 0.6 and becomes 0.36 in each channel.
        const float grey = (craftColor_.r + craftColor_.g + craftColor_.b) / 3 * 0.6f;
        img->color = affordable ? craftColor_ : eng::Color{grey, grey, grey, craftColor_.a};
    }
}

void PopUpCraftCraft::NextGrade() {
    if (!CanChoose() || cpGrades.empty()) return;
    // Wraps past the end: with four grades, 3 goes to (3 + 1) % 4 = 0.
    SelectGrade((selectedIndex + 1) % static_cast<int>(cpGrades.size()), true);
}

void PopUpCraftCraft::PrevGrade() {
    if (!CanChoose() || cpGrades.empty()) return;
    const int n = static_cast<int>(cpGrades.size());
    // Adding n first keeps the left side from going negative, since % keeps the sign in C++: from
    // 0 with four grades, (0 + 4 - 1) % 4 = 3, while -1 % 4 would be -1.
    SelectGrade((selectedIndex + n - 1) % n, true);
}

void PopUpCraftCraft::SelectGradeIconClick(int index) {
    if (CanChoose()) SelectGrade(index, true);
}

void PopUpCraftCraft::CraftClick() {
    // Tests buttonsActive rather than CanChoose, because the tutorial locks the choice of grade
    // but still needs the craft button to work.
    if (!buttonsActive() || !newGrade) return;
    MainMenuCanvas* mmc = bp ? bp->mainMenuCanvas.Get() : nullptr;
    // Gold is checked first, so a player short of both is told about gold. Either message leaves
    // the popup open for another choice.
    if (PlayerStats::GetGold() < cci.goldCount) {
        if (mmc) mmc->SimpleMessage("Not Enough Gold");
        return;
    }
    if (PlayerStats::GetAvailAbleCraftResources(newGrade->name) < cci.resourcesCount) {
        if (mmc) mmc->SimpleMessage("Not Enough Craft Resources");
        return;
    }
    // The craft is started before the tutorial moves on and before the close, which locks the
    // buttons so that a second tap cannot start another craft.
    if (BattlePanel* p = bp.Get()) p->StartCraft(newGrade->name, craftType, slotId, trainingMode);
    if (trainingMode)
        if (mmc)
            if (eng::GameObject* flow = mmc->trainingFlow.Get())
                if (auto* t = flow->GetComponent<TrainingPanel>()) t->StartStep2();
    Close();
}

void PopUpCraftCraft::InfoSubPopupClick() {
    if (BattlePanel* p = bp.Get()) p->InfoSubPopup();
}

void PopUpCraftCraft::Close() {
    // The backdrop is passed on first, because PopUpClass destroys only the one it holds itself.
    if (auto* anim = GetComponent<PopUpClass>()) {
        anim->blackBg = black;
        anim->CloseAnimated(true);
    }
}

eng::Template PopUpCraftCraft::MakeTemplate() {
    return eng::Template("PopUpCraftCraft", [](eng::GameObject& root) {
        UiLayout layout(root, "menu/craft_craft");
        root.AddComponent<PopUpClass>();
        auto& p = root.AddComponent<PopUpCraftCraft>();
        p.title = &layout.TextOf("title");
        p.gradeTitle = &layout.TextOf("gradeTitle");
        p.gradeItemLvl = &layout.TextOf("gradeItemLvl");
        p.countResources = &layout.TextOf("countResources");
        p.countGold = &layout.TextOf("countGold");
        p.timeToCraft = &layout.TextOf("timeToCraft");
        p.arrowTraining = &layout.Object("arrowTraining");
        for (const char* b : {"prevButton", "nextButton", "infoButton", "closeButton", "gradeIcons"})
            p.btnToHideInTraining.push_back(&layout.Object(b));
        const UiStyle& style = UiStyle::Get();
        const eng::Json& titles = layout.settings().value("titles", eng::Json::object());
        eng::Ref<PopUpCraftCraft> self(&p);
        int i = 0;
        for (const char* grade : {"green", "blue", "purple", "orange"}) {
            const std::string g = grade;
            GradeEntry e;
            e.name = g;
            e.title = titles.value(g, g);
            e.color = style.Grade(g).color;
            e.iconTop = &layout.Object("iconTop_" + g);
            e.iconMid = &layout.Object("iconMid_" + g);
            e.resourceNeedIcon = &layout.Object("resourceNeedIcon_" + g);
            p.cpGrades.push_back(e);
            // The index caught by the tap handler has to equal the entry's place in cpGrades, so
            // both advance together, once per grade: "green" is 0 and "orange" is 3.
            const int index = i++;
            layout.OnClick("iconTop_" + g, [self, index] {
                if (auto* s = self.Get()) s->SelectGradeIconClick(index);
            });
        }
        layout.OnClick("nextButton", p, &PopUpCraftCraft::NextGrade);
        layout.OnClick("prevButton", p, &PopUpCraftCraft::PrevGrade);
        layout.OnClick("craftButton", p, &PopUpCraftCraft::CraftClick);
        p.craftButton = &layout.Object("craftButton");
        layout.OnClick("infoButton", p, &PopUpCraftCraft::InfoSubPopupClick);
        layout.OnClick("closeButton", p, &PopUpCraftCraft::Close);
    });
}
