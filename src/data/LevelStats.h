#pragma once
// The campaign level table (three chapters of thirty levels), built on first use and never changed,
// and the random level packs of the adventures mode.
#include <map>
#include <string>
#include <vector>

#include "data/Level.h"

class LevelStats {
public:
    /// Chapter key ("c1", "c2", "c3") to its rows, level 1 first.
    static const std::map<std::string, std::vector<Level>>& dict();

    /// The row named `name` of chapter `chapter`, or null. An unknown chapter key throws std::out_of_range.
    static const Level* GetLevelByName(const std::string& chapter, const std::string& name);
    /// Rows of the chapter (30). An unknown chapter key throws std::out_of_range.
    static int GetChapterMaxLevel(const std::string& chapter);
    /// numLevels non-boss levels usable in adventures, then one boss level when addEndBoss; each from a
    /// chapter drawn in [1, maxChapter) (chapter 1 when that range is empty).
    static std::vector<Level> GetRandomAdventuresLevelPack(int numLevels, int maxChapter, bool addEndBoss);
};
