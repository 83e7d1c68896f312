/*
 * Draws the widget tree of a canvas, either flat on the window or projected through a camera.
 * DrawNode walks the objects depth first and hands down a context holding the accumulated opacity,
 * the clip and the text scale. For a node with graphics, MakeFrame turns the local rectangle into
 * four window corners, and images, shapes and texts are then laid out in local units and placed
 * through Frame::Map, so the same drawing code serves upright, rotated and projected widgets.
 * Local y points up and window y down, which is why several steps flip it.
 */
#include "render/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/visual/FigureView.h"
#include "engine/visual/WorldLabel.h"
#include "render/ComponentKinds.h"

using eng::Rect;
using eng::Vec2;

namespace {

// Outlines the rectangle from its lower right corner, anticlockwise with y up, as segPerCorner + 1
// points for each corner. The radius is held to half the shorter side: a 100 by 20 rectangle asked
// for 44 gets 10, which makes its ends half circles.
std::vector<Vec2> RoundRectPoints(const Rect& r, float radius, int segPerCorner) {
    std::vector<Vec2> pts;
    float rad = std::min({radius, r.width / 2, r.height / 2});
    // Square corners come back as exactly four points, which MappedPolygon relies on to leave
    // straight rectangles unsmoothed.
    if (rad <= 0.01f) return {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
    const Vec2 c[4] = {{r.x + r.width - rad, r.y + rad},
                       {r.x + r.width - rad, r.y + r.height - rad},
                       {r.x + rad, r.y + r.height - rad},
                       {r.x + rad, r.y + rad}};
    const float start[4] = {-90, 0, 90, 180};
    pts.reserve(4 * (segPerCorner + 1));
    for (int k = 0; k < 4; ++k)
        for (int s = 0; s <= segPerCorner; ++s) {
            float a =
                (start[k] + 90.f * static_cast<float>(s) / static_cast<float>(segPerCorner)) * eng::kDeg2Rad;
            pts.push_back({c[k].x + std::cos(a) * rad, c[k].y + std::sin(a) * rad});
        }
    return pts;
}

// The first point is not repeated at the end, so a caller that joins neighbours has to wrap the
// index.
std::vector<Vec2> EllipsePoints(const Rect& r, int n) {
    std::vector<Vec2> pts(n);
    Vec2 c = r.center();
    for (int i = 0; i < n; ++i) {
        float a = 2 * eng::kPi * static_cast<float>(i) / static_cast<float>(n);
        pts[i] = {c.x + std::cos(a) * r.width / 2, c.y + std::sin(a) * r.height / 2};
    }
    return pts;
}

Rect Inset(const Rect& r, float d) {
    return {r.x + d, r.y + d, std::max(0.f, r.width - 2 * d), std::max(0.f, r.height - 2 * d)};
}

float Luminance(const eng::Color& c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// The radial sweep of a round shape: the angles Image::FillPolygon uses, with the boundary on the ellipse
// inside the rectangle instead of on its edge.
std::vector<Vec2> EllipseFill(const eng::Image& img, const Rect& r, int n) {
    std::vector<Vec2> fan = img.FillPolygon(r);
    // Other fill methods, and sweeps too small to form a triangle, keep the image's own polygon.
    if (fan.size() < 3 || img.fillMethod != eng::Image::FillMethod::Radial360) return fan;
    // Relies on the fan starting with its centre, followed by the boundary point where the sweep
    // begins; the start angle is read from those two.
    Vec2 c = fan[0];
    Vec2 a0 = fan[1] - c;
    float t0 = std::atan2(a0.y, a0.x);
    float sweep = img.ClampedFill() * 2 * eng::kPi;
    float dir = img.fillClockwise ? -1.f : 1.f;
    std::vector<Vec2> out{c};
    // Steps shrink with the fill so that the arc keeps its fineness: n = 48 at a quarter fill
    // gives 12 steps over 90 degrees. Three is the least, even for a sliver.
    int steps = std::max(3, static_cast<int>(static_cast<float>(n) * img.ClampedFill()));
    for (int i = 0; i <= steps; ++i) {
        float a = t0 + dir * sweep * static_cast<float>(i) / static_cast<float>(steps);
        out.push_back({c.x + std::cos(a) * r.width / 2, c.y + std::sin(a) * r.height / 2});
    }
    return out;
}

}  // namespace

// Blends the four corners bilinearly. With r.x = -50 and a width of 100, local x = 0 gives u =
// 0.5, halfway between the left and right corners. A side of zero length maps to the left or
// bottom edge instead of dividing by zero.
Vec2 UiPainter::Frame::Map(Vec2 local) const {
    float u = r.width != 0 ? (local.x - r.x) / r.width : 0;
    float v = r.height != 0 ? (local.y - r.y) / r.height : 0;
    Vec2 bottom = ll + (lr - ll) * u;
    Vec2 top = ul + (ur - ul) * u;
    return bottom + (top - bottom) * v;
}

// Opposite edges are averaged because a projected frame can have a near side longer than its far
// one.
float UiPainter::Frame::PixelWidth() const {
    return ((lr - ll).Length() + (ur - ul).Length()) / 2;
}
float UiPainter::Frame::PixelHeight() const {
    return ((ul - ll).Length() + (ur - lr).Length()) / 2;
}

// Moves the origin from the lower left to the upper left: in a window 720 high, a rectangle at y =
// 100 with height 50 gets its top at 720 - 100 - 50 = 570.
SDL_FRect UiPainter::WindowRect(const eng::RectTransform& rt, int windowHeight) {
    Rect s = rt.ScreenRect();
    return SDL_FRect{s.x, static_cast<float>(windowHeight) - s.y - s.height, s.width, s.height};
}

// Compares the frame's bounding box with the clip, or with the whole view when nothing clips.
// Frames seen through a camera, or with an unknown view size, are kept.
bool UiPainter::OutOfSight(const Frame& f, const Context& ctx, float spill) {
    if (ctx.cam || ctx.view.w <= 0) return false;
    const SDL_Rect& see = ctx.clipped ? ctx.clip : ctx.view;
    float x0 = std::min({f.ll.x, f.lr.x, f.ul.x, f.ur.x}), x1 = std::max({f.ll.x, f.lr.x, f.ul.x, f.ur.x});
    float y0 = std::min({f.ll.y, f.lr.y, f.ul.y, f.ur.y}), y1 = std::max({f.ll.y, f.lr.y, f.ul.y, f.ur.y});
    // The margin is a share of the frame's own size plus two pixels. Text passes 1, as it may run
    // out of its rectangle: a frame 100 wide then counts as visible up to 102 pixels beyond the
    // edge.
    const float mx = (x1 - x0) * spill + 2, my = (y1 - y0) * spill + 2;
    return x1 + mx < see.x || x0 - mx > see.x + see.w || y1 + my < see.y || y0 - my > see.y + see.h;
}

// Fails for an empty rectangle or when the camera cannot place one of the corners; f may be half
// filled then and must not be used. Later divisions by the frame's width and height rely on the
// first check.
bool UiPainter::MakeFrame(const eng::RectTransform& rt, const Context& ctx, Rect r, Frame& f) const {
    if (r.width <= 0 || r.height <= 0) return false;
    f.r = r;
    const eng::Transform& t = rt.transform();
    const eng::Vec3 w[4] = {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x + r.width, r.y, 0}),
                            t.TransformPoint({r.x, r.y + r.height, 0}),
                            t.TransformPoint({r.x + r.width, r.y + r.height, 0})};
    Vec2* out[4] = {&f.ll, &f.lr, &f.ul, &f.ur};
    for (int i = 0; i < 4; ++i) {
        if (ctx.cam) {
            if (!ctx.cam->ToWindow(w[i], *out[i])) return false;
        } else {
            *out[i] = {w[i].x, static_cast<float>(ctx.windowHeight) - w[i].y};
        }
    }
    return true;
}

