#include "battle/DropTextCanvas.h"

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace {

// The size a label takes in the world (its canvas is 300 x 80 units at a hundredth of a metre each), and
// the rise that puts one clear above another.
constexpr float kWidth = 2.8f, kDepth = 1.2f, kStep = 0.55f;

std::vector<eng::Ref<DropTextCanvas>>& Live() {
    static std::vector<eng::Ref<DropTextCanvas>> live;
    return live;
}

}  // namespace

DropTextCanvas::DropTextCanvas() {
    RegisterOp("HideText", [this] { HideText(); });
}

void DropTextCanvas::Start() {
    if (!text) text = gameObject().GetComponentInChildren<eng::Text>();
    if (eng::Text* t = text.Get()) {
        // The template's scale is the label's full size; it grows in from a fiftieth of it (0.001 to 0.05).
        const eng::Vec3 full = t->transform().localScale;
        t->transform().localScale = full * (0.001f / 0.05f);
        eng::Tweens::Scale(t->transform(), full, 0.25f);
    }
    // Apart from the labels already up near it, one above the other: several drops of one kill land
    // close together, and their names must stay readable.
    auto& live = Live();
    std::erase_if(live, [](const eng::Ref<DropTextCanvas>& r) { return !r; });
    eng::Vec3 at = transform().position();
    for (bool moved = true; moved;) {
        moved = false;
        for (const eng::Ref<DropTextCanvas>& other : live) {
            const eng::Vec3 p = other->transform().position();
            if (std::fabs(p.x - at.x) < kWidth && std::fabs(p.z - at.z) < kDepth &&
                std::fabs(p.y - at.y) < kStep) {
                at.y = p.y + kStep + 1e-3f;  // strictly clear of it, or the walk never ends
                moved = true;
            }
        }
    }
    const float lift = at.y - transform().position().y;
    transform().setPosition(at);
    live.emplace_back(this);
    eng::Vec3 top = at;
    top.y = 3 + lift;
    eng::Ref<eng::GameObject> self(&gameObject());
    eng::Tweens::Move(transform(), top, 5)->OnComplete([self] {
        if (auto* g = self.Get()) eng::Destroy(*g);
    });
    Invoke("HideText", 2);
}

void DropTextCanvas::HideText() {
    if (eng::Text* t = text.Get()) eng::Tweens::Fade(*t, 0, 0.25f);
}
