#pragma once
// Effects drawn from particle emitters and their looks (flashes, heal sparkles, dust, sparks, splashes,
// lights, coins, explosions, flames, the tell before an attack, clouds, flies), what lies flat on the floor
// (portals, smoke, pools, the target marker, where a throw will land),
// the glows under bullets and drops, and the jolt a fresh explosion gives the view.
#include <SDL.h>

#include "render/Looks.h"
#include "render/WorldShapes.h"

namespace eng {
class GameObject;
class ParticleSystem;
class Visual;
}  // namespace eng

class EffectPainter {
public:
    explicit EffectPainter(WorldShapes& shapes) : s_(shapes) {}

    /// True for the shapes that lie on the floor (drawn under everything upright).
    static bool IsFlat(const std::string& shape);
    /// Fewer particles, no glows.
    void SetReduced(bool reduced) { reduced_ = reduced; }

    /// An emitter's effect at its object (`ps` may be null: a look drawn without an emitter).
    void Effect(const Projector& cam, eng::GameObject& go, const Look& look, const eng::ParticleSystem* ps);
    /// Something flat on the floor at its object.
    void Flat(const Projector& cam, eng::GameObject& go, const Look& look);
    /// The glow a visual casts on the floor.
    void Glow(const Projector& cam, eng::GameObject& go, const Look& look, const eng::Visual& v);

    /// The jolt the explosions drawn since the last call asked for, in metres; resets it.
    float TakeShake() { return std::exchange(shake_, 0.f); }

private:
    WorldShapes& s_;
    bool reduced_ = false;
    float shake_ = 0;
};