// The mapped points sit in the shared scratch_ buffer, so they last only until the next call.
void UiPainter::MappedPolygon(const Frame& f, const std::vector<Vec2>& local, SDL_Color c) {
    scratch_.resize(local.size());
    for (size_t i = 0; i < local.size(); ++i) scratch_[i] = f.Map(local[i]);
    // Round screen widgets are few and looked at closely: their edges are smoothed (straight rectangles sit
    // on whole pixels anyway). Bars over actors are not.
    if (smooth_ && local.size() > 4)
        p_.PolygonSmooth(scratch_.data(), static_cast<int>(scratch_.size()), c);
    else
        p_.Polygon(scratch_.data(), static_cast<int>(scratch_.size()), c);
}

void UiPainter::DrawScreen(const eng::UiSystem& ui, int windowHeight) {
    for (eng::Canvas* c : ui.Canvases()) {
        if (c->worldSpace) continue;
        Context ctx;
        ctx.windowHeight = windowHeight;
        ctx.textScale = c->scaleFactor();
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(p_.renderer(), &w, &h) == 0) ctx.view = {0, 0, w, h};
        // Smoothing is a member, not part of the context, so it has to be switched off again
        // before world canvases and labels are drawn.
        smooth_ = true;
        DrawNode(c->gameObject(), ctx);
        smooth_ = false;
    }
    p_.SetClip(nullptr);
}

