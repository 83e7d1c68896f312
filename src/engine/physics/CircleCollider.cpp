/*
 * Stores a new radius or height and has the shape rebuilt.
 */
#include "engine/physics/CircleCollider.h"

namespace eng {

void CircleCollider::setRadius(float r) {
    radius_ = r;
    Rebuild();
}

void CircleCollider::setHeight(float h) {
    height_ = h;
    Rebuild();
}

}  // namespace eng
