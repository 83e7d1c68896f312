#pragma once
// The shop's carousel of promotion cards: the arrows slide every card 930 units over a second, wrapping
// round at either end; a slide asked for while one runs is ignored.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class AudioSource;
class GameObject;
class RectTransform;
}  // namespace eng

class PromoSlider : public eng::Component {
public:
    eng::Ref<eng::GameObject> leftBut, rightBut;
    /// The cards, in order.
    std::vector<eng::Ref<eng::GameObject>> slides;
    int currentSlide = 0;
    bool sliding = false;
    float slideDistance = 930;
    std::vector<eng::Ref<eng::RectTransform>> rects;
    std::vector<float> startPoses;
    eng::Ref<eng::AudioSource> slideAudioSource;

    /// "right" shows the next card, anything else the previous one.
    void Slide(const std::string& direction);
    void ResetSliding();

protected:
    void Awake() override;
    void Start() override;
};
