#pragma once
// The things that stand in the world, drawn from their Visual and its look: figures (the hero and each
// zombie kind as a small rig of legs, body, arms, head and what it holds, turned the way it faces and
// tipping over as it falls), bullets, thrown things, drops, heal kits and plain boxes (gate doors).
#include <SDL.h>

#include "render/Looks.h"
#include "render/WorldShapes.h"

namespace eng {
class GameObject;
class Transform;
class Visual;
}  // namespace eng

class FigurePainter {
public:
    FigurePainter(WorldShapes& shapes, const Looks& looks) : s_(shapes), looks_(looks) {}

    /// True for the shapes that are figures (they cast a shadow and hide behind see-through walls).
    static bool IsFigure(const std::string& shape);
    /// A figure's shadow on the floor: under its feet while it stands, stretched under its body as it
    /// tips over backwards.
    struct Shadow {
        eng::Vec3 centre;
        float across = 0, along = 0;  ///< half-widths across and along the facing
        float yaw = 0;
    };
    static Shadow ShadowOf(const eng::Transform& t, const Look& look, const eng::Visual& v);
    /// Draws one thing by its look's shape.
    void Draw(const Projector& cam, eng::GameObject& go, const Look& look, const eng::Visual& v);

private:
    void Rig(const Projector& cam, eng::GameObject& go, const Look& look, const eng::Visual& v);
    void Bullet(const Projector& cam, eng::GameObject& go, const Look& look, const eng::Visual& v);
    /// Something thrown (a grenade, a bottle, a charge, a pod) or the boss's hook.
    void Ball(const Projector& cam, eng::GameObject& go, const Look& look, const eng::Visual& v);
    /// What a figure holds, from its grip along its forward and up axes.
    void Held(const Projector& cam, eng::Vec3 grip, eng::Vec3 fwd, eng::Vec3 up, const std::string& item,
              float s);
    void Drop(const Projector& cam, eng::GameObject& go, const Look& look, const eng::Visual& v);
    void Medkit(const Projector& cam, eng::GameObject& go, const Look& look);
    void Box(const Projector& cam, eng::GameObject& go, const Look& look);

    WorldShapes& s_;
    const Looks& looks_;
};
