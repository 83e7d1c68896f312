// Campaign progress encoding and the gold scaling that follows from it.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <stdexcept>

#include "data/Fibo.h"
#include "progression/PlayerStats.h"

namespace {
// Level names carry 16-bit numbers; anything else is not a level name.
int ParseInt16(const std::string& text, const std::string& name) {
    std::int16_t v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be a number within 16 bits: an empty part, trailing characters or a
    // value above 32767 is rejected.
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size())
        throw std::invalid_argument("\"" + name + "\" is not a level name like c1_5");
    return v;
}
}  // namespace

int PlayerStats::CalculateChapterInt(const std::string& chapterString) {
    const size_t sep = chapterString.find('_');
    if (sep == std::string::npos)
        throw std::invalid_argument("\"" + chapterString + "\" is not a level name like c1_5");
    std::string chapter = chapterString.substr(0, sep);
    std::erase(chapter, 'c');
    std::string level = chapterString.substr(sep + 1);
    // The level needs two digits because it is joined to the chapter as text: c1_5 becomes "1" +
    // "05" = 105, where a bare "5" would give 15.
    if (level.size() == 1) level = "0" + level;
    // Level 30 counts as the start of the next chapter: c1_30 gives 1 * 100 + 100 = 200.
    if (ParseInt16(level, chapterString) == 30) return ParseInt16(chapter, chapterString) * 100 + 100;
    return ParseInt16(chapter + level, chapterString);
}

int PlayerStats::GetMaxChapter() {
    // A stored 0 means no progress yet and reads as the start of chapter 1.
    return maxChapter == 0 ? 100 : maxChapter;
}

int PlayerStats::GetMaxChapterNumber() {
    return GetMaxChapter() / 100;
}

void PlayerStats::SetMaxChapter(const std::string& chapter) {
    // Progress only moves up here, so replaying an earlier level keeps the maximum;
    // ResetMaxChapter can lower it. A bad name throws before the assignment.
    maxChapter = std::max(maxChapter, CalculateChapterInt(chapter));
}

void PlayerStats::ResetMaxChapter(const std::string& chapter) {
    maxChapter = CalculateChapterInt(chapter);
}

float PlayerStats::GetProgressGoldCoeff() {
    return Fibo::GetFibo("receivingGoldBasedOnProgressLvl", GetMinMaxItemLvlBasedOnProgress().max);
}

int PlayerStats::GetGoldBasedOnLvlCoeff() {
    // The cast drops the fraction, so the amount is rounded down.
    return static_cast<int>(GetProgressGoldCoeff() * static_cast<float>(Config::baseGoldReceiving));
}
