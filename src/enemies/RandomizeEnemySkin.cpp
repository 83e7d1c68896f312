#include "enemies/RandomizeEnemySkin.h"

#include "engine/anim/Animator.h"
#include "engine/base/Random.h"

namespace {

void ShowOne(const std::vector<eng::Ref<eng::GameObject>>& list) {
    if (list.empty()) return;
    const auto& pick = list[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(list.size())))];
    if (pick) pick->SetActive(true);
}

}  // namespace

void RandomizeEnemySkin::Start() {
    if (!needRandomize) return;
    if (defaultHead) defaultHead->SetActive(false);
    if (defaultBody) defaultBody->SetActive(false);
    ShowOne(heads);
    ShowOne(bodies);
    // The animator drives whatever meshes are shown; it starts over on the new ones.
    if (auto* anim = GetComponent<eng::Animator>()) anim->Rebind();
}
