#pragma once
// An upright capsule (or, with no height beyond its diameter, a ball): a circle of `radius` on the ground
// plane that covers `height` vertically around its centre. The game's characters, bullets and drops use it.
#include "engine/physics/Collider.h"

namespace eng {

class CircleCollider : public Collider {
public:
    CircleCollider() = default;
    CircleCollider(float radius, float height) : radius_(radius), height_(height) {}

    float radius() const { return radius_; }
    void setRadius(float r);
    /// Full height including the caps; below 2 * radius the shape is as tall as it is wide.
    float height() const { return height_; }
    void setHeight(float h);

protected:
    Kind kind() const override { return Kind::Circle; }
    float HalfHeight() const override { return height_ > 2 * radius_ ? height_ / 2 : radius_; }

private:
    float radius_ = 0.5f;
    float height_ = 0;
};

}  // namespace eng
