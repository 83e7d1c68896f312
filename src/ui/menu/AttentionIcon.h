#pragma once
// An attention mark: it bobs 20 units down and back every 0.8 s while it exists.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Tween.h"

class AttentionIcon : public eng::Component {
public:
    std::weak_ptr<eng::Tween> tw;

protected:
    void Start() override;
    void OnDestroy() override;
};
