#pragma once
// The question at menu start after a campaign level was left unfinished: continue it, or not.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

class MainMenuCanvas;

class ContinueCampaignPopup : public eng::Component {
public:
    eng::Ref<MainMenuCanvas> mmc;
    /// "yes" continues the level.
    void ButtonAction(const std::string& action);

    static eng::Template MakeTemplate();
};
