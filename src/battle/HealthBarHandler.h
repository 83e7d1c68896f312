#pragma once
// A bar that is only a filled image: red below a fifth, yellow below two fifths, green above.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

class HealthBarHandler : public eng::Component {
public:
    eng::Ref<eng::Image> HealthBarImage;

    void SetHealthBarValue(float value);
    float GetHealthBarValue() const;
    void SetHealthBarColor(eng::Color healthColor);

protected:
    void Start() override;
};
