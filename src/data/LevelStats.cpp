/*
 * Builds the fixed table of three chapters with thirty levels each and serves lookups and random
 * adventure picks from it. Chapter 1 takes its numbers from hand-tuned bands, while chapters 2 and
 * 3 use one row of coefficients per five levels. The table is built on the first call to dict()
 * and is constant afterwards, so pointers to its rows stay valid while the program runs.
 */
#include "data/LevelStats.h"

#include <algorithm>

#include "engine/base/Random.h"

namespace {

// Both ends are inclusive. The chapter 1 bands must cover 1 to 30 without a gap, because
// BuildTable dereferences the search result without checking it.
struct Band {
    int first, last;
    float healthCoeff, dmgCoeff, starterDodge;
    bool useInAdventures;
};

// Chapter 1 is tuned level by level for the tutorial and the first boss.
const Band kChapter1[] = {
    {1, 3, 1.f, 0.7f, 30, false},    {4, 5, 1.08f, 0.8f, 30, false}, {6, 7, 1.18f, 0.9f, 18, false},
    {8, 10, 1.18f, 0.9f, 18, true},  {11, 14, 1.25f, 1.f, 12, true}, {15, 15, 1.25f, 1.1f, 12, true},
    {16, 17, 1.45f, 1.1f, 12, true}, {18, 19, 1.45f, 1.2f, 0, true}, {20, 20, 1.45f, 2.f, 0, true},
    {21, 22, 1.65f, 1.5f, 0, true},  {23, 25, 1.65f, 1.6f, 0, true}, {26, 27, 1.9f, 1.6f, 0, true},
    {28, 30, 1.9f, 1.8f, 0, true},
};
// Chapters 2 and 3 step every five levels: {healthCoeff, dmgCoeff}.
const float kChapter2[6][2] = {{2.3f, 2.5f},  {2.55f, 2.75f}, {2.85f, 3.f},
                               {3.15f, 3.3f}, {3.52f, 3.6f},  {3.92f, 4.f}};
const float kChapter3[6][2] = {{4.65f, 4.6f}, {5.4f, 5.f},   {6.1f, 5.3f},
                               {7.f, 5.8f},   {7.85f, 6.3f}, {8.9f, 7.f}};

// Gives the value stored as healthKitLastMob. Outside chapter 1 it is 100 at levels 2, 7, 12, 17,
// 22 and 27, and 0 elsewhere.
int HealKitLastMob(int chapter, int level) {
    if (chapter == 1) {
        switch (level) {
            case 1:
            case 2:
            case 3:
            case 6:
            case 7:
            case 12:
            case 17:
            case 27:
                return 100;
            case 9:
            case 22:
                return 150;
            default:
                return 0;
        }
    }
    return level % 5 == 2 ? 100 : 0;
}

// Built with appends: GCC 12 misreports "c" + std::to_string(n) + ... under -Wrestrict.
std::string ChapterKey(int chapter) {
    std::string key = "c";
    key += std::to_string(chapter);
    return key;
}

std::map<std::string, std::vector<Level>> BuildTable() {
    std::map<std::string, std::vector<Level>> t;
    for (int chapter = 1; chapter <= 3; ++chapter) {
        std::vector<Level>& rows = t[ChapterKey(chapter)];
        for (int n = 1; n <= 30; ++n) {
            Level l;
            l.chapterId = chapter;
            l.name = ChapterKey(chapter);
            l.name += '_';
            l.name += std::to_string(n);
            if (chapter == 1) {
                const Band& b = *std::find_if(std::begin(kChapter1), std::end(kChapter1),
                                              [n](const Band& x) { return n >= x.first && n <= x.last; });
                l.healthCoeff = b.healthCoeff;
                l.dmgCoeff = b.dmgCoeff;
                l.starterDodge = b.starterDodge;
                l.useInAdventures = b.useInAdventures;
            } else {
                // Chosen by assignment: GCC's sanitizer build copies the array operands of ?: into a
                // temporary.
                const float(*bands)[2] = kChapter3;
                if (chapter == 2) bands = kChapter2;
                // Level 13 gives (13 - 1) / 5 = 2, the third row, so chapter 2 uses 2.85 and 3.0
                // there. Dodge and adventure use keep the defaults of Level.
                const float* c = bands[(n - 1) / 5];
                l.healthCoeff = c[0];
                l.dmgCoeff = c[1];
            }
            l.healthKitLastMob = HealKitLastMob(chapter, n);
            // Levels 10, 20 and 30 are the bosses of each chapter.
            l.boss = n % 10 == 0;
            rows.push_back(l);
        }
    }
    return t;
}

const Level& Draw(int maxChapter, bool boss) {
    int chapter = eng::Random::Range(1, maxChapter);
    std::vector<const Level*> pool;
    // Chapter 1 levels 1 to 7 are left out by useInAdventures. Each chapter still has both bosses
    // and ordinary levels to offer, so the pool is not empty.
    for (const Level& l : LevelStats::dict().at(ChapterKey(chapter)))
        if (l.boss == boss && l.useInAdventures) pool.push_back(&l);
    return *pool[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(pool.size())))];
}

}  // namespace

const std::map<std::string, std::vector<Level>>& LevelStats::dict() {
    // A local static is initialised once, on first use, so callers do not depend on the order in
    // which globals are set up.
    static const std::map<std::string, std::vector<Level>> table = BuildTable();
    return table;
}

const Level* LevelStats::GetLevelByName(const std::string& chapter, const std::string& name) {
    // An unknown chapter key throws std::out_of_range from at(), whereas an unknown level name
    // returns null. The key has the form "c1".
    for (const Level& l : dict().at(chapter))
        if (l.name == name) return &l;
    return nullptr;
}

int LevelStats::GetChapterMaxLevel(const std::string& chapter) {
    // The row count equals the highest level number because levels are numbered from 1 without
    // gaps.
    return static_cast<int>(dict().at(chapter).size());
}

std::vector<Level> LevelStats::GetRandomAdventuresLevelPack(int numLevels, int maxChapter, bool addEndBoss) {
    std::vector<Level> pack;
    // Draws are independent, so a level can appear more than once. The end boss comes on top of
    // numLevels: 5 with a boss gives 6 entries.
    for (int i = 0; i < numLevels; ++i) pack.push_back(Draw(maxChapter, false));
    if (addEndBoss) pack.push_back(Draw(maxChapter, true));
    return pack;
}
