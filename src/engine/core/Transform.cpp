/*
 * Resolves world poses from the local position, rotation and scale each transform stores, and
 * turns world values back into local ones. No world value is cached: reads walk up the parents, so
 * a change to an ancestor shows at once. Re-parenting updates the parent link and both child lists
 * together, and the walks rely on that chain having no cycle.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"

namespace eng {

namespace {

struct Pose {
    Vec3 p;
    Quat r;
    Vec3 s;
};

// The world pose, from the root down in one walk: position, rotation and scale of each level built from
// its parent's exactly as the one-level definitions below build them, without asking the parent again.
Pose WorldPose(const Transform& t) {
    constexpr int kMax = 32;
    const Transform* chain[kMax];
    int n = 0;
    // Gathers from the leaf up: chain[0] is t and chain[n - 1] the topmost level reached, so the
    // loop below counts down to go from parent to child.
    for (const Transform* c = &t; c; c = c->parent()) {
        if (n == kMax) break;
        chain[n++] = c;
    }
    Pose w{chain[n - 1]->localPosition, chain[n - 1]->localRotation, chain[n - 1]->localScale};
    if (const Transform* above = chain[n - 1]->parent()) {  // deeper than the walk: the rest the slow way
        w.p = above->TransformPoint(w.p);
        w.r = above->rotation() * w.r;
        w.s = Vec3::Scale(above->lossyScale(), w.s);
    }
    for (int i = n - 2; i >= 0; --i) {
        const Transform& c = *chain[i];
        // Position comes first, while w still holds the parent's rotation and scale. With an
        // unrotated parent at x = 10 and scale 2, a local x of 1 gives 10 + 2 * 1 = 12.
        w.p = w.p + w.r * Vec3::Scale(w.s, c.localPosition);
        w.r = w.r * c.localRotation;
        w.s = Vec3::Scale(w.s, c.localScale);
    }
    return w;
}

}  // namespace

Vec3 Transform::position() const {
    return parent_ ? WorldPose(*this).p : localPosition;
}
void Transform::setPosition(Vec3 w) {
    localPosition = parent_ ? parent_->InverseTransformPoint(w) : w;
}
Quat Transform::rotation() const {
    return parent_ ? WorldPose(*this).r : localRotation;
}
void Transform::setRotation(Quat q) {
    localRotation = parent_ ? parent_->rotation().Inverse() * q : q;
}
Vec3 Transform::lossyScale() const {
    return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale) : localScale;
}

Vec3 Transform::TransformPoint(Vec3 p) const {
    const Pose w = WorldPose(*this);
    return w.p + w.r * Vec3::Scale(w.s, p);
}

Vec3 Transform::InverseTransformPoint(Vec3 w) const {
    const Pose pose = WorldPose(*this);
    const Vec3 s = pose.s;
    Vec3 r = pose.r.Inverse() * (w - pose.p);
    // An axis scaled to nearly zero cannot be undone, so it yields 0 instead of a division by
    // zero.
    auto inv = [](float v) { return std::fabs(v) > 1e-9f ? 1.0f / v : 0.0f; };
    return {r.x * inv(s.x), r.y * inv(s.y), r.z * inv(s.z)};
}

void Transform::LookAt(Vec3 target, bool flat) {
    Vec3 d = target - position();
    if (flat) d.y = 0;
    if (d.SqrLength() > 1e-12f) setRotation(Quat::LookRotation(d));
}

bool Transform::IsChildOf(const Transform* t) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == t) return true;
    return false;
}

void Transform::SetParent(Transform* p, bool keepWorld) {
    // Refusing a descendant as parent keeps the chain free of cycles; the walks to the root would
    // not end otherwise.
    if (p == parent_ || p == this || (p && p->IsChildOf(this))) return;
    // Read before the relink, because these getters go through parent_.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = p;
    if (p) p->children_.push_back(this);
    owner_.RefreshActive();
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = p ? p->lossyScale() : Vec3::One();
        auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
        localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        Transform* next = nullptr;
        // The first live child with the name wins, without backtracking: with two children named
        // "a", "a/b" looks only under the first.
        for (Transform* c : cur->children_)
            if (!c->owner_.destroyed() && c->owner_.name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return const_cast<Transform*>(cur);
}

}  // namespace eng
