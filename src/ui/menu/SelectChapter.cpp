/*
 * Draws the chapter list from the player's progress and handles the clicks on it. MakeTemplate
 * builds the plates, Start picks the difficulty to show, and ReRender fills the plates from the
 * catalogue and puts them in one of three states. Progress is a single number, 100 times the
 * chapter plus the level, read by both the unlock test and StageText. ChangeDiff changes the mode
 * and redraws, and PlayGame hands the mode on to SceneDirector.
 */
#include "ui/menu/SelectChapter.h"

#include <algorithm>
#include <cctype>

#include "battle/SceneDirector.h"
#include "data/Config.h"
#include "data/ItemDatabase.h"
#include "data/LevelStats.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/PlayerStats.h"
#include "ui/SceneRequest.h"
#include "ui/UiLayout.h"
#include "ui/WidgetState.h"
#include "ui/menu/ChapterPlate.h"
#include "ui/menu/MainMenuCanvas.h"
#include "ui/menu/PopUpClass.h"

using WidgetState::Show;

// Linear between the two limits and flat outside them, so the marker cannot leave its bar: k = 1
// gives 0.45 / 0.9 * 310 - 27 = 128.
float SelectChapter::MarkerX(float k) {
    if (k <= 0.55f) return -27;
    if (k >= 1.45f) return 283;
    return (k - 0.55f) / 0.9f * 310 - 27;
}

std::string SelectChapter::StageText(int m, int c) {
    // The stage size is raised to at least 1 because it divides twice below.
    const int l = Config::campaignChapterLevelsNum, s = std::max(1, Config::campaignChapterStageNum);
    // Levels done in chapter c, worked out in 64 bits and clamped before narrowing. With 5 levels
    // to a stage, m = 212 gives 12 and stage 3 for chapter 2, the cap of 30 and stage 6 for
    // chapter 1, and -1 and stage 0 for chapter 3.
    const int n = static_cast<int>(std::clamp<long long>(static_cast<long long>(m) - 100LL * c, -1, 30));
    // Rounded up, so a started stage counts; a later chapter reads 0.
    const int stage = n <= 0 ? 0 : (n + s - 1) / s;
    return "Stage: " + std::to_string(stage) + "/" + std::to_string(l / s);
}

void SelectChapter::Start() {
    // 1.
    selectedDiff = eng::PlayerPrefs::HasKey("campaign_last_difficult")
                       ? eng::PlayerPrefs::GetString("campaign_last_difficult", "")
                       : "";
    // A missing key and a stored empty string both end up at the first mode.
    if (selectedDiff.empty() && !diffModes.empty()) selectedDiff = diffModes.front();
    // 2.
    ReRender();
}

void SelectChapter::ChangeDiff(const std::string& np) {
    const int n = static_cast<int>(diffModes.size());
    if (n == 0) return;
    auto it = std::find(diffModes.begin(), diffModes.end(), selectedDiff);
    // A selection that is not in the list counts as -1: "next" then lands on the first mode and
    // anything else on the last.
    const int i = it == diffModes.end() ? -1 : static_cast<int>(it - diffModes.begin());
    int next;
    if (np == "next")
        next = i + 1 >= n ? 0 : i + 1;
    else
        next = i - 1 < 0 ? n - 1 : i - 1;
    selectedDiff = diffModes[static_cast<size_t>(next)];
    ReRender();
}

