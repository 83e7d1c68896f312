#pragma once
// A floating damage or heal number over a character: rises, drifts sideways, waits, then fades out and
// is destroyed.
#include <string>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class WorldLabel;
}

class KDmgSc : public eng::Component {
public:
    float dissappearTimerDelault = 0.6f;
    float disappearSpeed = 4;
    float critFontSizePlus = 10;
    float moveSpeed = 1.7f;
    float moveHorisontalSpeed = 0;
    float dissappearTimer = 0;
    eng::Color textColor = eng::Color::White();
    eng::Color critColor{1, 0.85f, 0.1f, 1};
    eng::Color normalColor = eng::Color::White();
    eng::Color healColor{0.2f, 0.95f, 0.3f, 1};
    eng::Color playerHitColor{1, 0.25f, 0.25f, 1};
    /// The text mesh (a world label).
    eng::Ref<eng::WorldLabel> textMesh;

    /// Right after instantiating.
    void Setup(const std::string& text, bool isCrit, bool isHeal, bool playerHitted);

    /// A number as the numbers show it: whole values without decimals ("12", "12.5").
    static std::string NumberText(float v);

protected:
    void Update() override;
};
