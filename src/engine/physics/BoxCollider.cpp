/*
 * Stores a new box size and has the shape rebuilt.
 */
#include "engine/physics/BoxCollider.h"

namespace eng {

void BoxCollider::setSize(Vec3 s) {
    size_ = s;
    Rebuild();
}

}  // namespace eng
