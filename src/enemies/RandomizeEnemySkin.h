#pragma once
// Gives a zombie a random head and body at start, when asked to (spawned zombies are).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class RandomizeEnemySkin : public eng::Component {
public:
    bool needRandomize = false;
    std::vector<eng::Ref<eng::GameObject>> heads;
    std::vector<eng::Ref<eng::GameObject>> bodies;
    eng::Ref<eng::GameObject> defaultHead;
    eng::Ref<eng::GameObject> defaultBody;

protected:
    void Start() override;
};
