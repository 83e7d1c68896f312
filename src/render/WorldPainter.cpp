/*
 * Paints one frame of a scene in two passes: Collect walks the active objects and files what it
 * finds into member lists, then Draw paints those lists from the ground up. The order is floor,
 * shadows, flat looks, glows, standing items, lines, world canvases with labels, and last the edge
 * markers. Draw sets the palette and empties the lists before collecting, and the Add methods rely
 * on that. The lists hold plain pointers into the scene, so it must not change until the frame is
 * done. DrawFigure stands apart, with its own camera and its own small list.
 */
#include "render/WorldPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/visual/FigureView.h"
#include "engine/visual/LineRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/Visual.h"
#include "engine/visual/WorldLabel.h"
#include "render/ComponentKinds.h"
#include "render/UiPainter.h"

using eng::Vec2;
using eng::Vec3;

namespace {

// Yaw is in degrees. Callers use Flat(yaw) as an object's depth axis and Flat(yaw + 90) as its
// sideways axis.
Vec3 Flat(float yaw) {
    return FlatDirection(yaw);
}

// The box an object stands in: its box collider when it has one, else its own transform.
void BoxOf(const eng::GameObject& go, Vec3& centre, Vec3& half, float& yaw) {
    // Of the rotation just the yaw is kept, so a tilted object is treated as an upright box.
    const eng::Transform& t = go.transform();
    yaw = t.rotation().Yaw();
    if (auto* box = go.GetComponent<eng::BoxCollider>()) {
        centre = t.TransformPoint(box->center());
        half = Vec3::Scale(box->size(), t.lossyScale()) * 0.5f;
    } else {
        // With no collider the scale itself is the full size: a scale of 3 gives a half extent of
        // 1.5.
        centre = t.position();
        half = t.lossyScale() * 0.5f;
    }
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here, so
// shapes_ and looks_ belong ahead of the painters built on them.
WorldPainter::WorldPainter(Painter& p, UiPainter& ui)
    : p_(p), ui_(ui), shapes_(p), figures_(shapes_, looks_), effects_(shapes_) {}

void WorldPainter::AddBlock(eng::GameObject& go, const Projector& cam, Vec3 c, Vec3 half, float yaw,
                            SDL_Color top, SDL_Color side) {
    // Long walls go in short pieces so that the back-to-front order holds along them.
    Vec3 along = Flat(yaw + 90), depthAxis = Flat(yaw);
    // The longer horizontal side is the one cut into pieces; the other side and the height stay
    // whole.
    bool alongX = half.x >= half.z;
    float len = alongX ? half.x : half.z;
    // len is half the length, so a piece is at most 2.5 units long until the cap of 64 is reached.
    // A half length of 5 gives 4 pieces with centres at -3.75, -1.25, 1.25 and 3.75, each 1.25 to
    // either side. The lower bound of 1 keeps a block of no length from dividing by zero.
    int pieces = std::clamp(static_cast<int>(std::ceil(len / 1.25f)), 1, 64);
    for (int i = 0; i < pieces; ++i) {
        float off = -len + len * (2 * static_cast<float>(i) + 1) / static_cast<float>(pieces);
        Vec3 pc = c + (alongX ? along : depthAxis) * off;
        Vec3 ph = alongX ? Vec3{len / static_cast<float>(pieces), half.y, half.z}
                         : Vec3{half.x, half.y, len / static_cast<float>(pieces)};
        // Each piece is sorted by the depth of its own centre. Look, visual and particle system
        // stay null, so code that reads them must check the kind first.
        Item it{cam.ToView(pc).z, Kind::Block, &go, nullptr, nullptr, nullptr, pc, ph, yaw, top, side};
        items_.push_back(it);
    }
}

void WorldPainter::AddGate(eng::GameObject& go, const Projector& cam) {
    // Posts either side of the opening and the beam over it; the doors are children with looks of their own.
    auto* box = go.GetComponent<eng::BoxCollider>();
    const eng::Transform& t = go.transform();
    // The collider gives the size of the opening; without one a gate 4 wide, 3 high and 0.4 deep
    // is assumed. The position is taken as the middle of the opening at ground level.
    Vec3 size = box ? Vec3::Scale(box->size(), t.lossyScale()) : Vec3{4, 3, 0.4f};
    float yaw = t.rotation().Yaw();
    Vec3 base = t.position(), side = Flat(yaw + 90);
    SDL_Color frame = Shade(palette_->wallSide, 0.85f), frameTop = palette_->wallTop;
    for (float s : {-1.f, 1.f}) {
        // The posts are 0.4 wide and stand just outside the opening. For a 4 by 3 gate their
        // centres are at 2.2 to each side, so they span 2.0 to 2.4 and rise from 0 to 3.4.
        Vec3 c = base + side * (s * (size.x / 2 + 0.2f)) + Vec3{0, size.y / 2 + 0.2f, 0};
        AddBlock(go, cam, c, {0.2f, size.y / 2 + 0.2f, size.z / 2 + 0.1f}, yaw, frameTop, frame);
    }
    // The beam ends flush with the posts: for the same gate it spans 3.1 to 3.4 in height and 2.4
    // to each side.
    AddBlock(go, cam, base + Vec3{0, size.y + 0.25f, 0}, {size.x / 2 + 0.4f, 0.15f, size.z / 2 + 0.1f}, yaw,
             frameTop, frame);
}

// Sorts an object by the shape of its look. Floors, blocks and gates are dealt with early and
// return, so alerts, shadows and glows apply to the remaining shapes. A look that isn't found
// draws nothing.
void WorldPainter::AddVisual(eng::GameObject& go, const eng::Visual& v, const Projector& cam) {
    const Look* l = looks_.Find(v.look);
    if (!l) return;
    const std::string& k = l->shape;
    const Vec3 pos = go.transform().position();
    if (k == "floor") {
        Vec3 c, half;
        float yaw;
        BoxOf(go, c, half, yaw);
        // A floor adds no item; it leaves its bounds for DrawFloor, with world z in the y of each
        // Vec2. If a scene has several floors, the last one collected counts.
        floorMin_ = {c.x - half.x, c.z - half.z};
        floorMax_ = {c.x + half.x, c.z + half.z};
        haveFloor_ = half.x > 0 && half.z > 0;
        return;
    }
    if (k == "block") {
        Vec3 c, half;
        float yaw;
        BoxOf(go, c, half, yaw);
        const bool env = l->palette == "env";
        AddBlock(go, cam, c, half, yaw, env ? palette_->envTop : palette_->wallTop,
                 env ? palette_->envSide : palette_->wallSide);
        return;
    }
    if (k == "gate") return AddGate(go, cam);
    const float depth = cam.ToView(pos).z;
    if (v.alert && !v.down()) alerts_.push_back(pos);
    Item it{depth, Kind::Figure, &go, l, &v};
    // Flat looks have a list of their own because they are painted on the ground before anything
    // that stands on it.
    if (EffectPainter::IsFlat(k)) {
        it.kind = Kind::Flat;
        flats_.push_back(it);
    } else {
        items_.push_back(it);
        // Sunk below the floor (a zombie's body going away) casts no shadow.
        if (FigurePainter::IsFigure(k) && pos.y > -0.5f) shadows_.push_back(it);
    }
    // The glow is a second entry for the same object, painted beneath the standing items.
    if (v.glow > 0) glows_.push_back(it);
}

void WorldPainter::AddEffect(eng::GameObject& go, const eng::ParticleSystem& ps, const Projector& cam) {
    const Look* l = looks_.Find(ps.look);
    // A system that isn't playing is left out unless its look is marked as shown at all times.
    if (!l || (!ps.isPlaying() && !l->always)) return;
    Item it{cam.ToView(go.transform().position()).z, Kind::Effect, &go, l, nullptr, &ps};
    if (EffectPainter::IsFlat(l->shape)) {
        it.kind = Kind::Flat;
        flats_.push_back(it);
    } else {
        items_.push_back(it);
    }
}

void WorldPainter::Collect(eng::GameObject& go, const Projector& cam) {
    // Returning here drops the whole subtree, not just this object.
    if (go.destroyed() || !go.activeSelf()) return;
    if (go.tag == "MainCamera") return;
    // One look at the components, by their remembered kinds.
    const eng::Visual* visual = nullptr;
    const eng::ParticleSystem* ps = nullptr;
    for (auto& comp : go.components()) {
        const unsigned k = KindsOf(*comp);
        if (!k || !comp->enabled()) continue;
        // An enabled canvas ends the walk for this object and its children. A Visual found earlier
        // in the loop is dropped too, since it is added after the loop. A disabled canvas doesn't
        // get this far, so the children below it are walked as usual.
        if (k & kKindCanvas) {
            auto* c = static_cast<eng::Canvas*>(comp.get());
            if (c->worldSpace) canvases_.push_back(c);
            return;  // widgets are the UI's business
        }
        // The first enabled Visual and the first enabled particle system count, while every
        // enabled line and label is kept. The casts are unchecked and rely on the kind bits
        // matching the component's type.
        if ((k & kKindVisual) && !visual) visual = static_cast<const eng::Visual*>(comp.get());
        if ((k & kKindParticles) && !ps) ps = static_cast<const eng::ParticleSystem*>(comp.get());
        if (k & kKindLine) lines_.push_back(static_cast<const eng::LineRenderer*>(comp.get()));
        if (k & kKindLabel) labels_.push_back(static_cast<const eng::WorldLabel*>(comp.get()));
    }
    if (visual) AddVisual(go, *visual, cam);
    if (ps && !ps->look.empty()) AddEffect(go, *ps, cam);
    for (eng::Transform* ch : go.transform().children()) Collect(ch->gameObject(), cam);
}

void WorldPainter::DrawFloor(const Projector& cam) {
    const Palette& pal = *palette_;
    // What of the floor the window can see: the floor points under its corners.
    Vec2 vlo{1e9f, 1e9f}, vhi{-1e9f, -1e9f};
    bool any = false;
    const float w = static_cast<float>(cam.width()), h = static_cast<float>(cam.height());
    // The bounds hold world x in x and world z in y. The middle of the top edge is tested along
    // with the four corners.
    for (Vec2 c : {Vec2{0, 0}, Vec2{w, 0}, Vec2{0, h}, Vec2{w, h}, Vec2{w / 2, 0}}) {
        Vec3 f;
        if (cam.WindowToFloor(c, f)) {
            vlo = {std::min(vlo.x, f.x), std::min(vlo.y, f.z)};
            vhi = {std::max(vhi.x, f.x), std::max(vhi.y, f.z)};
            any = true;
        } else {
            // This leaves `any` alone, so a view with all five points above the horizon gets no
            // tiles.
            vhi.y = std::max(vhi.y, cam.position().z + 200);  // above the horizon: far ahead
        }
    }
    if (!any) return;
    Vec2 lo = haveFloor_ ? floorMin_ : vlo, hi = haveFloor_ ? floorMax_ : vhi;
    // One tile of slack around the visible area, without going past the floor's own bounds by more
    // than that area allows.
    lo = {std::max(lo.x, vlo.x - pal.tile), std::max(lo.y, vlo.y - pal.tile)};
    hi = {std::min(hi.x, vhi.x + pal.tile), std::min(hi.y, vhi.y + pal.tile)};
    if (lo.x >= hi.x || lo.y >= hi.y) return;
    // Tiles are counted from the floor's corner, or from the world's origin without a floor, so
    // the pattern stays put while the camera moves.
    Vec2 origin = haveFloor_ ? floorMin_ : Vec2{0, 0};
    // Rounding down and up covers tiles that are partly visible. With origin 0 and a tile of 2, a
    // range of 3.5 to 9 gives i0 = 1 and i1 = 5, which covers 2 to 10. A plain cast would round
    // negative values towards zero and lose a tile.
    int i0 = static_cast<int>(std::floor((lo.x - origin.x) / pal.tile)),
        i1 = static_cast<int>(std::ceil((hi.x - origin.x) / pal.tile));
    int j0 = static_cast<int>(std::floor((lo.y - origin.y) / pal.tile)),
        j1 = static_cast<int>(std::ceil((hi.y - origin.y) / pal.tile));
    // Beyond 4000 tiles none are drawn and the cleared ground colour stands in for them.
    if (static_cast<long>(i1 - i0) * (j1 - j0) > 4000) return;
    // Taken off both sides of a tile, so the seam is 6% of its size and shows the ground colour.
    const float gap = pal.tile * 0.03f;
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i) {
            float x0 = std::max(lo.x, origin.x + static_cast<float>(i) * pal.tile + gap);
            float x1 = std::min(hi.x, origin.x + static_cast<float>(i + 1) * pal.tile - gap);
            float z0 = std::max(lo.y, origin.y + static_cast<float>(j) * pal.tile + gap);
            float z1 = std::min(hi.y, origin.y + static_cast<float>(j + 1) * pal.tile - gap);
            // Cutting at the bounds can leave less than the gap of an edge tile.
            if (x0 >= x1 || z0 >= z1) continue;
            // A little unevenness per tile keeps the floor from looking like a chessboard.
            unsigned hsh = static_cast<unsigned>(i * 73856093) ^ static_cast<unsigned>(j * 19349663);
            // The factor runs from 0.95 to 1.05 and depends on the tile's indices alone, so a tile
            // keeps its shade from frame to frame.
            float wobble = 0.95f + static_cast<float>(hsh % 11) / 100.f;
            SDL_Color c = Shade(((i + j) & 1) ? pal.tileA : pal.tileB, wobble);
            Vec3 q[4] = {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
            shapes_.Polygon(cam, q, 4, c);
        }
}

void WorldPainter::DrawItem(const Item& it, const Projector& cam) {
    switch (it.kind) {
        case Kind::Block: {
            SDL_Color top = it.top, side = it.side;
            // A smaller depth is nearer the camera. The hero's box and depth are worked out in
            // Draw before any item is drawn.
            if (heroShown_ && it.depth < heroDepth_) {
                // A wall between the camera and the hero would hide the fight: it fades where it covers the
                // hero.
                Vec3 ax = Flat(it.yaw + 90) * it.half.x, az = Flat(it.yaw) * it.half.z;
                // Window bounds of the piece's eight corners, with the bottom ones raised to the
                // floor. Corners that can't be projected are skipped; if all are, the bounds stay
                // inside out and the overlap test below fails, leaving the piece opaque.
                float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
                for (float sx : {-1.f, 1.f})
                    for (float sz : {-1.f, 1.f})
                        for (float y : {std::max(0.f, it.centre.y - it.half.y), it.centre.y + it.half.y}) {
                            Vec2 q;
                            if (!cam.ToWindow(Vec3{it.centre.x, y, it.centre.z} + ax * sx + az * sz, q))
                                continue;
                            x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x),
                            y1 = std::max(y1, q.y);
                        }
                if (x0 < heroBox_.x + heroBox_.w && x1 > heroBox_.x && y0 < heroBox_.y + heroBox_.h &&
                    y1 > heroBox_.y) {
                    // Walls are stored in pieces, so just the stretch in front of the hero fades.
                    top = Fade(top, 0.35f);
                    side = Fade(side, 0.35f);
                }
            }
            shapes_.Block(cam, it.centre, it.half, it.yaw, top, side);
            break;
        }
        case Kind::Figure:
            figures_.Draw(cam, *it.go, *it.look, *it.visual);
            break;
        case Kind::Effect:
            effects_.Effect(cam, *it.go, *it.look, it.ps);
            break;
        // Flat items are kept in flats_ and painted by Draw itself.
        case Kind::Flat:
            break;
    }
}

void WorldPainter::Draw(eng::Scene& scene, const Projector& view, bool reducedEffects, bool shake) {
    effects_.SetReduced(reducedEffects);
    // A jolt from the explosions found last frame: a few centimetres, fading within 0.4 s.
    Projector shaken = view;
    if (shake && shake_ > 0) {
        float t = eng::Time::unscaledTime();
        // Three unrelated frequencies keep the jolt from running along one line, and the vertical
        // part is half as strong. With shake_ at 0.04 the camera moves at most 0.04 along x and z
        // and 0.02 in height.
        eng::Vec3 off{std::sin(t * 61.f) * shake_, std::sin(t * 47.f + 1.3f) * shake_ * 0.5f,
                      std::cos(t * 53.f) * shake_};
        shaken = Projector(view.position() + off, view.rotation(), view.fieldOfView(), view.width(),
                           view.height(), view.nearClip());
    }
    const Projector& cam = shaken;
    // Each chapter has its own ground and walls ("c3_15" is chapter 3).
    const std::string& name = scene.name();
    // atoi stops at the first character that isn't a digit, so "c12_4" gives 12, and a name with a
    // letter after the c gives 0. This must come before Collect, because blocks and gates copy
    // their colours from the palette.
    palette_ = &looks_.ForChapter(name.size() > 1 && name[0] == 'c' ? std::atoi(name.c_str() + 1) : 0);
    const Palette& pal = *palette_;
    for (auto* list : {&items_, &flats_, &glows_, &shadows_}) list->clear();
    lines_.clear();
    canvases_.clear();
    labels_.clear();
    alerts_.clear();
    haveFloor_ = false;
    const float w = static_cast<float>(cam.width()), h = static_cast<float>(cam.height());
    // The ground colour shows between the tiles and beyond the arena; a clear is far cheaper than a fill.
    p_.Flush();
    // These calls go straight to the SDL renderer and not through p_, which is why p_ is flushed
    // first.
    SDL_SetRenderDrawColor(p_.renderer(), pal.grout.r, pal.grout.g, pal.grout.b, 255);
    SDL_RenderClear(p_.renderer());
    for (eng::GameObject* root : scene.RootObjects()) Collect(*root, cam);
    // Needs the floor bounds that Collect has just found.
    DrawFloor(cam);
    for (const Item& s : shadows_) {
        Vec3 p = s.go->transform().position();
        const FigurePainter::Shadow sh = FigurePainter::ShadowOf(s.go->transform(), *s.look, *s.visual);
        // Opaque, in the floor's own darkened colour: blended, 200 of them cost more than all the rigs.
        shapes_.FlatEllipse(cam, sh.centre, sh.across, sh.along, sh.yaw, Shade(pal.tileB, 0.62f), 10);
        if (s.look->ring.a > 0 && !s.visual->down()) {
            // The hero's ring: found at a glance among the horde, whatever the chapter's floor.
            const float pulse = 0.5f + 0.5f * std::sin(eng::Time::unscaledTime() * 4);
            const float ring = 0.62f * s.look->scale;
            shapes_.FlatGlow(cam, {p.x, 0.02f, p.z}, ring * 1.15f, Fade(s.look->ring, 0.22f + 0.12f * pulse));
            shapes_.FlatRing(cam, {p.x, 0.025f, p.z}, ring, 0.11f, s.look->ring);
        }
    }
    std::sort(flats_.begin(), flats_.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    for (const Item& f : flats_) effects_.Flat(cam, *f.go, *f.look);
    for (const Item& g : glows_) effects_.Glow(cam, *g.go, *g.look, *g.visual);
    heroShown_ = false;
    for (const Item& it : items_) {
        // The kind is tested first because blocks carry no look.
        if (it.kind != Kind::Figure || it.look->shape != "hero") continue;
        Vec3 p = it.go->transform().position();
        Vec2 foot, head;
        if (cam.ToWindow(p, foot) && cam.ToWindow(p + Vec3{0, 2, 0}, head)) {
            // The box is 1.2 units wide and 2 high at the hero's depth. Window y grows downwards,
            // so the head has the smaller y. If either point can't be projected, no wall fades.
            float half = 0.6f * cam.PixelsPerUnit(it.depth);
            heroBox_ = {foot.x - half, head.y, 2 * half, foot.y - head.y};
            heroDepth_ = it.depth;
            heroShown_ = true;
        }
    }
    // A stable sort keeps items of equal depth in the order they were collected, so they don't
    // swap places between frames.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    // What stands well outside the window is not drawn (a rig reaches about two metres from its feet).
    auto inView = [&](Vec3 p) {
        Vec2 at;
        if (!cam.ToWindow(p, at)) return false;
        float m = 2.5f * cam.PixelsPerUnit(cam.ToView(p).z);
        return at.x > -m && at.x < w + m && at.y > -m && at.y < h + m;
    };
    // Blocks skip the test because it looks at the object's position: the middle of a long wall
    // may be far outside while one end is in sight.
    for (const Item& it : items_)
        if (it.kind == Kind::Block || inView(it.go->transform().position())) DrawItem(it, cam);
    // Taken after the items are drawn, for use by the next frame's camera.
    shake_ = effects_.TakeShake();
    for (const eng::LineRenderer* line : lines_)
        for (size_t i = 1; i < line->points.size(); ++i)
            shapes_.Limb(cam, line->points[i - 1], line->points[i], line->width, ToSdl(line->color));
    drawn_ = static_cast<int>(items_.size() + flats_.size());
    // Far to near; each one's place worked out once, not at every comparison.
    overlayOrder_.clear();
    // Canvases and labels share one list so that they overlap by depth whatever their type. Each
    // entry has one of its two pointers set, and the drawing loop picks by that.
    for (eng::Canvas* c : canvases_) {
        const Vec3 p = c->transform().position();
        if (inView(p)) overlayOrder_.push_back({cam.ToView(p).z, c, nullptr});
    }
    for (const eng::WorldLabel* l : labels_) {
        const Vec3 p = l->transform().position();
        if (inView(p)) overlayOrder_.push_back({cam.ToView(p).z, nullptr, l});
    }
    std::sort(overlayOrder_.begin(), overlayOrder_.end(),
              [](const Overlay& a, const Overlay& b) { return a.depth > b.depth; });
    for (const Overlay& o : overlayOrder_) {
        if (o.canvas)
            ui_.DrawWorld(*o.canvas, cam);
        else
            ui_.DrawLabel(*o.label, cam);
    }
    // Takes the unshaken view, so the markers hold still during a jolt.
    DrawEdgeMarkers(view);
}

void WorldPainter::DrawEdgeMarkers(const Projector& cam) {
    const float w = static_cast<float>(cam.width()), h = static_cast<float>(cam.height());
    // At 1920 by 1080 this gives a size of 37.8 and a margin of about 49 pixels.
    const float size = std::clamp(std::min(w, h) * 0.035f, 12.f, 40.f), margin = size * 1.3f;
    const Vec2 centre{w / 2, h / 2};
    const float pulse = 0.5f + 0.5f * std::sin(eng::Time::unscaledTime() * 6);
    for (const Vec3& p : alerts_) {
        // Chest height: a zombie whose feet just left the window still shows.
        const Vec3 v = cam.ToView(p + Vec3{0, 1, 0});
        Vec2 at;
        if (v.z > cam.nearClip()) {
            at = cam.ViewToWindow(v);
            if (at.x >= 0 && at.x <= w && at.y >= 0 && at.y <= h) continue;
        } else {
            // View y points up and window y down, hence the minus. The large factor puts the point
            // far outside the window, so the scaling below brings it back to the border.
            at = centre + Vec2{v.x, -v.y} * 1e4f;  // behind the camera: only its side matters
        }
        Vec2 d = at - centre;
        if (d.Length() < 1e-3f) continue;
        // Onto the window's border, kept a margin inside it and below the top tenth where the HUD's
        // counters sit.
        const float top = std::max(margin, h * 0.11f);
        // The factors that would bring d to the side border and to the top or bottom one; the
        // smaller is met first. At 1920 by 1080 with d = (1820, -360), sx is about 0.5 and sy
        // 1.17, so the mark lands near (1871, 360) on the right.
        const float sx = (w / 2 - margin) / std::max(std::fabs(d.x), 1e-3f),
                    sy = (d.y < 0 ? h / 2 - top : h / 2 - margin) / std::max(std::fabs(d.y), 1e-3f);
        const Vec2 mark = centre + d * std::min(sx, sy);
        const Vec2 dir = d.Normalized(), side{-dir.y, dir.x};
        const Vec2 tip = mark + dir * size, l = mark - dir * (size * 0.45f) + side * (size * 0.7f),
                   r = mark - dir * (size * 0.45f) - side * (size * 0.7f);
        // The same triangle with each corner pushed out by 3 pixels, drawn first so that it
        // remains as a dark rim around the body.
        const Vec2 outline[3] = {tip + dir * 3.f, l + (l - mark).Normalized() * 3.f,
                                 r + (r - mark).Normalized() * 3.f};
        p_.Polygon(outline, 3, Rgba(20, 8, 8, 200));
        const Vec2 body[3] = {tip, l, r};
        p_.Polygon(body, 3, Rgba(255, static_cast<Uint8>(70 + 50 * pulse), 50, 235));
    }
}

void WorldPainter::DrawFigure(const eng::FigureView& view, const SDL_FRect& rect, const SDL_Rect* clip) {
    eng::GameObject* figure = view.figure.Get();
    if (!figure || !figure->activeInHierarchy() || rect.w < 2 || rect.h < 2) return;
    // The camera stands in front of the figure, a little to one side, and looks at its chest.
    const eng::Transform& t = figure->transform();
    const Vec3 at = t.position();
    // A side angle of 0 puts the camera straight in front of the figure.
    const Vec3 dir = Flat(t.rotation().Yaw() + view.sideAngle);
    const Vec3 eye = at + dir * view.distance + Vec3{0, view.eyeHeight, 0};
    const Vec3 target = at + Vec3{0, view.lookHeight, 0};
    // The picture has the rectangle's size and its corner as offset, so projected points are
    // already window positions.
    const Projector cam(eye, eng::Quat::LookRotation(target - eye), view.fieldOfView,
                        static_cast<int>(rect.w), static_cast<int>(rect.h), 0.1f, {rect.x, rect.y});
    SDL_Rect box{static_cast<int>(std::floor(rect.x)), static_cast<int>(std::floor(rect.y)),
                 static_cast<int>(std::ceil(rect.w)), static_cast<int>(std::ceil(rect.h))};
    // Returns before the painter's clip is touched when nothing of the box is left inside the
    // caller's clip.
    if (clip && !SDL_IntersectRect(&box, clip, &box)) return;
    p_.SetClip(&box);
    shapes_.FlatEllipse(cam, at + Vec3{0, 0.01f, 0}, 0.55f, 0.4f, 0, SDL_Color{0, 0, 0, 70});
    // Far to near, as the world is drawn.
    std::vector<std::pair<float, eng::GameObject*>> shown;
    std::vector<eng::Transform*> walk{&figure->transform()};
    while (!walk.empty()) {
        eng::Transform* n = walk.back();
        walk.pop_back();
        // An inactive object hides everything below it, whereas a missing or disabled Visual hides
        // just that object.
        if (!n->gameObject().activeSelf()) continue;
        if (auto* v = n->gameObject().GetComponent<eng::Visual>(); v && v->enabled())
            shown.push_back({cam.ToView(n->position()).z, &n->gameObject()});
        for (eng::Transform* c : n->children()) walk.push_back(c);
    }
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [depth, go] : shown) {
        // The walk stored only objects that have a Visual, so the pointer can't be null here.
        const eng::Visual& v = *go->GetComponent<eng::Visual>();
        if (const Look* look = looks_.Find(v.look)) figures_.Draw(cam, *go, *look, v);
    }
    // Puts the caller's clip back so that what is drawn next isn't cut to this figure's box.
    p_.SetClip(clip);
}