void UiPainter::DrawWorld(eng::Canvas& c, const Projector& cam) {
    Context ctx;
    ctx.cam = &cam;
    ctx.windowHeight = cam.height();
    // A text scale of zero makes DrawText work out the scale from the projected height.
    ctx.textScale = 0;
    DrawNode(c.gameObject(), ctx);
}

void UiPainter::DrawLabel(const eng::WorldLabel& l, const Projector& cam) {
    if (l.text.empty()) return;
    Context ctx;
    ctx.cam = &cam;
    ctx.windowHeight = cam.height();
    ctx.textScale = 0;
    // The rectangle a world-space text widget of the same size would have, centred on the object.
    const float w = std::max(l.wrapWidth, l.fontSize), h = l.fontSize * 2;
    Frame f;
    f.r = {-w / 2, -h / 2, w, h};
    const eng::Transform& t = l.transform();
    const eng::Vec3 corners[4] = {
        t.TransformPoint({f.r.x, f.r.y, 0}), t.TransformPoint({f.r.x + w, f.r.y, 0}),
        t.TransformPoint({f.r.x, f.r.y + h, 0}), t.TransformPoint({f.r.x + w, f.r.y + h, 0})};
    Vec2* out[4] = {&f.ll, &f.lr, &f.ul, &f.ur};
    for (int i = 0; i < 4; ++i)
        if (!cam.ToWindow(corners[i], *out[i])) return;
    DrawText({l.text, l.fontSize, eng::TextAnchor::MiddleCenter, l.bold, false, 0, l.color}, f, ctx, 1);
    ++drawn_;
}

