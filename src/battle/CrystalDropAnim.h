#pragma once
// A currency icon of the interface that jumps away and fades out, then is destroyed.
#include "engine/core/Component.h"
#include "engine/core/Tween.h"

class CrystalDropAnim : public eng::Component {
public:
    eng::TweenPtr jumpTween, fadeTween;

protected:
    void Start() override;
    void OnDestroy() override;
};
