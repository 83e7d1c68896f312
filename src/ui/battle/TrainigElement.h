#pragma once
// The pop-in of the tutorial's texts and arrows: scale 0.01, 1.1 in 0.3 s, 1 in 0.15 s, then (for the
// arrows) a pulse to yoyoAnimationSize and back, 0.5 s each way, for as long as it shows.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Tween.h"

class TrainigElement : public eng::Component {
public:
    bool animateOnOpen = true;
    bool animateYoYo = false;
    float yoyoAnimationSize = 1.1f;
    std::weak_ptr<eng::Tween> openSeq, yoyoSeq, closeSeq;

    void OpenAnimated();
    /// Shrinks to 0.01 in 0.3 s (destroyBlack is not used; nothing is destroyed).
    void CloseAnimated(bool destroyBlack);

protected:
    void Start() override;
    void OnDestroy() override;
};
