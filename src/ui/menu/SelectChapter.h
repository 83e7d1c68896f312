#pragma once
// The chapter selection: one plate per chapter of the catalogue (playable, locked or coming soon), the
// stages reached and a marker of how hard the chapter's first level is for the hero, and a difficulty
// switch that is shown only (the levels do not read it).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace eng {
class Text;
}
class ChapterPlate;
class MainMenuCanvas;

class SelectChapter : public eng::Component {
public:
    eng::Ref<eng::Text> diffText;
    std::vector<eng::Ref<ChapterPlate>> chapterPlates;
    std::vector<std::string> diffModes{"normal", "hard", "nightmare"};
    std::string selectedDiff;
    /// Where the selection's messages show.
    eng::Ref<MainMenuCanvas> mmc;

    void ReRender();
    /// "next" moves to the following difficulty, anything else to the previous one, wrapping around.
    void ChangeDiff(const std::string& np);
    /// Starts the chapter (its 0-based catalogue id) at its next stage.
    void PlayGame(int chapterId);
    /// A locked chapter (1-based c) tapped: says which chapter opens it.
    void LockedClick(int c);
    /// Closes the selection with its backdrop.
    void Close();

    /// The marker's anchored x for k (the hero's difficulty ratio): -27 up to 0.55, 283 from 1.45.
    static float MarkerX(float k);
    /// "Stage: s/6" for progress m on chapter c (1-based).
    static std::string StageText(int m, int c);

    static eng::Template MakeTemplate();

protected:
    void Start() override;
};
