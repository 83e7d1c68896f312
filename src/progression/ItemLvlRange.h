#pragma once
// The range of item levels that follows from campaign progress.
#include "engine/base/Json.h"

struct ItemLvlRange {
    int min = 1;
    int max = 1;
    bool operator==(const ItemLvlRange&) const = default;
};

/// {"min":..,"max":..}
void to_json(eng::Json& j, const ItemLvlRange& r);