// The context is passed by value: what a node changes reaches its children but not its siblings.
// The order sets what lies on top: own graphics, figure, children, then the fallback joystick.
void UiPainter::DrawNode(eng::GameObject& go, Context ctx) {
    if (go.destroyed() || !go.activeSelf()) return;
    // Kept to tell at the end whether this node changed the clip.
    const Context outer = ctx;
    // One look at the components: what they are is remembered by type (KindsOf), not cast for each time.
    eng::RectTransform* rt = nullptr;
    eng::Selectable* sel = nullptr;
    eng::FloatingJoystick* joy = nullptr;
    const eng::FigureView* figure = nullptr;
    bool mask = false, graphics = false;
    for (auto& comp : go.components()) {
        unsigned k = KindsOf(*comp);
        if (!k) continue;
        // Group opacities multiply down the tree: a group at 0.5 inside another at 0.5 draws at
        // 0.25.
        if (k & kKindCanvasGroup) ctx.alpha *= static_cast<const eng::CanvasGroup*>(comp.get())->alpha;
        if ((k & kKindRectTransform) && !rt) rt = static_cast<eng::RectTransform*>(comp.get());
        if ((k & kKindSelectable) && !sel) sel = static_cast<eng::Selectable*>(comp.get());
        if ((k & kKindJoystick) && !joy) joy = static_cast<eng::FloatingJoystick*>(comp.get());
        if (k & kKindRectMask) mask = true;
        if (k & (kKindImage | kKindText)) graphics = true;
        if ((k & kKindFigureView) && comp->enabled())
            figure = static_cast<const eng::FigureView*>(comp.get());
    }
    // Below about half a step of an 8-bit channel nothing would show, so the whole subtree is
    // skipped.
    if (ctx.alpha <= 0.002f) return;
    if (rt) {
        Frame f;
        if (graphics && MakeFrame(*rt, ctx, rt->rect(), f)) {
            for (auto& comp : go.components()) {
                if (!comp->enabled()) continue;
                unsigned k = KindsOf(*comp);
                // Skips this component but not the children, which may lie outside their parent's
                // rectangle.
                if ((k & (kKindImage | kKindText)) && OutOfSight(f, ctx, (k & kKindText) ? 1.0f : 0.0f))
                    continue;
                if (k & kKindImage) {
                    auto* img = static_cast<const eng::Image*>(comp.get());
                    float a = img->color.a * ctx.alpha;
                    if (a <= 0.002f) continue;
                    SDL_Color col = ToSdl(img->color, ctx.alpha);
                    // Bars over two hundred zombies: nearly opaque counts as opaque, so they batch together.
                    if (ctx.cam && col.a >= 128) col.a = 255;
                    // Dims the images on the selectable's own object; its texts and children keep
                    // their colours.
                    if (sel) {
                        if (!sel->IsInteractable())
                            col = Fade(Shade(col, 0.7f), 0.6f);
                        else if ((KindsOf(*sel) & kKindButton) && static_cast<eng::Button*>(sel)->pressed())
                            col = Shade(col, 0.78f);
                    }
                    DrawImage(*img, f, col);
                    ++drawn_;
                } else if (k & kKindText) {
                    const auto& t = *static_cast<const eng::Text*>(comp.get());
                    DrawText({t.text, t.fontSize, t.alignment, t.bold, t.autoSize, t.minFontSize, t.color}, f,
                             ctx, ctx.alpha);
                    ++drawn_;
                }
            }
        }
        if (figure && drawFigure && !ctx.cam) {
            drawFigure(*figure, WindowRect(*rt, ctx.windowHeight), ctx.clipped ? &ctx.clip : nullptr);
            ++drawn_;
        }
        // Set after the node's own graphics, so the mask cuts the children and not the node
        // itself. Nested masks intersect.
        if (mask && !ctx.cam) {
            SDL_FRect wr = WindowRect(*rt, ctx.windowHeight);
            SDL_Rect m{static_cast<int>(std::floor(wr.x)), static_cast<int>(std::floor(wr.y)),
                       static_cast<int>(std::ceil(wr.w)), static_cast<int>(std::ceil(wr.h))};
            if (ctx.clipped) {
                SDL_Rect both;
                // With nothing left to see the children are skipped. The painter's clip has not
                // been touched yet, so there is nothing to put back.
                if (!SDL_IntersectRect(&m, &ctx.clip, &both)) return;
                m = both;
            }
            ctx.clip = m;
            ctx.clipped = true;
            p_.SetClip(&ctx.clip);
        }
    }
    for (eng::Transform* ch : go.transform().children()) DrawNode(ch->gameObject(), ctx);
    if (joy && joy->dragging() && !ctx.cam) {
        // A stick whose template brings no pictures still shows under the finger.
        eng::RectTransform* bg = joy->background.Get();
        if (bg && !bg->gameObject().GetComponent<eng::Image>()) {
            SDL_FRect r = WindowRect(*bg, ctx.windowHeight);
            Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
            p_.Circle(c, r.w / 2, Rgba(255, 255, 255, static_cast<Uint8>(40 * ctx.alpha)));
            p_.Ring(c, r.w / 2, std::max(2.f, r.w * 0.04f),
                    Rgba(255, 255, 255, static_cast<Uint8>(150 * ctx.alpha)));
            // Vertical is negated because window y points down. For a background 200 wide, a stick
            // fully to the right moves the knob 60 pixels; with its radius of 36 it reaches 96 and
            // stays inside the ring at 100.
            Vec2 knob = c + Vec2{joy->Horizontal(), -joy->Vertical()} * (r.w / 2 * 0.6f);
            p_.Circle(knob, r.w * 0.18f, Rgba(255, 255, 255, static_cast<Uint8>(190 * ctx.alpha)));
        }
    }
    // Puts back the clip the caller had, or none, so that siblings drawn next are not cut by this
    // node's mask.
    if (ctx.clipped && !outer.clipped)
        p_.SetClip(nullptr);
    else if (ctx.clipped && !SDL_RectEquals(&ctx.clip, &outer.clip))
        p_.SetClip(&outer.clip);
}

