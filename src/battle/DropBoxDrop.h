#pragma once
// The look of an item or crafting-part drop: tossed out of the dead zombie, lands, glows in its grade's
// colour, shows its label and vanishes. The reward itself was granted when the drop was made.
#include <string>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"

namespace eng {
class ParticleSystem;
class Rigidbody;
}  // namespace eng

class DropBoxDrop : public eng::Component {
public:
    DropBoxDrop();
    std::string type = "item";
    std::string colorGrade;
    std::string itemName;
    int itemsCount = 1;
    float healthKitDropRadius = 1.7f;
    float healthKitDropTime = 1.2f;
    eng::Ref<eng::GameObject> itemModel, partsModel;
    eng::Ref<eng::ParticleSystem> shining;
    /// The shine's tint for the grade.
    eng::Color shiningColor = eng::Color::White();
    eng::Color grayColor{0.8f, 0.8f, 0.8f, 1}, greenColor{0.2f, 0.9f, 0.2f, 1}, blueColor{0.2f, 0.6f, 1, 1},
        purpleColor{0.7f, 0.3f, 0.95f, 1}, orangeColor{1, 0.55f, 0.1f, 1};
    eng::Template landingDust, label;
    /// Height the label appears at.
    float labelHeight = 1;
    bool isFalled = false;
    eng::TweenPtr t1, t2;

    void GoUpAndDissolve();
    /// The label's text and colour for the current type, grade and count.
    std::string LabelText() const;
    eng::Color LabelColor() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    float spin_ = 0;
};
