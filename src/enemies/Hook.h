#pragma once
// The hook of the hook boss: catching the hero turns it back with the hero on it; a wall or prop turns it
// back empty; anything else it passes.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class FatBossZM;

class Hook : public eng::Component {
public:
    eng::Ref<FatBossZM> zm;

protected:
    void OnTriggerEnter(eng::Collider& other) override;
};