// Safe to call again at any time after a change: each of the three branches sets the same six
// widgets, so nothing of a plate's earlier state stays visible.
void SelectChapter::ReRender() {
    const int m = PlayerStats::GetMaxChapter();
    const int l = Config::campaignChapterLevelsNum;
    // 1.
    std::string upper = selectedDiff;
    // toupper needs a value in the unsigned char range; a negative char would be undefined
    // behaviour.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (eng::Text* t = diffText.Get()) t->text = upper;
    const std::vector<ChapterRef>* chapters =
        ItemDatabase::Instance ? &ItemDatabase::Instance->Chapters() : nullptr;
    for (size_t i = 0; i < chapterPlates.size(); ++i) {
        ChapterPlate* plate = chapterPlates[i].Get();
        if (!plate) continue;
        const int c = static_cast<int>(i) + 1;
        if (chapters && i < chapters->size()) plate->itemDb = (*chapters)[i];
        // A plate beyond the end of the catalogue keeps the entry it had; with none it shows the
        // "chapter_soon" picture and takes the last branch.
        const ChapterDataScriptAble* db = plate->itemDb.get();
        // 2.
        if (eng::Image* img = plate->chapterSprite.Get()) img->sprite = db ? db->mainSprite : "chapter_soon";
        if (eng::Text* t = plate->nameText.Get()) t->text = "Chapter " + std::to_string(c);
        plate->sc = this;
        const bool active = db && db->isActive;
        // The first chapter needs no progress. A later one needs the chapter before it done to its
        // last level: with 30 levels, the second plate (i = 1) opens at m = 130, and 201 passes as
        // well.
        if (active && (i == 0 || m >= 100 * static_cast<int>(i) + l)) {
            // 3.
            Show(plate->btnEnter, true);
            Show(plate->descriptionText, true);
            Show(plate->diffIndicator, true);
            Show(plate->btnGray, false);
            Show(plate->lockedText, false);
            Show(plate->comingSoonText, false);
            const std::string key = "c" + std::to_string(c);
            const Level* first = LevelStats::GetLevelByName(key, key + "_1");
            const float power = PlayerStats::GetCharPowerOnlyAttackDps();
            // The power check also guards the division below; without a first level or any power
            // the marker stays where it was.
            if (first && power > 0)
                if (eng::GameObject* tri = plate->diffTriangle.Get())
                    if (auto* rt = tri->GetComponent<eng::RectTransform>()) {
                        // Health of the first level against the hero's attack: a coefficient of 2,
                        // a base of 50 and a power of 100 give k = 1, the middle of the bar. A
                        // stronger hero moves the marker left.
                        const float k =
                            first->healthCoeff * static_cast<float>(Config::baseLevel1Dps) / power;
                        rt->setAnchoredPosition({MarkerX(k), rt->anchoredPosition().y});
                    }
            if (eng::Text* t = plate->descriptionText.Get()) t->text = StageText(m, c);
        } else if (active) {
            // 4.
            Show(plate->btnGray, true);
            Show(plate->lockedText, true);
            Show(plate->btnEnter, false);
            Show(plate->descriptionText, false);
            Show(plate->diffIndicator, false);
            Show(plate->comingSoonText, false);
        } else {
            // 5.
            Show(plate->btnGray, true);
            Show(plate->comingSoonText, true);
            Show(plate->btnEnter, false);
            Show(plate->descriptionText, false);
            Show(plate->diffIndicator, false);
            Show(plate->lockedText, false);
        }
    }
}

void SelectChapter::PlayGame(int chapterId) {
    // The scene is checked before anything starts; a refusal leaves the selection as it is.
    if (!SceneRequest::Allowed(SceneDirector::CampaignSceneFor(chapterId))) return;
    SceneDirector::PlayCampaign(chapterId, selectedDiff, "");
}

void SelectChapter::LockedClick(int c) {
    // c is 1-based, so tapping chapter 3 names chapter 2.
    if (MainMenuCanvas* m = mmc.Get())
        m->SimpleMessage("Complete Chapter " + std::to_string(c - 1) + " First");
}

void SelectChapter::Close() {
    if (auto* p = GetComponent<PopUpClass>()) p->CloseAnimated(true);
}

eng::Template SelectChapter::MakeTemplate() {
    return eng::Template("SelectChapter", [](eng::GameObject& root) {
        UiLayout layout(root, "menu/select_chapter");
        root.AddComponent<PopUpClass>();
        auto& s = root.AddComponent<SelectChapter>();
        s.diffText = &layout.TextOf("diffText");
        const int plates = layout.Setting<int>("plates", 3);
        eng::GameObject& list = layout.Object("plates");
        const float step = layout.Setting<float>("plateStep", 330);
        for (int i = 0; i < plates; ++i) {
            eng::GameObject& plate =
                root.scene().Instantiate(ChapterPlate::MakeTemplate(), &list.transform());
            plate.name = "chapterPlate" + std::to_string(i + 1);
            // Plates go downwards from the top: with the default step they stand at 0, -330 and
            // -660.
            if (auto* rt = plate.GetComponent<eng::RectTransform>())
                rt->setAnchoredPosition({0, -step * static_cast<float>(i)});
            // The push order matters, since ReRender takes the chapter number from a plate's index
            // here.
            s.chapterPlates.push_back(plate.GetComponent<ChapterPlate>());
        }
        eng::Ref<SelectChapter> self(&s);
        layout.OnClick("diffNextButton", [self] {
            if (auto* x = self.Get()) x->ChangeDiff("next");
        });
        layout.OnClick("diffPrevButton", [self] {
            if (auto* x = self.Get()) x->ChangeDiff("prev");
        });
        layout.OnClick("closeButton", s, &SelectChapter::Close);
    });
}
