#pragma once
// The grade popup of a craft: one entry per craftable grade ("green", "blue", "purple", "orange"), each
// showing the item levels it makes, the parts and gold it costs (in red when the player lacks them) and
// how long it takes. In the tutorial the grade is fixed and an arrow points at the craft button.
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "progression/CraftCalculatedItem.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng
class BattlePanel;

class PopUpCraftCraft : public eng::Component {
public:
    struct GradeEntry {
        std::string name;
        std::string title;
        eng::Color color;
        eng::Ref<eng::GameObject> iconTop, iconMid, resourceNeedIcon;
    };

    eng::Ref<BattlePanel> bp;
    eng::Ref<eng::GameObject> black;
    eng::Ref<eng::Text> title, gradeTitle, gradeItemLvl, countResources, countGold, timeToCraft;
    int slotId = 0;
    bool trainingMode = false;
    std::vector<eng::Ref<eng::GameObject>> btnToHideInTraining;
    eng::Ref<eng::GameObject> arrowTraining;
    std::vector<GradeEntry> cpGrades;
    std::string craftType = "weapon";
    int selectedIndex = -1;
    CraftCalculatedItem cci;
    /// The selected entry (index into cpGrades), -1 before the first selection.
    const GradeEntry* newGrade = nullptr;
    /// Dimmed while the selected grade costs more than the player has.
    eng::Ref<eng::GameObject> craftButton;

    bool buttonsActive() const;
    void SelectGrade(int index, bool withAnimation);
    void NextGrade();
    void PrevGrade();
    void SelectGradeIconClick(int index);
    void CraftClick();
    void InfoSubPopupClick();
    void Close();

    /// "4 - 6", or "1" when both ends are equal.
    static std::string LevelText(int minLvl, int maxLvl);

    static eng::Template MakeTemplate();

protected:
    void Start() override;

private:
    bool CanChoose() const { return buttonsActive() && !trainingMode; }
    /// The selected tab in its grade's colour, the others and the craft button as laid out (the craft
    /// button dimmed when the grade cannot be paid for).
    void MarkSelection(bool affordable);
    bool looksKept_ = false;
    eng::Color tabColor_, craftColor_;
};
