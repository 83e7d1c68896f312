#pragma once
// A bar that is only a filled image: red below a fifth, yellow below two fifths, green above.
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Object.h"

class HealthBarHandler : public eng::Component {
public:
    eng::Ref<eng::Image> HealthBarImage;

    void SetHealthBarValue(float value);
    float GetHealthBarValue() const;
    void SetHealthBarColor(eng::Color healthColor);

protected:
    void Start() override;
};