// Chooses by the resolved name: a "ui/" prefix goes to DrawShape without it, an empty name fills
// the plain polygon, and anything else is looked up as a picture.
void UiPainter::DrawImage(const eng::Image& img, const Frame& frame, SDL_Color c) {
    const std::string& key = img.sprite.empty() ? img.sprite : pics_.Alias(img.sprite);
    if (key.rfind("ui/", 0) == 0) return DrawShape(key.substr(3), img, frame, c);
    if (key.empty()) {
        auto poly = img.FillPolygon(frame.r);
        if (!poly.empty()) MappedPolygon(frame, poly, c);
        return;
    }
    float px = std::max(frame.PixelWidth(), frame.PixelHeight());
    // Asks for the longer side in window pixels, rounded up, so the picture is requested for the
    // size it is shown at.
    PictureCache::Picture pic = pics_.Get(key, static_cast<int>(std::ceil(px)));
    Frame f = frame;
    if (!pic.texture) {
        // A missing picture still shows where it should be, as a soft tile of its colour.
        int seg = std::max(2, Painter::Segments(px) / 4);
        MappedPolygon(f, RoundRectPoints(f.r, std::min(f.r.width, f.r.height) * 0.2f, seg), Fade(c, 0.6f));
        return;
    }
    // Shrinks the rectangle around its centre to the picture's proportions. For a square picture
    // in 200 by 100 the width becomes 100 and x moves by 50; a picture of aspect 4 would get a
    // height of 50 and move up by 25.
    if (img.preserveAspect && pic.aspect > 0) {
        Rect r = f.r;
        if (r.width / r.height > pic.aspect) {
            float w = r.height * pic.aspect;
            r.x += (r.width - w) / 2;
            r.width = w;
        } else {
            float h = r.width / pic.aspect;
            r.y += (r.height - h) / 2;
            r.height = h;
        }
        // Corners and rectangle have to change together, since Map relates one to the other. The
        // new corners are taken through the old frame, so f is replaced last.
        Frame g = f;
        g.ll = f.Map(r.min());
        g.lr = f.Map({r.x + r.width, r.y});
        g.ul = f.Map({r.x, r.y + r.height});
        g.ur = f.Map(r.max());
        g.r = r;
        f = g;
    }
    if (img.type == eng::Image::Type::Filled) {
        // The picture's own transparency shapes the sweep, so the rectangle's polygon serves every fill.
        std::vector<Vec2> poly = img.FillPolygon(f.r);
        if (poly.size() < 3) return;
        std::vector<Vec2> pts(poly.size()), uv(poly.size());
        for (size_t i = 0; i < poly.size(); ++i) {
            pts[i] = f.Map(poly[i]);
            // Texture v runs downwards while local y runs up, hence the 1 minus.
            uv[i] = {(poly[i].x - f.r.x) / f.r.width, 1 - (poly[i].y - f.r.y) / f.r.height};
        }
        p_.ImageFan(pic.texture, pts.data(), uv.data(), static_cast<int>(pts.size()), c);
        return;
    }
    const Vec2 corners[4] = {f.ul, f.ur, f.lr, f.ll};
    static const Vec2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    p_.Image(pic.texture, corners, kUv, c);
}

