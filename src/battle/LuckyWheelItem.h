#pragma once
// One prize sector of the fortune wheel. The wheel popup owns its list; the battle director pays the
// winners by type and count.
#include <memory>
#include <string>

#include "engine/core/Object.h"

class LuckyWheelItemScript;

struct LuckyWheelItem {
    /// "parts-green", "parts-gray", "big-coin", "mid-coin", "small-coin", "crystal-small", "crystal-mid"
    /// or "heal-kit".
    std::string type;
    /// Parts, gold or crystals; 1 for "heal-kit".
    int count = 0;
    /// The sector wins when the draw r satisfies chanceMin < r <= chanceMax.
    float chanceMin = 0, chanceMax = 0;
    /// The tile showing this sector.
    eng::Ref<LuckyWheelItemScript> lwScript;
};

using LuckyWheelItemPtr = std::shared_ptr<LuckyWheelItem>;
