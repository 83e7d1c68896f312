/*
 * Simulates bodies and colliders on the ground plane with Box2D and keeps height apart, as a
 * vertical interval for each shape. A fixed step takes in transforms moved from outside, lets
 * Box2D solve x and z, integrates height, writes the transforms back, then finds touching pairs
 * and delivers their events. Trigger pairs are tested over the whole path of the step. Tables of
 * pairs, keyed by collider ids, carry what touched from one step to the next, and the difference
 * gives the enter, exit and collision events. Ray and overlap queries sync the transforms first,
 * so they see moves made since the last step.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"

namespace eng {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// A solid body moving farther than this in one step is swept against triggers from its own side too;
// slower ones are always found by the trigger's own query.
constexpr float kFastStep = 0.25f;
// Smallest radius or half extent a shape is built with. A size or scale of zero would otherwise
// give a polygon without area, which Box2D does not accept.
constexpr float kMinExtent = 0.005f;

// World x and z become Box2D's x and y. The height is dropped here, so callers must carry it
// themselves.
b2Vec2 ToB2(Vec3 p) {
    return {p.x, p.z};
}
// With z laid on Box2D's y, yaw and Box2D's angle turn in opposite senses, hence the minus: a yaw
// of 90 degrees becomes -pi/2. ToYaw is the inverse, and the two must change together.
float ToAngle(float yawDeg) {
    return -yawDeg * kDeg2Rad;
}
float ToYaw(float angle) {
    return -angle * kRad2Deg;
}
// Brings an angle into the range from -180 up to but not including 180, so differences of yaw take
// the short way round: 190 gives fmod(370, 360) = 10, then -170.
float WrapDegrees(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    // fmod keeps the sign of its first argument; -190 leaves -10 here, which becomes 350 and
    // finally 170.
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}
// Relies on Attach, which makes the fixtures of this world and stores the collider's address in
// their user data.
Collider* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
// The smaller id goes into the upper half, so the order of the two does not matter: (7, 3) and (3,
// 7) both give 3 in the upper half and 7 in the lower.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    return a < b ? (std::uint64_t(a) << 32) | b : (std::uint64_t(b) << 32) | a;
}

template <class F>
struct QueryCallback final : b2QueryCallback {
    F fn;
    explicit QueryCallback(F f) : fn(std::move(f)) {}
    bool ReportFixture(b2Fixture* f) override {
        fn(f);
        // True keeps the query going; false would end it at the first fixture.
        return true;
    }
};

struct RayCandidates final : b2RayCastCallback {
    std::vector<b2Fixture*>* out;
    float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float) override {
        out->push_back(f);
        return 1.0f;  // keep the full length: every fixture along the ray
    }
};

// The parameter interval [t0, t1] of the line p1 + t d inside a shape on the ground plane.
bool LineInterval(const b2Fixture& f, b2Vec2 p1, b2Vec2 d, float& t0, float& t1) {
    const b2Transform& xf = f.GetBody()->GetTransform();
    float dd = b2Dot(d, d);
    // A vertical ray is a single point on the plane: it lies within the outline along its whole
    // length or not at all, and the heights decide the rest.
    if (dd < 1e-12f) {
        if (!f.TestPoint(p1)) return false;
        t0 = -kInf;
        t1 = kInf;
        return true;
    }
    const b2Shape* s = f.GetShape();
    if (s->GetType() == b2Shape::e_circle) {
        auto* c = static_cast<const b2CircleShape*>(s);
        b2Vec2 m = p1 - b2Mul(xf, c->m_p);
        // Solves |m + t d| = radius. As b is half the usual linear term, the factors 2 and 4 drop
        // out. With m = (-3, 0), d = (1, 0) and radius 1, b is -3, cc is 8 and disc is 1, so the
        // interval is 2 to 4.
        float b = b2Dot(m, d);
        float cc = b2Dot(m, m) - c->m_radius * c->m_radius;
        float disc = b * b - dd * cc;
        if (disc < 0) return false;
        float r = std::sqrt(disc);
        t0 = (-b - r) / dd;
        t1 = (-b + r) / dd;
        return true;
    }
    auto* poly = static_cast<const b2PolygonShape*>(s);
    t0 = -kInf;
    t1 = kInf;
    // Clips the line against the half plane of each edge. Going against an outward normal (den <
    // 0) the line enters and raises t0; going along it, the line leaves and lowers t1.
    for (int i = 0; i < poly->m_count; ++i) {
        b2Vec2 n = b2Mul(xf.q, poly->m_normals[i]);
        b2Vec2 v = b2Mul(xf, poly->m_vertices[i]);
        float num = b2Dot(n, v - p1);
        float den = b2Dot(n, d);
        // The line runs parallel to this edge. A negative num puts p1 outside it, so the whole
        // line misses; otherwise the edge sets no limit.
        if (std::fabs(den) < 1e-12f) {
            if (num < 0) return false;
            continue;
        }
        float t = num / den;
        if (den < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

// The pairs touching at the end of the last step, keyed by their two collider ids (never 0, as ids start at
// 1), each with a number the owner gives it. A step marks the pairs it finds and sweeps out the others; the
// open-addressed slots are reused from step to step, so a crowd pressing together costs no allocation.
class PairTable {
public:
    // New is a pair not in the table, Kept one carried over from an earlier step, and Again one
    // already marked in this step.
    enum class Mark { New, Kept, Again };
    /// Marks the pair as touching in this step; *value is its number, to be set for a new one.
    Mark Touch(std::uint64_t key, std::uint32_t step, std::uint32_t*& value) {
        // Keeps the table at most half full, so a probe always meets an empty slot and the loop
        // ends. It also covers the first use, when there are no slots yet.
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        for (size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
            Entry& e = slots_[i];
            if (e.key == 0) {
                e = {key, step, 0};
                ++count_;
                // The pointer leads into slots_, so it holds only until a later Touch grows the
                // table or a Sweep rebuilds it. The caller must set the number before that.
                value = &e.value;
                return Mark::New;
            }
            if (e.key == key) {
                value = &e.value;
                if (e.step == step) return Mark::Again;
                e.step = step;
                return Mark::Kept;
            }
        }
    }
    /// Whether the pair was touching at the end of the last step.
    bool Has(std::uint64_t key) const {
        // Without slots the mask would wrap round to a huge value and the probe would read past
        // the end.
        if (slots_.empty()) return false;
        for (size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i].key == key) return true;
            if (slots_[i].key == 0) return false;
        }
    }
    /// Drops the pairs not marked in this step, handing each one's number to gone first.
    template <class F>
    void Sweep(std::uint32_t step, F&& gone) {
        size_t stale = 0;
        for (const Entry& e : slots_)
            if (e.key != 0 && e.step != step) ++stale;
        // When no pair has ended the table stays as it is, and nothing is allocated.
        if (stale == 0) return;
        // The slots are refilled from scratch, because just emptying one would cut the probe chain
        // of a key that was pushed past it, and later lookups would miss that key.
        std::vector<Entry> old(slots_.size());
        old.swap(slots_);
        count_ = 0;
        for (const Entry& e : old) {
            if (e.key == 0) continue;
            if (e.step != step) {
                // Runs while the table is only partly refilled, so gone must not call back into
                // it.
                gone(e.value);
                continue;
            }
            // Needs no check for room: the new table has the same size and takes no more entries
            // than the old one held.
            Insert(e);
        }
    }

private:
    struct Entry {
        std::uint64_t key = 0;
        std::uint32_t step = 0, value = 0;
    };
    size_t Home(std::uint64_t key) const {
        // The upper half of the product depends on both ids, while its lowest bits would depend on
        // the key's lowest bits alone. The mask works as a remainder because the size is a power
        // of two.
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
    }
    void Insert(const Entry& n) {
        size_t i = Home(n.key);
        while (slots_[i].key != 0) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = n;
        ++count_;
    }
    void Grow() {
        // Starting at 64 and doubling keeps the size a power of two, which Home and the probe
        // loops depend on. Growth moves every entry, as its home changes with the mask.
        std::vector<Entry> old(std::max<size_t>(64, slots_.size() * 2));
        old.swap(slots_);
        count_ = 0;
        for (const Entry& e : old)
            if (e.key != 0) Insert(e);
    }
    std::vector<Entry> slots_;
    size_t count_ = 0;
};

}  // namespace

// Holds the Box2D world and the lists of members. It is also that world's contact filter and
// listener, so Box2D asks it about layers and heights during a step.
struct PhysicsWorld::Impl final : b2ContactFilter, b2ContactListener {
    // The ids are noted along with the references, so a collider that left the world and joined
    // again under a fresh id no longer matches the event.
    struct Pair {
        Ref<Collider> a, b;
        std::uint32_t ida = 0, idb = 0;
    };
    enum class EventKind { Exit, Enter, Collision };
    struct Event {
        EventKind kind;
        Pair pair;
    };

    // Box2D gets no gravity because its plane is the ground; IntegrateHeight applies the vertical
    // pull.
    explicit Impl(PhysicsWorld& o) : owner(o), world(b2Vec2(0, 0)) {
        world.SetContactFilter(this);
        world.SetContactListener(this);
    }

    PhysicsWorld& owner;
    b2World world;
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    // Bit b of ignore[a] is set when layers a and b do not meet. IgnoreLayerCollision writes both
    // directions, so LayersMeet may look up just one.
    std::uint32_t ignore[32] = {};
    // Starts at 1, since id 0 marks a collider outside the world and key 0 an empty slot in the
    // pair tables.
    std::uint32_t nextId = 1;
    PairTable triggerPairs, solidPairs;
    // What a touching trigger pair needs for its exit, by the number its table gives it.
    std::vector<Pair> triggerPairData;
    // Numbers of ended pairs, taken again before triggerPairData grows.
    std::vector<std::uint32_t> freeTriggerData;
    // Stamp of the current contact search; a pair whose stamp is older has stopped touching.
    std::uint32_t step = 0;
    std::vector<std::pair<Collider*, Collider*>> touched, touchedSolid;
    // Fixtures found by the query in progress. Kept as a member so that its memory serves the next
    // query too.
    std::vector<b2Fixture*> scratch;
    std::vector<Event> events;

    template <class T>
    static void SwapRemove(std::vector<T*>& v, T& item) {
        int i = item.index_;
        v[i] = v.back();
        v[i]->index_ = i;
        v.pop_back();
        // Must come last: when item is itself the last entry, the line that updates the moved
        // entry has just set its index again. Removal takes constant time but changes the order of
        // the list.
        item.index_ = -1;
    }

    // ---- filters ----
    bool LayersMeet(const Collider& a, const Collider& b) const {
        // Keeps the layer within 0 to 31, the range of the ignore array and of the shift.
        int la = a.gameObject().layer & 31, lb = b.gameObject().layer & 31;
        return (ignore[la] & (1u << lb)) == 0;
    }
    static float BaseY(const Collider& c) { return c.body_ ? c.body_->y_ : 0.0f; }
    static void YRange(const Collider& c, float& lo, float& hi) {
        float m = BaseY(c) + c.yOffset_;
        lo = m - c.halfHeight_;
        hi = m + c.halfHeight_;
    }
    // The heights the shape covered during the last step.
    static void SweptYRange(const Collider& c, float& lo, float& hi) {
        YRange(c, lo, hi);
        if (c.body_) {
            // Joins the interval at the start of the step with the one at its end. A shape of half
            // height 1 whose centre falls from 5 to 3 covers 2 to 6.
            float start = c.body_->stepStart_.y + c.yOffset_;
            lo = std::min(lo, start - c.halfHeight_);
            hi = std::max(hi, start + c.halfHeight_);
        }
    }
    static b2Vec2 StepDisplacement(const Collider& c) {
        // A fixed shape has no path. For the others the result holds the shift alone; turning
        // during the step is not part of it.
        if (!c.body_ || !c.body_->body_) return b2Vec2_zero;
        return c.body_->body_->GetPosition() - ToB2(c.body_->stepStart_);
    }

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // Trigger pairs become (sensor) contacts too: Box2D's broad phase finds them, the trigger pass below
        // decides whether they touch.
        return LayersMeet(*ColliderOf(a), *ColliderOf(b));
    }
    // Box2D enables a contact again each time it updates it, so the heights are compared anew in
    // every step. They are those from before IntegrateHeight runs. A contact disabled here also
    // stays out of the solid pairs in FindContacts.
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        float alo, ahi, blo, bhi;
        YRange(*ColliderOf(contact->GetFixtureA()), alo, ahi);
        YRange(*ColliderOf(contact->GetFixtureB()), blo, bhi);
        if (!(alo < bhi && blo < ahi)) contact->SetEnabled(false);  // one passes above the other
    }

    // ---- bodies and shapes ----
    Rigidbody* FindBody(const Collider& c) const {
        // The walk starts at the collider's own object, so its own body wins over a parent's. A
        // body that is not in this world, or has lost its Box2D body, is passed over and the
        // search goes on upwards.
        for (const Transform* t = &c.transform(); t; t = t->parent())
            if (auto* rb = t->gameObject().GetComponent<Rigidbody>())
                if (rb->world_ == &owner && rb->body_) return rb;
        return nullptr;
    }

    // Takes over a transform that something else has moved. lastPosition_ and lastYaw_ hold what
    // was last agreed between transform and body, so a difference from them is a move from
    // outside. The velocity stays as it was.
    void SyncBody(Rigidbody& rb) {
        Transform& t = rb.transform();
        Vec3 p = t.position();
        float yaw = t.rotation().Yaw();
        bool moved = !(p == rb.lastPosition_);
        bool turned = std::fabs(WrapDegrees(yaw - rb.lastYaw_)) > 1e-4f;
        if (!moved && !turned) return;
        // A move without a turn keeps the exact angle of the body, so rounding in the yaw does not
        // creep into it.
        rb.body_->SetTransform(ToB2(p), turned ? ToAngle(yaw) : rb.body_->GetAngle());
        rb.y_ = p.y;
        rb.lastPosition_ = p;
        if (turned) rb.lastYaw_ = yaw;
    }

    void SyncFixed(Collider& c) {
        Transform& t = c.transform();
        Vec3 p = t.position();
        float yaw = t.rotation().Yaw();
        if (p == c.lastPosition_ && std::fabs(WrapDegrees(yaw - c.lastYaw_)) <= 1e-4f) return;
        c.ownBody_->SetTransform(ToB2(p), ToAngle(yaw));
        // A fixed shape's yOffset_ is an absolute height, so it shifts by as much as the object
        // did: from y 1 to y 3 adds 2.
        c.yOffset_ += p.y - c.lastPosition_.y;
        c.lastPosition_ = p;
        c.lastYaw_ = yaw;
    }

    // How far a shape reaches inwards from its edges at the least: its radius, or a box's smaller half.
    static float Thickness(const b2Shape& s) {
        if (s.GetType() == b2Shape::e_circle) return s.m_radius;
        auto& poly = static_cast<const b2PolygonShape&>(s);
        // For a polygon, takes the smallest distance from the centroid to an edge: a box with half
        // extents 2 and 0.25 gives 0.25.
        float t = kInf;
        for (int i = 0; i < poly.m_count; ++i)
            t = std::min(t, b2Dot(poly.m_normals[i], poly.m_vertices[i] - poly.m_centroid));
        return t;
    }

    // Works out again what the body derives from its shapes: lowest point, thinnest solid shape
    // and mass. It must run after each change to the fixtures, as IntegrateHeight and FixedStep
    // read these values.
    void RefreshBody(Rigidbody& rb) {
        b2Body* b = rb.body_;
        rb.hasSolid_ = false;
        rb.bottom_ = 0;
        rb.thinnest_ = kInf;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            Collider* c = ColliderOf(f);
            if (c->isTrigger_) continue;
            float bottom = c->yOffset_ - c->halfHeight_;
            // The first solid shape sets the value instead of being compared with 0. A shape with
            // offset 2 and half height 1 has its bottom at 1, which a minimum with 0 would lose.
            rb.bottom_ = rb.hasSolid_ ? std::min(rb.bottom_, bottom) : bottom;
            rb.hasSolid_ = true;
            rb.thinnest_ = std::min(rb.thinnest_, Thickness(*f->GetShape()));
        }
        if (b->GetType() != b2_dynamicBody) return;
        // Box2D first derives mass and inertia from the shapes, then both are scaled to the mass
        // the body was given, which keeps the distribution. A shape mass of 2 with inertia 4 and a
        // wanted mass of 10 gives a scale of 5 and an inertia of 20.
        b->ResetMassData();
        b2MassData md;
        b->GetMassData(&md);
        float scale = md.mass > 0 ? rb.mass_ / md.mass : 1.0f;
        md.mass = rb.mass_;
        md.I *= scale;
        b->SetMassData(&md);
    }

    void Attach(Collider& c) {
        Rigidbody* rb = FindBody(c);
        // The body must stand where its transform is now, because the shape's local position is
        // measured against it below.
        if (rb) SyncBody(*rb);
        Transform& t = c.transform();
        Vec3 scale = t.lossyScale();
        Vec3 pos = t.position();
        float yaw = t.rotation().Yaw();
        Vec3 sc = Vec3::Scale(c.center_, scale);
        // Scaled first and then turned by the yaw alone, so pitch and roll of the object do not
        // move the shape on the plane.
        Vec3 off = Quat::AngleAxis(yaw, Vec3::Up()) * Vec3{sc.x, 0, sc.z};
        Vec3 centre = pos + Vec3{off.x, sc.y, off.z};

        b2Body* body;
        b2Vec2 local;
        float localAngle;
        if (rb) {
            body = rb->body_;
            local = body->GetLocalPoint(ToB2(centre));
            localAngle = ToAngle(yaw) - body->GetAngle();
            // Relative to the body's height here, but absolute for a fixed shape in the other
            // branch; BaseY and minY count on this difference.
            c.yOffset_ = centre.y - rb->y_;
        } else {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = ToB2(pos);
            def.angle = ToAngle(yaw);
            body = world.CreateBody(&def);
            c.ownBody_ = body;
            local = b2MulT(body->GetTransform().q, b2Vec2(off.x, off.z));
            localAngle = 0;
            c.yOffset_ = centre.y;
            c.lastPosition_ = pos;
            c.lastYaw_ = yaw;
        }
        c.builtScale_ = scale;
        c.halfHeight_ = std::max(c.HalfHeight() * std::fabs(scale.y), kMinExtent);

        b2FixtureDef fd;
        // The value only weighs the shapes of a body against each other, since RefreshBody scales
        // the total to the body's mass.
        fd.density = 1;
        fd.friction = 0.2f;
        fd.isSensor = c.isTrigger_;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        // Both shapes are declared outside the branches because fd.shape points at one of them
        // until CreateFixture has made its own copy.
        b2CircleShape circle;
        b2PolygonShape box;
        if (c.kind() == Collider::Kind::Circle) {
            auto& cc = static_cast<CircleCollider&>(c);
            circle.m_p = local;
            // A circle cannot become an ellipse, so the larger of the two ground scales counts:
            // radius 0.5 with scales 2 and 3 gives 1.5.
            circle.m_radius =
                std::max(cc.radius() * std::max(std::fabs(scale.x), std::fabs(scale.z)), kMinExtent);
            fd.shape = &circle;
        } else {
            auto& bc = static_cast<BoxCollider&>(c);
            float hx = std::max(std::fabs(bc.size().x * scale.x) / 2, kMinExtent);
            float hz = std::max(std::fabs(bc.size().z * scale.z) / 2, kMinExtent);
            box.SetAsBox(hx, hz, local, localAngle);
            fd.shape = &box;
        }
        c.fixture_ = body->CreateFixture(&fd);
        c.body_ = rb;
        if (rb) RefreshBody(*rb);
    }

    void Detach(Collider& c) {
        if (c.ownBody_) {
            // Destroying a body destroys its fixtures too, so the fixture needs no call of its
            // own.
            world.DestroyBody(c.ownBody_);
        } else if (c.fixture_ && c.body_) {
            c.body_->body_->DestroyFixture(c.fixture_);
            // Must run before body_ is cleared, so that the body's mass and extents no longer
            // count the shape that has gone.
            RefreshBody(*c.body_);
        }
        c.ownBody_ = nullptr;
        c.fixture_ = nullptr;
        c.body_ = nullptr;
    }

    // Rebuilds the shape but leaves id_ alone, so pairs that were touching are still known
    // afterwards and send no second enter event. On a destroyed object the shape is only taken
    // away.
    void Reattach(Collider& c) {
        Detach(c);
        if (!c.gameObject().destroyed()) Attach(c);
    }

    void DestroyBody(Rigidbody& rb, bool reattach) {
        std::vector<Collider*> orphans;
        for (Collider* c : colliders)
            if (c->body_ == &rb) {
                c->fixture_ = nullptr;  // dies with the body
                c->body_ = nullptr;
                orphans.push_back(c);
            }
        world.DestroyBody(rb.body_);
        // Cleared before the shapes are attached again; FindBody then skips this body, and they
        // join one further up or become fixed.
        rb.body_ = nullptr;
        if (reattach)
            for (Collider* c : orphans)
                if (!c->gameObject().destroyed()) Attach(*c);
    }

    // ---- the step ----
    void SyncTransforms() {
        // Bodies go first, so shapes that are rebuilt below find their body in its new place.
        for (Rigidbody* rb : bodies) SyncBody(*rb);
        for (size_t i = 0; i < colliders.size(); ++i) {
            Collider& c = *colliders[i];
            if (!c.fixture_) continue;
            // The scale is built into the fixture's geometry, so a change of scale needs a new
            // shape, while a moved fixed shape only needs its body placed anew.
            if (!(c.transform().lossyScale() == c.builtScale_))
                Reattach(c);
            else if (c.ownBody_)
                SyncFixed(c);
        }
    }

    void IntegrateHeight(Rigidbody& rb, float dt) {
        bool freezeY = HasConstraint(rb.constraints_, RigidbodyConstraints::FreezePositionY);
        if (!rb.kinematic_) {
            if (rb.useGravity_ && !freezeY) rb.vy_ -= owner.gravity * dt;
            rb.vy_ += rb.forceY_ / rb.mass_ * dt;
            // The same damping formula Box2D applies to x and z, so drag acts alike in all
            // directions. With drag 1 and dt 0.02 the factor is about 0.98.
            if (rb.drag_ > 0) rb.vy_ *= 1.0f / (1.0f + dt * rb.drag_);
        }
        // A force lasts for one step. It is cleared for kinematic bodies as well, so none is left
        // over if they become dynamic.
        rb.forceY_ = 0;
        if (freezeY) rb.vy_ = 0;
        rb.y_ += rb.vy_ * dt;
        // The floor lies at height 0 and holds dynamic bodies with a solid shape. With bottom_ at
        // -1, a body at 0.8 reaches down to -0.2 and is put back to 1. An upward speed is kept.
        if (!rb.kinematic_ && rb.hasSolid_ && rb.y_ + rb.bottom_ < 0) {  // resting on the floor
            rb.y_ = -rb.bottom_;
            if (rb.vy_ < 0) rb.vy_ = 0;
        }
    }

    void WriteBack(Rigidbody& rb) {
        b2Body* b = rb.body_;
        b2Vec2 bp = b->GetPosition();
        bool fx = HasConstraint(rb.constraints_, RigidbodyConstraints::FreezePositionX);
        bool fz = HasConstraint(rb.constraints_, RigidbodyConstraints::FreezePositionZ);
        if (fx || fz) {
            b2Vec2 keep = bp;
            // FixedStep zeroes the speed on a frozen axis, but contacts in the solver can still
            // push the body along it, so the coordinate from the start of the step is restored.
            if (fx) keep.x = rb.stepStart_.x;
            if (fz) keep.y = rb.stepStart_.z;
            if (keep.x != bp.x || keep.y != bp.y) {
                b->SetTransform(keep, b->GetAngle());
                bp = keep;
            }
        }
        Transform& t = rb.transform();
        Vec3 np{bp.x, rb.y_, bp.y};
        if (!(np == rb.lastPosition_)) {
            t.setPosition(np);
            // Reads the position back instead of storing np, because a parent's transform may
            // round it. SyncBody would take the small difference for a move from outside.
            rb.lastPosition_ = t.position();
        }
        if (!b->IsFixedRotation()) {
            float d = WrapDegrees(ToYaw(b->GetAngle()) - rb.lastYaw_);
            if (std::fabs(d) > 1e-4f) {
                // Only the change of yaw is applied, about the world's vertical axis, so a tilt
                // the object has is kept.
                t.setRotation(Quat::AngleAxis(d, Vec3::Up()) * t.rotation());
                rb.lastYaw_ = t.rotation().Yaw();
            }
        }
    }

    static bool IsDynamic(const Collider& c) { return c.fixture_->GetBody()->GetType() == b2_dynamicBody; }

    // Box2D pairs nothing with two bodies that are not dynamic; for those (a kinematic trigger, a fixed
    // volume against a kinematic body) the trigger pass asks the broad phase itself.
    static bool Queries(const Collider& c) {
        // Box2D already keeps contacts for pairs with a dynamic body, and FindContacts goes
        // through those first.
        if (IsDynamic(c)) return false;
        if (c.isTrigger_) return true;
        if (!c.body_) return false;
        b2Vec2 d = StepDisplacement(c);
        return b2Dot(d, d) > kFastStep * kFastStep;
    }

    // Bounds the shape over its path through the step by joining its boxes at the start and at the
    // end. The start box uses the final angle.
    static b2AABB TightBox(const b2Fixture& f, b2Vec2 displacement) {
        const b2Transform& xf = f.GetBody()->GetTransform();
        b2AABB box;
        f.GetShape()->ComputeAABB(&box, xf, 0);
        if (displacement.x != 0 || displacement.y != 0) {
            b2Transform start = xf;
            start.p -= displacement;
            b2AABB before;
            f.GetShape()->ComputeAABB(&before, start, 0);
            box.Combine(before);
        }
        return box;
    }

    bool Touching(const Collider& a, const Collider& b, std::uint64_t key) const {
        float alo, ahi, blo, bhi;
        SweptYRange(a, alo, ahi);
        SweptYRange(b, blo, bhi);
        // Both comparisons are strict, so shapes whose heights merely meet at an edge do not
        // touch.
        if (!(alo < bhi && blo < ahi)) return false;
        b2Vec2 da = StepDisplacement(a), db = StepDisplacement(b);
        if (!b2TestOverlap(TightBox(*a.fixture_, da), TightBox(*b.fixture_, db))) return false;
        const b2Shape* sa = a.fixture_->GetShape();
        const b2Shape* sb = b.fixture_->GetShape();
        const b2Transform& xa = a.fixture_->GetBody()->GetTransform();
        const b2Transform& xb = b.fixture_->GetBody()->GetTransform();
        // Movement of a as seen from b. With b held still, a single path decides whether two
        // moving shapes met.
        b2Vec2 rel = da - db;
        if (sa->GetType() == b2Shape::e_circle && sb->GetType() == b2Shape::e_circle) {
            // Two circles: the relative path of one centre against a circle of both radii.
            float r = sa->m_radius + sb->m_radius;
            b2Vec2 end = b2Mul(xa, static_cast<const b2CircleShape*>(sa)->m_p) -
                         b2Mul(xb, static_cast<const b2CircleShape*>(sb)->m_p);
            if (b2Dot(end, end) <= r * r) return true;
            b2Vec2 start = end - rel;
            // Has answers for the last step, because DiffTriggers marks this step's pairs only
            // after the search. A known pair that overlaps only at the start has ended; an unknown
            // one met and parted within the step and counts.
            if (b2Dot(start, start) <= r * r) return !triggerPairs.Has(key);
            float len2 = b2Dot(rel, rel);
            if (len2 < 1e-12f) return false;
            // Finds the point of the path nearest to the other centre, clamped to the step. With
            // start (-3, 1), rel (6, 0) and r 2, t is 0.5 and the closest point (0, 1), so the
            // circles met although both ends lie apart.
            float t = std::clamp(-b2Dot(start, rel) / len2, 0.0f, 1.0f);
            b2Vec2 closest = start + t * rel;
            return b2Dot(closest, closest) <= r * r;
        }
        if (b2TestOverlap(sa, 0, sb, 0, xa, xb)) return true;
        if (b2Dot(rel, rel) < 1e-12f) return false;
        b2Transform sxa = xa, sxb = xb;
        sxa.p -= da;
        sxb.p -= db;
        // Overlapping only at the start: a contact that has just ended, or a fresh one that went through.
        if (b2TestOverlap(sa, 0, sb, 0, sxa, sxb)) return !triggerPairs.Has(key);
        // The cast moves its second proxy, so a goes there with the relative movement while b
        // waits at its start position.
        b2ShapeCastInput in;
        in.proxyA.Set(sb, 0);
        in.proxyB.Set(sa, 0);
        in.transformA = sxb;
        in.transformB = sxa;
        in.translationB = rel;
        b2ShapeCastOutput out;
        return b2ShapeCast(&out, &in);
    }

    void Consider(Collider* a, Collider* b) {
        if (a->gameObject().destroyed() || b->gameObject().destroyed()) return;
        if (Touching(*a, *b, PairKey(a->id_, b->id_))) touched.emplace_back(a, b);
    }

    void FindContacts() {
        // The new stamp must come before any pair is marked; it turns all earlier marks stale, so
        // Sweep can tell which pairs were not found again.
        ++step;
        touched.clear();
        touchedSolid.clear();
        // Pairs with a dynamic body: Box2D keeps a contact for every pair whose enlarged boxes overlap, and
        // those boxes cover each body's whole path through the step.
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
            b2Fixture* fa = c->GetFixtureA();
            b2Fixture* fb = c->GetFixtureB();
            // Box2D's own touching flag for a sensor knows neither heights nor the path through
            // the step, so Touching decides instead.
            if (fa->IsSensor() || fb->IsSensor()) {
                Consider(ColliderOf(fa), ColliderOf(fb));
                continue;
            }
            if (!c->IsTouching() || !c->IsEnabled()) continue;
            Collider* a = ColliderOf(fa);
            Collider* b = ColliderOf(fb);
            if (a->gameObject().destroyed() || b->gameObject().destroyed()) continue;
            touchedSolid.emplace_back(a, b);
        }
        // Covers pairs in which neither body is dynamic. The fixtures are gathered first and
        // tested after the query has ended.
        for (size_t i = 0; i < colliders.size(); ++i) {
            Collider* a = colliders[i];
            if (!a->fixture_ || !Queries(*a) || a->gameObject().destroyed()) continue;
            scratch.clear();
            QueryCallback cb([this](b2Fixture* f) { scratch.push_back(f); });
            world.QueryAABB(&cb, TightBox(*a->fixture_, StepDisplacement(*a)));
            for (b2Fixture* fb : scratch) {
                Collider* b = ColliderOf(fb);
                // A dynamic partner was found among the contacts above, and two solid shapes
                // without a dynamic body have nothing to report.
                if (b == a || IsDynamic(*b) || (!a->isTrigger_ && !b->isTrigger_)) continue;
                if (!a->body_ && !b->body_) continue;  // two fixed shapes never meet
                if (a->body_ && a->body_ == b->body_) continue;
                // When both sides run a query, the one with the lower id reports the pair: of ids
                // 4 and 9, it is handled in the turn of 4.
                if (b->id_ < a->id_ && Queries(*b)) continue;  // b's own query covers the pair
                if (LayersMeet(*a, *b)) Consider(a, b);
            }
        }
        DiffTriggers();
        DiffSolids();
    }

    // Turns the trigger pairs touching now into enter events, and those touching no more into exit events.
    void DiffTriggers() {
        for (auto [a, b] : touched) {
            std::uint32_t* slot = nullptr;
            switch (triggerPairs.Touch(PairKey(a->id_, b->id_), step, slot)) {
                case PairTable::Mark::New: {
                    Pair p{a, b, a->id_, b->id_};
                    events.push_back({EventKind::Enter, p});
                    // The pair's number is its index in triggerPairData. A freed index is used
                    // before the list grows, so the list is only as long as the most pairs held at
                    // one time.
                    if (freeTriggerData.empty()) {
                        *slot = static_cast<std::uint32_t>(triggerPairData.size());
                        triggerPairData.push_back(std::move(p));
                    } else {
                        *slot = freeTriggerData.back();
                        freeTriggerData.pop_back();
                        triggerPairData[*slot] = std::move(p);
                    }
                    break;
                }
                case PairTable::Mark::Kept:
                    // A pair may be found in the other order than before. The stored sides follow
                    // the latest step, and the exit event is later made from them.
                    if (Pair& p = triggerPairData[*slot]; p.ida != a->id_)
                        p = Pair{a, b, a->id_, b->id_};  // the sides as this step found them
                    break;
                case PairTable::Mark::Again:
                    break;
            }
        }
        triggerPairs.Sweep(step, [this](std::uint32_t slot) {
            events.push_back({EventKind::Exit, std::move(triggerPairData[slot])});
            // An empty pair replaces the old one so that the free slot holds on to no collider.
            triggerPairData[slot] = Pair{};
            freeTriggerData.push_back(slot);
        });
    }

    // Solid pairs that began touching in this step.
    void DiffSolids() {
        for (auto [a, b] : touchedSolid) {
            std::uint32_t* slot = nullptr;
            if (solidPairs.Touch(PairKey(a->id_, b->id_), step, slot) == PairTable::Mark::New)
                events.push_back({EventKind::Collision, Pair{a, b, a->id_, b->id_}});
        }
        // Solid pairs have no exit event, yet parted ones must leave the table, or meeting again
        // would not count as new.
        solidPairs.Sweep(step, [](std::uint32_t) {});
    }

    // Decides whether an event still applies to a collider. Comparing the id catches one that was
    // removed and added again since the event was made.
    bool Valid(const Collider* c, std::uint32_t id) const {
        return c && c->world_ == &owner && c->id_ == id && c->fixture_ && !c->gameObject().destroyed() &&
               c->isActiveAndEnabled();
    }

    // Still there to hear of a contact that has begun: not destroyed, deactivated or removed meanwhile.
    static bool Receives(const Collider* c) {
        return c && !c->gameObject().destroyed() && c->gameObject().activeInHierarchy();
    }

    // Calls the hooks on the collider's own object and then, if it is a different one, on the
    // object of its body, so a body's components hear of contacts of child shapes. It takes a
    // reference because a hook may destroy the collider.
    void Send(EventKind kind, const Ref<Collider>& selfRef, Collider& other) {
        Collider& self = *selfRef;
        GameObject* targets[2] = {&self.gameObject(), nullptr};
        if (self.body_ && &self.body_->gameObject() != targets[0]) targets[1] = &self.body_->gameObject();
        for (GameObject* go : targets) {
            if (!go) continue;
            // The count is taken before the first hook runs, so components added by a hook do not
            // get this event. The second bound in the loop covers components removed meanwhile.
            size_t n = go->components().size();
            for (size_t i = 0; i < n && i < go->components().size(); ++i) {
                // Checked before every hook, since the one before may have destroyed or
                // deactivated the object. Returning skips the second target as well.
                if (!Receives(selfRef.Get()) || go->destroyed()) return;
                Component& comp = *go->components()[i];
                if (!comp.isActiveAndEnabled()) continue;
                switch (kind) {
                    case EventKind::Enter:
                        ComponentHooks::TriggerEnter(comp, other);
                        break;
                    case EventKind::Exit:
                        ComponentHooks::TriggerExit(comp, other);
                        break;
                    case EventKind::Collision:
                        ComponentHooks::CollisionEnter(comp, other);
                        break;
                }
            }
        }
    }

    void Deliver() {
        // Exits first, so an object that moves from one volume into another leaves before it enters.
        std::stable_partition(events.begin(), events.end(),
                              [](const Event& e) { return e.kind == EventKind::Exit; });
        // The hooks run over a separate list, so events stays empty and can be filled anew without
        // disturbing this loop.
        std::vector<Event> batch;
        batch.swap(events);
        for (const Event& e : batch) {
            // A contact whose object went earlier in this delivery is dropped; one that has begun reaches
            // both sides, unless the second has gone meanwhile.
            Collider* a = e.pair.a.Get();
            Collider* b = e.pair.b.Get();
            // Exit events must pass the same test, so a collider that has left the world since is
            // not reported, and neither is its partner's exit.
            if (!Valid(a, e.pair.ida) || !Valid(b, e.pair.idb)) continue;
            Send(e.kind, e.pair.a, *b);
            // The first side's hooks may have removed either collider. The second side must still
            // be able to receive, and the first must still exist, as it is handed over by
            // reference.
            if (Receives(e.pair.b.Get()) && e.pair.a) Send(e.kind, e.pair.b, *a);
        }
    }

    // ---- queries ----
    bool Accept(const Collider& c, std::uint32_t mask, QueryTriggers triggers) const {
        if (c.gameObject().destroyed()) return false;
        if (triggers == QueryTriggers::Ignore && c.isTrigger_) return false;
        return (mask & (1u << (c.gameObject().layer & 31))) != 0;
    }

    void FixturesAt(b2Vec2 p, std::vector<b2Fixture*>& out) {
        b2AABB box;
        box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
        box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
        // The broad phase works with enlarged boxes and returns neighbours too, so TestPoint
        // decides on the exact outline.
        QueryCallback cb([&](b2Fixture* f) {
            if (f->TestPoint(p)) out.push_back(f);
        });
        world.QueryAABB(&cb, box);
    }
};

// ---------------------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
    // Objects kept across a scene load outlive the world: leave them detached, not dangling.
    for (Collider* c : impl_->colliders) {
        // With world_ null, the colliders' later OnDisable and destructor calls skip the world
        // instead of reaching for it.
        c->world_ = nullptr;
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
        c->body_ = nullptr;
        c->index_ = -1;
    }
    for (Rigidbody* rb : impl_->bodies) {
        rb->world_ = nullptr;
        rb->body_ = nullptr;
        rb->index_ = -1;
    }
}

PhysicsWorld& PhysicsWorld::Current() {
    return Engine::Get().scene().Service<PhysicsWorld>();
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    a &= 31;
    b &= 31;
    if (ignore) {
        impl_->ignore[a] |= 1u << b;
        impl_->ignore[b] |= 1u << a;
    } else {
        impl_->ignore[a] &= ~(1u << b);
        impl_->ignore[b] &= ~(1u << a);
    }
    // Existing solid contacts between the two layers are filtered again on the next step.
    for (Collider* c : impl_->colliders)
        if (c->fixture_ && ((c->gameObject().layer & 31) == a || (c->gameObject().layer & 31) == b))
            c->fixture_->Refilter();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    return (impl_->ignore[a & 31] & (1u << (b & 31))) != 0;
}

size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}
size_t PhysicsWorld::colliderCount() const {
    return impl_->colliders.size();
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.world_) return;
    c.world_ = this;
    // A fresh id for each joining means that pairs and events from an earlier stay cannot be
    // mistaken for the new one. When the counter wraps round, 0 is skipped.
    c.id_ = impl_->nextId++;
    if (impl_->nextId == 0) impl_->nextId = 1;
    c.index_ = static_cast<int>(impl_->colliders.size());
    impl_->colliders.push_back(&c);
    impl_->Attach(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    // Makes a repeated call harmless, which is needed because OnDisable, the destructor and
    // OnObjectDestroyed can each ask for the same removal.
    if (c.world_ != this) return;
    impl_->Detach(c);
    Impl::SwapRemove(impl_->colliders, c);
    c.world_ = nullptr;
    c.id_ = 0;
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.world_) return;
    Transform& t = rb.transform();
    Vec3 p = t.position();
    float yaw = t.rotation().Yaw();
    b2BodyDef def;
    def.type = rb.kinematic_ ? b2_kinematicBody : b2_dynamicBody;
    def.position = ToB2(p);
    def.angle = ToAngle(yaw);
    // Takes up the velocity kept while there was no Box2D body, such as the one RemoveBody saved.
    // Its vertical part goes into vy_ below.
    def.linearVelocity = ToB2(rb.pendingVelocity_);
    def.linearDamping = rb.drag_;
    def.fixedRotation = HasConstraint(rb.constraints_, RigidbodyConstraints::FreezeRotationY);
    def.bullet = rb.continuous_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = impl_->world.CreateBody(&def);
    rb.world_ = this;
    rb.y_ = p.y;
    rb.vy_ = rb.pendingVelocity_.y;
    rb.lastPosition_ = p;
    rb.lastYaw_ = yaw;
    // Gives the body a path of zero length until its first step sets the real start.
    rb.stepStart_ = p;
    rb.index_ = static_cast<int>(impl_->bodies.size());
    impl_->bodies.push_back(&rb);
    impl_->RefreshBody(rb);
    // Shapes of the object and its children that now move with this body.
    std::vector<Collider*> moving;
    // Picks the shapes below this object whose nearest body is now a different one. A child with a
    // body of its own in between keeps its shapes.
    for (Collider* c : impl_->colliders)
        if (c->transform().IsChildOf(&t) && impl_->FindBody(*c) != c->body_) moving.push_back(c);
    for (Collider* c : moving) impl_->Reattach(*c);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb, bool reattach) {
    if (rb.world_ != this) return;
    // Read before the Box2D body is destroyed, so that AddBody can give the same velocity back
    // later.
    rb.pendingVelocity_ = rb.velocity();
    // A dying object's colliders are on their way out too; a surviving one's become fixed (or join a parent).
    impl_->DestroyBody(rb, reattach && !rb.gameObject().destroyed());
    Impl::SwapRemove(impl_->bodies, rb);
    rb.world_ = nullptr;
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    if (c.world_ == this) impl_->Reattach(c);
}

void PhysicsWorld::TriggerChanged(Collider& c) {
    if (c.world_ != this || !c.fixture_) return;
    c.fixture_->SetSensor(c.isTrigger_);
    c.fixture_->Refilter();  // drops solid contacts now, so it stops blocking on the next step
    if (c.body_) {
        c.body_->body_->SetAwake(true);
        // The trigger flag decides whether a shape counts for the body's bottom and thickness, so
        // these are worked out again.
        impl_->RefreshBody(*c.body_);
    }
}

void PhysicsWorld::BodyChanged(Rigidbody& rb) {
    if (rb.world_ != this) return;
    b2Body* b = rb.body_;
    b2BodyType type = rb.kinematic_ ? b2_kinematicBody : b2_dynamicBody;
    if (b->GetType() != type) b->SetType(type);
    b->SetFixedRotation(HasConstraint(rb.constraints_, RigidbodyConstraints::FreezeRotationY));
    b->SetBullet(rb.continuous_);
    b->SetLinearDamping(rb.drag_);
    // Must come last, since changing the type or the fixed rotation makes Box2D compute the mass
    // from the shapes again, and this puts the body's own mass back.
    impl_->RefreshBody(rb);
}

void PhysicsWorld::OnObjectDestroyed(GameObject& go) {
    // Colliders leave first, while the body that holds their fixtures still exists.
    for (auto& comp : go.components())
        if (auto* c = dynamic_cast<Collider*>(comp.get())) RemoveCollider(*c);
    for (auto& comp : go.components())
        if (auto* rb = dynamic_cast<Rigidbody*>(comp.get())) RemoveBody(*rb);
}

void PhysicsWorld::FixedStep(float dt) {
    Impl& m = *impl_;
    m.SyncTransforms();
    bool tunnels = false;
    for (Rigidbody* rb : m.bodies) {
        b2Body* b = rb->body_;
        // Noted after the sync, so a teleport since the last step is not swept as a path through
        // everything in between.
        rb->stepStart_ = {b->GetPosition().x, rb->y_, b->GetPosition().y};
        bool fx = HasConstraint(rb->constraints_, RigidbodyConstraints::FreezePositionX);
        bool fz = HasConstraint(rb->constraints_, RigidbodyConstraints::FreezePositionZ);
        if (fx || fz) {
            b2Vec2 v = b->GetLinearVelocity();
            b->SetLinearVelocity({fx ? 0 : v.x, fz ? 0 : v.y});
        }
        if (!tunnels && rb->hasSolid_) {
            // Moving less than half its thinnest shape in a step, a body cannot pass through anything.
            const float reach = b->GetLinearVelocity().Length() * dt;
            // With a thinnest half extent of 0.5, a speed of 20 and dt 0.02, the reach of 0.4
            // exceeds 0.25 and the continuous pass is switched on.
            tunnels = rb->continuous_ || reach > rb->thinnest_ / 2;
        }
    }
    // Box2D's continuous pass sweeps every dynamic body against fixed shapes and rescans every contact for
    // each time of impact it finds; only a step with a body that could tunnel needs it.
    m.world.SetContinuousPhysics(tunnels);
    // Eight velocity and three position iterations of the solver.
    m.world.Step(dt, 8, 3);
    for (Rigidbody* rb : m.bodies) {
        m.IntegrateHeight(*rb, dt);
        m.WriteBack(*rb);
    }
    // Needs the new heights and positions of all bodies. Events go out last, when the transforms
    // are final and Box2D is no longer stepping, so hooks may add and remove shapes.
    m.FindContacts();
    m.Deliver();
}

// ---- queries ----

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    Vec3 dir = direction.Normalized();
    // A zero direction and a distance that is zero, negative or NaN give no hits.
    if (dir.SqrLength() == 0 || !(maxDistance > 0)) return hits;
    // An infinite length would make the end point infinite and the arithmetic below meaningless.
    if (!std::isfinite(maxDistance)) maxDistance = 1e6f;
    impl_->SyncTransforms();
    Vec3 end = origin + dir * maxDistance;
    b2Vec2 p1 = ToB2(origin), p2 = ToB2(end), d = p2 - p1;

    std::vector<b2Fixture*> candidates;
    // Box2D's ray cast needs a length above zero on the plane; a vertical ray relies on FixturesAt
    // alone.
    if (b2Dot(d, d) > 1e-10f) {
        RayCandidates cb;
        cb.out = &candidates;
        impl_->world.RayCast(&cb, p1, p2);
    }
    impl_->FixturesAt(p1, candidates);  // shapes under the start, which the ray may enter from above or below
    // A shape under the start may also have been found by the ray. Sorting by address only brings
    // duplicates together; the order of the hits is set at the end.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

    for (b2Fixture* f : candidates) {
        Collider* c = ColliderOf(f);
        if (!impl_->Accept(*c, layerMask, triggers)) continue;
        float t0, t1;
        if (!LineInterval(*f, p1, d, t0, t1)) continue;
        float lo, hi;
        Impl::YRange(*c, lo, hi);
        float dy = end.y - origin.y;
        float y0, y1;
        // A level ray does not cross any height, so it is inside the shape's interval for its
        // whole length or misses.
        if (std::fabs(dy) < 1e-9f) {
            if (origin.y < lo || origin.y > hi) continue;
            y0 = -kInf;
            y1 = kInf;
        } else {
            y0 = (lo - origin.y) / dy;
            y1 = (hi - origin.y) / dy;
            if (y0 > y1) std::swap(y0, y1);
        }
        // The ray is inside the shape where the outline interval and the height interval overlap.
        // If it is over the outline from 0.2 to 0.6 and within the heights from 0.4 to 1, it
        // enters at 0.4, through the top or bottom.
        float enter = std::max(t0, y0), leave = std::min(t1, y1);
        if (enter > leave || enter <= 0 || enter > 1) continue;  // missed, starts inside, or beyond the end
        RaycastHit h;
        h.collider = c;
        h.gameObject = &c->gameObject();
        h.rigidbody = c->body_;
        h.point = origin + (end - origin) * enter;
        h.distance = enter * maxDistance;
        hits.push_back(h);
    }
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        // Equal distances are ordered by id, so the same scene gives the same order each time.
        return a.collider->id_ < b.collider->id_;
    });
    return hits;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit,
                           std::uint32_t layerMask, QueryTriggers triggers) {
    auto all = RaycastAll(origin, direction, maxDistance, layerMask, triggers);
    if (all.empty()) return false;
    // The hits come sorted by distance, so the first is the nearest. A null hit asks only whether
    // there is one.
    if (hit) *hit = all.front();
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask,
                                                   QueryTriggers triggers) {
    std::vector<Collider*> out;
    // Refuses a negative or NaN radius; a radius of 0 asks which shapes contain the point.
    if (!(radius >= 0)) return out;
    impl_->SyncTransforms();
    b2Vec2 c2 = ToB2(center);
    b2AABB box;
    box.lowerBound = c2 - b2Vec2(radius, radius);
    box.upperBound = c2 + b2Vec2(radius, radius);
    b2CircleShape point;
    point.m_radius = 0;
    QueryCallback cb([&](b2Fixture* f) {
        Collider* c = ColliderOf(f);
        if (!impl_->Accept(*c, layerMask, triggers)) return;
        float lo, hi;
        Impl::YRange(*c, lo, hi);
        // Vertical gap between the centre and the shape's interval, 0 when the centre is level
        // with the shape.
        float dy = center.y < lo ? lo - center.y : (center.y > hi ? center.y - hi : 0.0f);
        if (dy > radius) return;
        b2DistanceInput in;
        in.proxyA.Set(&point, 0);
        in.proxyB.Set(f->GetShape(), 0);
        if (f->GetShape()->GetType() == b2Shape::e_polygon) in.proxyB.m_radius = 0;  // no skin: exact boxes
        in.transformA.Set(c2, 0);
        in.transformB = f->GetBody()->GetTransform();
        in.useRadii = true;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput res;
        b2Distance(&res, &cache, &in);
        // The gaps on the plane and in height are at right angles, so their squares add up: 3 and
        // 4 with radius 5 give 25 on both sides, which still counts.
        if (res.distance * res.distance + dy * dy <= radius * radius) out.push_back(c);
    });
    impl_->world.QueryAABB(&cb, box);
    // Sorting by id makes the result independent of the order in which Box2D's tree reports the
    // fixtures.
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->id_ < b->id_; });
    return out;
}

}  // namespace eng