void UiPainter::DrawShape(const std::string& shape, const eng::Image& img, const Frame& f, SDL_Color c) {
    const Rect& full = f.r;
    float px = std::max(f.PixelWidth(), f.PixelHeight());
    // Local units per window pixel, used to give thin details a least width on screen: 100 units
    // shown on 50 pixels make 2, so 3 * unitsPerPx is 6 units or 3 pixels.
    float unitsPerPx = full.width / std::max(1.f, f.PixelWidth());
    int seg = std::clamp(static_cast<int>(std::sqrt(px)), 3, 12);
    // Horizontal and vertical fills shorten the rectangle and keep the shape; the other methods
    // cut a sweep out of the full one.
    bool radial = img.type == eng::Image::Type::Filled &&
                  img.fillMethod != eng::Image::FillMethod::Horizontal &&
                  img.fillMethod != eng::Image::FillMethod::Vertical;
    Rect r = radial ? full : img.FilledRect(full);
    if (r.width <= 0 || r.height <= 0 || (img.type == eng::Image::Type::Filled && img.ClampedFill() <= 0))
        return;
    // Taken from the full rectangle, so corners and borders keep their measure while a bar drains.
    float m = std::min(full.width, full.height);
    if (shape == "circle" || shape == "ring" || shape == "glow") {
        int n = std::clamp(Painter::Segments(px / 2), 12, 96);
        if (radial) {
            auto fan = EllipseFill(img, full, n);
            if (fan.size() >= 3) MappedPolygon(f, fan, c);
            return;
        }
        if (shape == "glow") {
            Vec2 centre = f.Map(full.center());
            p_.Glow(centre, f.PixelWidth() / 2, f.PixelHeight() / 2, c);
            return;
        }
        if (shape == "ring") {
            auto outer = EllipsePoints(r, n);
            float w = m * 0.12f;
            auto inner = EllipsePoints(Inset(r, w), n);
            // One quad per outline step joins the outer and inner ellipse; the modulo closes the
            // ring at the last one.
            for (int i = 0; i < n; ++i) {
                int j = (i + 1) % n;
                p_.Quad(f.Map(outer[i]), f.Map(outer[j]), f.Map(inner[j]), f.Map(inner[i]), c);
            }
            return;
        }
        MappedPolygon(f, EllipsePoints(r, n), c);
        return;
    }
    if (radial) {
        auto fan = img.FillPolygon(full);
        if (fan.size() >= 3) MappedPolygon(f, fan, c);
        return;
    }
    // Corners take 22% of the shorter side up to 44 units: a side of 100 gives 22, and from 200 on
    // it stays at 44.
    float radius = shape == "pill" ? m / 2 : std::min(m * 0.22f, 44.f);
    if (shape == "rect") radius = 0;
    if (shape == "button") {
        // A raised key: a darker lip under the face, a light line along its top.
        float lip = std::max(m * 0.08f, 3 * unitsPerPx);
        MappedPolygon(f, RoundRectPoints(r, radius, seg), Shade(c, 0.62f));
        // With y up, raising the face by the lip leaves the dark shape visible along the bottom
        // edge.
        Rect face{r.x, r.y + lip, r.width, r.height - lip};
        MappedPolygon(f, RoundRectPoints(face, radius, seg), c);
        // The line is shortened by 0.6 radius at each end to stay clear of the rounded corners. On
        // a narrow button no width may be left, and then it is not drawn.
        Rect shine{face.x + radius * 0.6f, face.y + face.height - std::max(m * 0.1f, 2 * unitsPerPx),
                   face.width - radius * 1.2f, std::max(m * 0.05f, unitsPerPx)};
        if (shine.width > 0)
            MappedPolygon(f, RoundRectPoints(shine, shine.height / 2, 2),
                          Fade(Rgba(255, 255, 255), 0.22f * c.a / 255.f));
        return;
    }
    if (shape == "panel") {
        float border = std::max(m * 0.012f, 3 * unitsPerPx);
        MappedPolygon(f, RoundRectPoints(r, radius, seg), Shade(c, 0.55f));
        // Taking the border off the radius keeps both curves around the same centre, so the border
        // is equally thick in the corners.
        MappedPolygon(f, RoundRectPoints(Inset(r, border), std::max(0.f, radius - border), seg), c);
        return;
    }
    if (shape == "frame") {
        float w = std::max(m * 0.06f, 2 * unitsPerPx);
        auto outer = RoundRectPoints(r, radius, seg);
        // Points are joined by index, so both outlines need equal counts. The shared seg gives
        // that as long as both radii stay above the cut-off in RoundRectPoints.
        auto inner = RoundRectPoints(Inset(r, w), std::max(0.f, radius - w), seg);
        size_t n = std::min(outer.size(), inner.size());
        for (size_t i = 0; i < n; ++i) {
            size_t j = (i + 1) % n;
            p_.Quad(f.Map(outer[i]), f.Map(outer[j]), f.Map(inner[j]), f.Map(inner[i]), c);
        }
        return;
    }
    if (shape == "gradient") {
        SDL_Color bottom = Shade(c, 0.55f);
        p_.QuadColors(f.Map({r.x, r.y + r.height}), f.Map(r.max()), f.Map({r.x + r.width, r.y}),
                      f.Map(r.min()), c, c, bottom, bottom);
        return;
    }
    // Plain rectangles and pills end here, and so does any name not matched above, as a rounded
    // rectangle.
    MappedPolygon(f, RoundRectPoints(r, radius, seg), c);
}

