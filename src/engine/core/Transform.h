#pragma once
// Position, rotation and scale of a game object relative to its parent.
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace eng {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return i >= 0 && i < childCount() ? children_[i] : nullptr; }
    /// The direct or indirect child whose name path ("a/b") matches, or null.
    Transform* Find(const std::string& path) const;
    /// Re-parents; with keepWorld the world position, rotation and scale stay where they are.
    void SetParent(Transform* p, bool keepWorld = true);
    bool IsChildOf(const Transform* t) const;

    Vec3 localPosition = {};
    Quat localRotation = {};
    Vec3 localScale = Vec3::One();

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void setEulerAngles(Vec3 deg) { setRotation(Quat::Euler(deg)); }
    Vec3 localEulerAngles() const { return localRotation.EulerAngles(); }
    void setLocalEulerAngles(Vec3 deg) { localRotation = Quat::Euler(deg); }

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }
    /// Turns so forward points at the target (about +y only when flat is set).
    void LookAt(Vec3 target, bool flat = false);
    void Translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    void Rotate(Vec3 eulerDeg) { localRotation = localRotation * Quat::Euler(eulerDeg); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

private:
    friend class GameObject;
    friend class Scene;
    GameObject& owner_;
    /// Parent and children: transforms of objects the scene owns.
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace eng
