#pragma once
// Measuring a level at a given gear: fills the player's nine slots with new items of one grade at the item
// levels the level itself drops (its progress number's range), so a headless run plays as a player who
// geared up in that grade by then. Meant for the scratch copy a single-level run plays on.
#include <string>

/// Equips a new item of `grade` in every slot for `level` ("c2_15"); the gun keeps the equipped weapon's
/// type (an automatic rifle when none is equipped). Throws std::invalid_argument for an unknown grade.
void FillSlotsWithGear(const std::string& grade, const std::string& level);
