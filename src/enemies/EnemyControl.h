#pragma once
// A relay for knock-backs: whoever pushes a zombie calls KnockBack, and the zombie's brain, subscribed to
// KnockBackEvent, reacts.
#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"

class EnemyControl : public eng::Component {
public:
    eng::Event<> KnockBackEvent;
    /// The push of the last knock-back.
    eng::Vec3 knockVelocity{};

    void KnockBack(eng::Vec3 kv);
};
