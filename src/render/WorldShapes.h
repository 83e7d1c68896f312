#pragma once
// The shapes the world is built of, given in world space and drawn through the camera: polygons clipped
// at the near plane, flat ellipses, rings and glows on the floor, lit balls, limbs and boxes whose
// camera-facing sides show.
#include <SDL.h>

#include <vector>

#include "engine/base/Math.h"
#include "render/Painter.h"
#include "render/Projector.h"

/// The horizontal direction a yaw (degrees) faces.
eng::Vec3 FlatDirection(float yaw);
/// A number in [0, 1] that stays the same for the same object (phases, spins, wobbles).
float Hash01(const void* p);

class WorldShapes {
public:
    explicit WorldShapes(Painter& p) : p_(p) {}
    Painter& painter() { return p_; }

    /// A polygon given in world space, clipped at the near plane.
    void Polygon(const Projector& cam, const eng::Vec3* pts, int n, SDL_Color c);
    /// A flat ellipse on a horizontal plane at height c.y (seg 0: as many sides as its size needs).
    void FlatEllipse(const Projector& cam, eng::Vec3 c, float rx, float rz, float yaw, SDL_Color col,
                     int seg = 0);
    void FlatRing(const Projector& cam, eng::Vec3 c, float r, float width, SDL_Color col);
    void FlatGlow(const Projector& cam, eng::Vec3 c, float r, SDL_Color col);
    /// A ball: a circle at the projected centre with the projected radius, lit from above.
    void Ball(const Projector& cam, eng::Vec3 c, float r, SDL_Color col);
    /// A limb or stick between two points with a thickness in metres.
    void Limb(const Projector& cam, eng::Vec3 a, eng::Vec3 b, float thickness, SDL_Color col);
    /// An upright box standing on the floor (centre, half extents, turn in degrees), lit from the upper left.
    void Block(const Projector& cam, eng::Vec3 c, eng::Vec3 half, float yaw, SDL_Color top, SDL_Color side);

private:
    Painter& p_;
    std::vector<eng::Vec3> clipIn_, clipOut_;
    std::vector<eng::Vec2> screen_;
};
