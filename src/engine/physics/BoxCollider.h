#pragma once
// A box: `size` is its full extent along the object's local x, y and z axes. Only the object's turn about
// the vertical axis turns it; walls, gates, floor and trigger volumes use it.
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vec3 size) : size_(size) {}

    Vec3 size() const { return size_; }
    void setSize(Vec3 s);

protected:
    Kind kind() const override { return Kind::Box; }
    float HalfHeight() const override { return size_.y / 2; }

private:
    Vec3 size_ = Vec3::One();
};

}  // namespace eng
