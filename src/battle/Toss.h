#pragma once
// The toss shared by the drop and the heal-kit pickup: a ballistic throw to a random point of a square
// around the object, landing after a given time.
#include "engine/base/Math.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace eng {
class Rigidbody;
}

namespace Toss {
/// Throws `go` towards a landing point within radius (x and z) of where it is; returns the landing point.
eng::Vec3 Throw(eng::GameObject& go, eng::Rigidbody* rb, float radius, float time);
/// Settles a landed body at height 0.01: no motion, no gravity.
void Settle(eng::GameObject& go, eng::Rigidbody* rb);
/// The label template at (x, height, z + 2) of a landing point, unrotated.
eng::GameObject* MakeLabel(const eng::Template& label, eng::Vec3 at, float height);
}  // namespace Toss