// Picks a pixel size, fetches a texture of that size, then places it in local units, so it turns
// and tilts with the frame.
void UiPainter::DrawText(const TextSpec& t, const Frame& f, const Context& ctx, float alpha) {
    if (t.text.empty()) return;
    float a = t.color.a * alpha;
    if (a <= 0.002f) return;
    const Rect& r = f.r;
    float scale = ctx.textScale;
    if (scale <= 0) {
        // In the world the pixel size follows the distance, in steps so a moving label keeps its texture.
        float exact = f.PixelHeight() / r.height;
        // Rounds to quarter powers of two: 1.5 pixels per unit becomes 2^0.5, about 1.41. The quad
        // is divided by the same scale below, so the label still grows smoothly while its texture
        // is stretched by some 9% at most. The floor keeps the logarithm away from zero.
        scale = std::exp2(std::round(std::log2(std::max(exact, 1e-3f)) * 4) / 4);
    }
    int px = static_cast<int>(std::lround(t.fontSize * scale));
    int wrap = static_cast<int>(std::lround(r.width * scale));
    if (px < 4) return;
    if (t.autoSize) {
        int lo = std::max(4, static_cast<int>(std::lround(t.minFontSize * scale)));
        int hi = px;
        int height = static_cast<int>(std::lround(r.height * scale));
        auto fits = [&](int size) {
            SDL_Point m = text_.Measure(t.text, size, t.bold, wrap);
            // One pixel of slack absorbs the rounding of the wrap width and the height.
            return m.x <= wrap + 1 && m.y <= height + 1;
        };
        if (!fits(hi)) {
            while (lo < hi) {
                // Binary search for the largest size that fits. Rounding up matters: with hi = lo
                // + 1, rounding down would test lo again without end. From 10 to 30 with 17 the
                // largest fit, it tries 20, 15, 17 and 18 and ends at 17. If nothing fits, the
                // minimum is used.
                int mid = (lo + hi + 1) / 2;
                if (fits(mid))
                    lo = mid;
                else
                    hi = mid - 1;
            }
            px = lo;
        }
    }
    // The alignment counts row by row from the top, three columns each: 5 is column 2, row 1, so
    // middle right.
    int col = static_cast<int>(t.alignment) % 3;
    int row = static_cast<int>(t.alignment) / 3;
    auto align = col == 0   ? TextCache::Align::Left
                 : col == 1 ? TextCache::Align::Center
                            : TextCache::Align::Right;
    const TextImage* img = text_.Get(t.text, px, t.bold, wrap, align);
    if (!img) return;
    // Back to local units: 120 pixels at scale 2 take 60 units.
    float tw = static_cast<float>(img->width) / scale, th = static_cast<float>(img->height) / scale;
    // The texture is as wide as its longest line, so alignment inside it is not enough and the
    // block itself is placed by column too.
    float x0 = col == 0 ? r.x : col == 1 ? r.x + (r.width - tw) / 2 : r.x + r.width - tw;
    float y0 = row == 0 ? r.y + r.height - th : row == 1 ? r.y + (r.height - th) / 2 : r.y;
    Vec2 corners[4] = {f.Map({x0, y0 + th}), f.Map({x0 + tw, y0 + th}), f.Map({x0 + tw, y0}),
                       f.Map({x0, y0})};
    static const Vec2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (Luminance(t.color) > 0.55f) {
        // Light text gets a soft drop shadow so it reads over any background.
        float d = std::max(1.f, static_cast<float>(px) / 18.f);
        Vec2 shadow[4];
        // The offset is added after mapping, in window pixels, so the shadow falls down and to the
        // right even for rotated text. At 36 pixels d is 2 and the shift 1.2 by 2.
        for (int i = 0; i < 4; ++i) shadow[i] = corners[i] + Vec2{d * 0.6f, d};
        p_.Image(img->texture, shadow, kUv, Rgba(0, 0, 0, static_cast<Uint8>(110 * a)));
    }
    p_.Image(img->texture, corners, kUv, ToSdl(t.color, alpha));
}
