#pragma once
// One running or finished craft of a crafting slot.
#include <memory>
#include <string>

#include "engine/base/DateTime.h"
#include "engine/base/Json.h"

class CraftingItem {
public:
    int slotId = 0;    ///< The crafting slot it occupies.
    std::string type;  ///< Parent type to craft: "weapon", "armor" or "accessory".
    eng::DateTime startTime;
    eng::DateTime endTime;  ///< Ready from this moment on.
    int level = 1;          ///< Item level, fixed when the craft starts.
    std::string grade;
    bool adsSpeedUpUsed = false;  ///< The one ad or premium speed-up has been used.
    int notificationId = 0;       ///< The "Craft is Ready!" notification.

    /// Seconds the ad or premium speed-up removes from this craft.
    int GetCraftAdsSpeedUpSeconds() const;
    /// Ready once now has reached endTime.
    bool IsReady() const;
};

using CraftingItemPtr = std::shared_ptr<CraftingItem>;

/// Dates as "M/d/yyyy h:mm:ss tt" text.
void to_json(eng::Json& j, const CraftingItem& c);
