/*
 * Turns shape calls into indexed triangles that pile up in one vertex array and one index array,
 * and hands them on in batches. A shape calls Use first, which closes the running batch when the
 * texture or the blending changes, then appends its points with Add and indexes them from the
 * vertex count it found. EndBatch sends the batch to SDL and empties the arrays, or, with a
 * software target, queues an index range and keeps the arrays until FillQueued has the raster crew
 * fill them. Queue order is paint order, so queued work is filled before SDL draws on top of it.
 */
#include "render/Painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

using eng::Vec2;

namespace {

// The clamp comes before the narrowing cast, so a value outside 0 to 1 saturates instead of
// wrapping. 0.5 gives 127.5, which rounds to 128.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(eng::Clamp01(v) * 255.f));
}

// Unit circle points for a segment count, computed once.
const std::vector<Vec2>& UnitCircle(int n) {
    // One slot per segment count. 128 must be a valid index, hence 129 slots, and the first three
    // stay empty because the count is raised to at least 3.
    static std::array<std::vector<Vec2>, 129> cache;
    n = std::clamp(n, 3, 128);
    auto& pts = cache[n];
    if (pts.empty()) {
        pts.resize(n);
        for (int i = 0; i < n; ++i) {
            float a = 2 * eng::kPi * static_cast<float>(i) / static_cast<float>(n);
            pts[i] = {std::cos(a), std::sin(a)};
        }
    }
    // The reference stays good: the array is static and a filled slot is not resized again.
    return pts;
}

}  // namespace

SDL_Color ToSdl(const eng::Color& c, float alpha) {
    return SDL_Color{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a * alpha)};
}

// The factor is clamped, so this can lower alpha but not raise it: 200 at 0.5 gives 100, and at 3
// it stays 200.
SDL_Color Fade(SDL_Color c, float alpha) {
    c.a = static_cast<Uint8>(std::lround(eng::Clamp01(alpha) * c.a));
    return c;
}

// A factor above 1 brightens, with each channel capped on its own: 200 at 1.5 would be 300 and
// becomes 255, so strong factors can shift the hue.
SDL_Color Shade(SDL_Color c, float f) {
    auto s = [f](Uint8 v) { return static_cast<Uint8>(std::clamp(std::lround(v * f), 0L, 255L)); };
    return SDL_Color{s(c.r), s(c.g), s(c.b), c.a};
}

// The bytes are promoted to int before the subtraction, so blending downwards works too: from 200
// to 100 at 0.25 gives 175. Alpha is blended like the colours.
SDL_Color Mix(SDL_Color a, SDL_Color b, float t) {
    auto m = [t](Uint8 x, Uint8 y) { return static_cast<Uint8>(std::lround(x + (y - x) * eng::Clamp01(t))); };
    return SDL_Color{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

SDL_Texture* MakeTexture(SDL_Renderer* r, SDL_Surface* s) {
    SDL_Texture* t = s ? SDL_CreateTextureFromSurface(r, s) : nullptr;
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_RendererInfo info{};
    // Kept in ARGB8888 whatever the layout of `s`. EndBatch finds this copy through the user data
    // and passes it to the rasters as their texel source.
    if (SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
        SDL_SetTextureUserData(t, SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
    return t;
}

void DestroyTexture(SDL_Texture* t) {
    if (!t) return;
    // The user data has to be read while the texture still exists. A texture without a copy gives
    // null here, which SDL_FreeSurface ignores.
    SDL_FreeSurface(static_cast<SDL_Surface*>(SDL_GetTextureUserData(t)));
    SDL_DestroyTexture(t);
}

Painter::Painter(SDL_Renderer* r) : r_(r) {
    v_.reserve(1 << 14);
    idx_.reserve(1 << 15);
    // Blending is the resting state of the renderer: EndBatch turns it off for an opaque batch and
    // puts it back right after.
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    const int n = 64;
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888)) {
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Distance from the middle, taken at the pixel's centre and scaled so that 1 is
                // the circle touching the sides. The corners lie beyond 1 and become fully
                // transparent.
                float d = std::hypot(static_cast<float>(x) + 0.5f - n / 2.f,
                                     static_cast<float>(y) + 0.5f - n / 2.f) /
                          (n / 2.f);
                // Halfway out this gives 0.5 * 0.5 * 1.5 = 0.375, stored as alpha 96.
                float a = d < 1 ? (1 - d) * (1 - d) * (1 + d) : 0;  // soft middle, no visible edge
                // The pitch is in bytes and the pixels are 32 bits wide, hence the division by 4.
                // The colour is white throughout, so the vertex tint alone decides the colour of a
                // glow.
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                    (static_cast<Uint32>(std::lround(a * 255)) << 24) | 0xffffffu;
            }
        glow_ = SDL_CreateTextureFromSurface(r_, s);
        SDL_FreeSurface(s);
        if (glow_) {
            SDL_SetTextureBlendMode(glow_, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(glow_, SDL_ScaleModeNearest);  // a soft spot needs no filtering
        }
    }
}

Painter::~Painter() {
    if (glow_) SDL_DestroyTexture(glow_);
}

// Grows with the square root of the radius: 25 pixels give 20 segments. Radii up to 4 get the
// minimum of 8, and from 576 on it stays at 96.
int Painter::Segments(float r) {
    return std::clamp(static_cast<int>(std::sqrt(std::max(r, 1.f)) * 4.f), 8, 96);
}

void Painter::Use(SDL_Texture* t, bool opaque) {
    // A textured batch does not count as opaque, since its texels can carry alpha of their own.
    opaque = opaque && !t;
    if (t != tex_ || opaque != opaque_) {
        // Must run before the members change, because EndBatch reads them to describe the old
        // batch. It may also empty the vertex array, so shapes take their base index only after
        // calling Use.
        EndBatch();
        tex_ = t;
        opaque_ = opaque;
    }
}

int Painter::Add(Vec2 p, SDL_Color c, Vec2 uv) {
    v_.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{uv.x, uv.y}});
    return static_cast<int>(v_.size()) - 1;
}

// `first` is where the batch starts in the index array. The range must not be empty, which
// EndBatch ensures by returning early.
void Painter::RecordBatch(size_t first) {
    if (!record_) return;
    PaintBatch b{tex_, opaque_, {}, {}};
    if (first == 0 && !target_) {
        b.vertices = v_;
        b.indices = idx_;
    } else {
        // Own filling keeps the frame's vertices together: copy just this batch's, renumbered.
        auto [lo, hi] = std::minmax_element(idx_.begin() + static_cast<std::ptrdiff_t>(first), idx_.end());
        // The highest index is included, hence the + 1. A batch using vertices 40 to 43 copies
        // those four, and its indices become 0 to 3.
        b.vertices.assign(v_.begin() + *lo, v_.begin() + *hi + 1);
        for (size_t i = first; i < idx_.size(); ++i) b.indices.push_back(idx_[i] - *lo);
    }
    record_->push_back(std::move(b));
}

void Painter::EndBatch() {
    // Nothing was added since the last batch closed, so repeated calls cost nothing and are not
    // counted.
    if (idx_.size() == batchStart_) return;
    ++calls_;
    RecordBatch(batchStart_);
    if (target_) {
        // The glow texture is the painter's own and has no pixel copy, so it is kept apart from
        // textures that may carry one.
        const auto* pixels =
            tex_ && tex_ != glow_ ? static_cast<const SDL_Surface*>(SDL_GetTextureUserData(tex_)) : nullptr;
        if (!tex_ || tex_ == glow_ || bands_[0].TakesTexturesOf(pixels)) {
            queued_.push_back({!tex_     ? Queued::Kind::Shapes
                               : !pixels ? Queued::Kind::Glows
                                         : Queued::Kind::Texels,
                               pixels,
                               batchStart_,
                               idx_.size() - batchStart_,
                               {},
                               false});
            // Only the index range moves on. The vertices stay, because the queued entry refers to
            // them by position until it is filled.
            batchStart_ = idx_.size();
            return;
        }
        FillQueued();  // a texture only SDL can draw: what is queued goes first, underneath it
    }
    if (opaque_) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    // Indices count from the start of the vertex array, so the whole array is passed even when the
    // batch begins further along in the index array.
    SDL_RenderGeometry(r_, tex_, v_.data(), static_cast<int>(v_.size()), idx_.data() + batchStart_,
                       static_cast<int>(idx_.size() - batchStart_));
    if (opaque_) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    v_.clear();
    idx_.clear();
    batchStart_ = 0;
}

void Painter::FillQueued() {
    if (!queued_.empty()) {
        SDL_RenderFlush(r_);  // what SDL still holds lies under this
        // Every band walks the whole queue in order and its raster fills just its share of the
        // rows. The bands read the same arrays, so these must not change until Run has returned.
        const std::function<void(int)> job = [this](int band) {
            SoftRaster& r = bands_[static_cast<size_t>(band)];
            // Each band starts from the clip that held when the queue was begun; the Clip entries
            // then change it at the points where SetClip was called.
            r.SetClip(fillClipOn_ ? &fillClip_ : nullptr);
            for (const Queued& q : queued_) {
                const int n = static_cast<int>(q.count);
                const int* idx = idx_.data() + q.first;
                switch (q.kind) {
                    case Queued::Kind::Clip:
                        r.SetClip(q.clipOn ? &q.clip : nullptr);
                        break;
                    case Queued::Kind::Shapes:
                        r.Triangles(v_.data(), idx, n);
                        break;
                    case Queued::Kind::Glows:
                        r.Glows(v_.data(), idx, n);
                        break;
                    case Queued::Kind::Texels:
                        r.Textured(v_.data(), idx, n, q.pixels);
                        break;
                    case Queued::Kind::Spots:
                        r.Ellipses(spots_.data() + q.first, n);
                        break;
                }
            }
        };
        crew_->Run(job);
        queued_.clear();
        spots_.clear();
    }
    // The clip in force now is the starting clip of the next queue.
    fillClip_ = clip_;
    fillClipOn_ = clipOn_;
    // EndBatch can call this with a batch still waiting for SDL. Its indices point into these
    // arrays, so they are emptied only when no such batch is left.
    if (idx_.size() == batchStart_) {
        v_.clear();
        idx_.clear();
        batchStart_ = 0;
    }
}

void Painter::Flush() {
    EndBatch();
    if (target_) FillQueued();
}

// The pending batch is closed first so that it keeps the old clip. SDL gets the new clip at once,
// while the software path queues it as an entry, because its shapes are filled later.
void Painter::SetClip(const SDL_Rect* r) {
    EndBatch();
    SDL_RenderSetClipRect(r_, r);
    clipOn_ = r != nullptr;
    if (r) clip_ = *r;
    if (target_) queued_.push_back({Queued::Kind::Clip, nullptr, 0, 0, clip_, clipOn_});
    if (record_) {
        PaintBatch b;
        b.setsClip = true;
        b.clipOn = r != nullptr;
        if (r) b.clip = *r;
        record_->push_back(std::move(b));
    }
}

void Painter::SetRasterBands(int bands) {
    Flush();
    // The rasters deal rows out in a power of two of shares.
    rasterBands_ = 0;
    // Doubles while the result still fits: a request for 6 goes 1, 2, 4 and stops there. Zero is
    // kept as it is and makes SetSoftwareTarget use the default count.
    if (bands > 0)
        for (rasterBands_ = 1; rasterBands_ * 2 <= bands;) rasterBands_ *= 2;
    crew_.reset();
    // The pointer is copied first because SetSoftwareTarget clears the member. Without a target
    // the new crew is made when one is next set.
    if (SDL_Surface* s = target_) SetSoftwareTarget(s);
}

bool Painter::RecordPlain(PaintBatch::Plain kind, SDL_FRect box, SDL_Color c, SDL_FRect source,
                          SDL_Texture* t) {
    if (!plain_) return false;
    // Closes the geometry before it, so the recording keeps the order in which things were
    // painted.
    EndBatch();
    PaintBatch b;
    b.plain = kind;
    b.box = box;
    b.color = c;
    b.source = source;
    b.texture = t;
    record_->push_back(std::move(b));
    return true;
}

void Painter::SetSoftwareTarget(SDL_Surface* s) {
    // Queued shapes belong to the old surface and have to be filled before the bands are attached
    // to another.
    Flush();
    target_ = nullptr;
    if (!s) return;
    // Attached afresh each time: a window's surface can be remade at the same address with a new size.
    if (!crew_)
        crew_ = std::make_unique<RasterCrew>(rasterBands_ > 0 ? rasterBands_ : RasterCrew::DefaultBands());
    const int n = crew_->bands();
    bands_.resize(static_cast<size_t>(n));
    for (int b = 0; b < n; ++b) {
        // One refusal is enough to give up: the target is still null at this point, so all shapes
        // keep going through SDL.
        if (!bands_[static_cast<size_t>(b)].Attach(s)) return;  // a layout SDL alone can fill
        bands_[static_cast<size_t>(b)].SetShare(b, n);
    }
    target_ = s;
    SDL_Rect clip;
    // Takes over the clip SDL already has, so that the first fill on this surface starts from the
    // same state.
    SDL_RenderGetClipRect(r_, &clip);
    clipOn_ = fillClipOn_ = SDL_RenderIsClipEnabled(r_);
    clip_ = fillClip_ = clip;
}

// Plain shapes carry no vertices and draw nothing here. The renderer is left with the last clip
// and blend mode that were set, so a caller that goes on drawing has to restore them.
void Painter::Replay(SDL_Renderer* r, const std::vector<PaintBatch>& batches) {
    for (const PaintBatch& b : batches) {
        if (b.setsClip) {
            SDL_RenderSetClipRect(r, b.clipOn ? &b.clip : nullptr);
            continue;
        }
        SDL_SetRenderDrawBlendMode(r, b.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(r, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                           b.indices.data(), static_cast<int>(b.indices.size()));
    }
}

void Painter::Triangle(Vec2 a, Vec2 b, Vec2 c, SDL_Color col) {
    if (col.a == 0) return;
    Use(nullptr, col.a == 255);
    int i = Add(a, col);
    Add(b, col);
    Add(c, col);
    idx_.insert(idx_.end(), {i, i + 1, i + 2});
}

void Painter::Polygon(const Vec2* pts, int n, SDL_Color c) {
    if (n < 3 || c.a == 0) return;
    Use(nullptr, c.a == 255);
    int base = static_cast<int>(v_.size());
    for (int i = 0; i < n; ++i) Add(pts[i], c);
    // A fan from the first point: five points give the triangles 0 1 2, 0 2 3 and 0 3 4. This
    // covers the outline only if it is convex as seen from that point.
    for (int i = 1; i + 1 < n; ++i) idx_.insert(idx_.end(), {base, base + i, base + i + 1});
}

void Painter::PolygonSmooth(const Vec2* pts, int n, SDL_Color c) {
    if (n < 3 || c.a == 0) return;
    Polygon(pts, n, c);
    // The fringe: each edge pushed out by a pixel, fading to nothing. Works for either winding.
    float area = 0;
    for (int i = 0; i < n; ++i) area += pts[i].x * pts[(i + 1) % n].y - pts[(i + 1) % n].x * pts[i].y;
    const float side = area > 0 ? -1.f : 1.f;
    // The fringe needs blending even when the polygon itself went out as an opaque batch.
    Use(nullptr, false);
    SDL_Color clear = Fade(c, 0);
    int base = static_cast<int>(v_.size());
    for (int i = 0; i < n; ++i) {
        const Vec2& prev = pts[(i + n - 1) % n];
        const Vec2& cur = pts[i];
        const Vec2& next = pts[(i + 1) % n];
        Vec2 e0 = (cur - prev).Normalized(), e1 = (next - cur).Normalized();
        Vec2 nrm = Vec2{e0.y + e1.y, -(e0.x + e1.x)}.Normalized() * side;
        Add(cur, c);
        Add(cur + nrm * 1.1f, clear);
    }
    for (int i = 0; i < n; ++i) {
        int a = base + 2 * i, b = base + 2 * ((i + 1) % n);
        idx_.insert(idx_.end(), {a, a + 1, b, b, a + 1, b + 1});
    }
}

// Nothing joins the last point back to the second, so a closed disc has to repeat its first
// boundary point at the end.
void Painter::Fan(const Vec2* pts, int n, SDL_Color c) {
    Polygon(pts, n, c);
}

void Painter::Quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, SDL_Color col) {
    QuadColors(a, b, c, d, col, col, col, col);
}

void Painter::QuadColors(Vec2 a, Vec2 b, Vec2 c, Vec2 d, SDL_Color ca, SDL_Color cb, SDL_Color cc,
                         SDL_Color cd) {
    // The OR is zero only if all four corners are transparent, and the AND below is 255 only if
    // all four are opaque. One translucent corner is enough to need blending.
    if ((ca.a | cb.a | cc.a | cd.a) == 0) return;
    Use(nullptr, (ca.a & cb.a & cc.a & cd.a) == 255);
    int i = Add(a, ca);
    Add(b, cb);
    Add(c, cc);
    Add(d, cd);
    idx_.insert(idx_.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void Painter::Rect(float x, float y, float w, float h, SDL_Color c) {
    if (w <= 0 || h <= 0) return;
    if (c.a != 0 && RecordPlain(PaintBatch::Plain::Rect, {x, y, w, h}, c)) return;
    Quad({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, c);
}

namespace {

// The edge of a rounded rectangle, corner by corner from the upper right (y down), `seg` steps a corner,
// with each point's outward direction.
void RoundedEdge(float x, float y, float w, float h, float r, int seg, std::vector<Vec2>& at,
                 std::vector<Vec2>& out) {
    const Vec2 corners[4] = {{x + w - r, y + r}, {x + r, y + r}, {x + r, y + h - r}, {x + w - r, y + h - r}};
    at.clear();
    out.clear();
    for (int k = 0; k < 4; ++k) {
        float a0 = -eng::kPi / 2 * static_cast<float>(k);
        // Both ends are included, so each corner yields seg + 1 points and 2 steps make 12 in all.
        // The straight sides arise from joining the last point of one corner to the first of the
        // next.
        for (int s = 0; s <= seg; ++s) {
            float a = a0 - eng::kPi / 2 * static_cast<float>(s) / static_cast<float>(seg);
            Vec2 d{std::cos(a), std::sin(a)};
            at.push_back(corners[k] + d * r);
            out.push_back(d);
        }
    }
}

}  // namespace

void Painter::RoundRect(float x, float y, float w, float h, float radius, SDL_Color c) {
    if (w <= 0 || h <= 0 || c.a == 0) return;
    // Capped at half the shorter side: a 100 by 20 box with radius 30 gets 10, which rounds its
    // ends into half circles.
    float r = std::min({radius, w / 2, h / 2});
    if (r < 0.75f) return Rect(x, y, w, h, c);
    // Static so that their memory is reused from call to call. All painters share them, so shapes
    // must be drawn from one thread at a time.
    static std::vector<Vec2> at, dir;
    RoundedEdge(x, y, w, h, r, std::max(2, Segments(r) / 4), at, dir);
    Polygon(at.data(), static_cast<int>(at.size()), c);
}

void Painter::RoundRectOutline(float x, float y, float w, float h, float radius, float width, SDL_Color c) {
    if (w <= 0 || h <= 0 || c.a == 0 || width <= 0) return;
    // The radius is at least the line width, so the inner points do not pass the corner's centre:
    // radius 2 with width 5 becomes 5.
    float r = std::max(std::min({radius, w / 2, h / 2}), width);
    static std::vector<Vec2> at, dir;
    RoundedEdge(x, y, w, h, r, std::max(2, Segments(r) / 4), at, dir);
    Use(nullptr, c.a == 255);
    int first = static_cast<int>(v_.size());
    for (size_t i = 0; i < at.size(); ++i) {
        Add(at[i], c);
        Add(at[i] - dir[i] * width, c);
    }
    int n = static_cast<int>(at.size());
    for (int i = 0; i < n; ++i) {
        // Outer points sit at even offsets and inner ones at odd. The modulo joins the last pair
        // to the first and closes the outline.
        int a = first + 2 * i, b = first + 2 * ((i + 1) % n);
        idx_.insert(idx_.end(), {a, a + 1, b, b, a + 1, b + 1});
    }
}

void Painter::Ellipse(Vec2 c, float rx, float ry, SDL_Color col, int segments) {
    if (rx <= 0 || ry <= 0 || col.a == 0) return;
    if (RecordPlain(PaintBatch::Plain::Ellipse, {c.x, c.y, rx, ry}, col)) return;
    if (target_ && !record_) {
        // Filled here from its equation: no outline to build now or to walk per row later.
        EndBatch();
        // Ellipses in a row share one queue entry, whose range counts in spots_ instead of the
        // index array. While recording, the geometry path below is taken, since a spot has no
        // vertices to record.
        if (!queued_.empty() && queued_.back().kind == Queued::Kind::Spots)
            ++queued_.back().count;
        else
            queued_.push_back({Queued::Kind::Spots, nullptr, spots_.size(), 1, {}, false});
        spots_.push_back({c.x, c.y, rx, ry, col});
        return;
    }
    Use(nullptr, col.a == 255);
    const auto& u = UnitCircle(segments > 0 ? segments : Segments(std::max(rx, ry)));
    int centre = Add(c, col);
    int n = static_cast<int>(u.size());
    for (const Vec2& p : u) Add({c.x + p.x * rx, c.y + p.y * ry}, col);
    for (int i = 0; i < n; ++i) idx_.insert(idx_.end(), {centre, centre + 1 + i, centre + 1 + (i + 1) % n});
}

void Painter::Glow(Vec2 c, float rx, float ry, SDL_Color inner) {
    if (rx <= 0 || ry <= 0 || inner.a == 0 || !glow_) return;
    if (RecordPlain(PaintBatch::Plain::Glow, {c.x, c.y, rx, ry}, inner)) return;
    const Vec2 corners[4] = {
        {c.x - rx, c.y - ry}, {c.x + rx, c.y - ry}, {c.x + rx, c.y + ry}, {c.x - rx, c.y + ry}};
    static const Vec2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The white spot is stretched over the box of both radii, so the tint sets its colour and its
    // alpha the opacity at the centre.
    Image(glow_, corners, kUv, inner);
}

void Painter::Ring(Vec2 c, float r, float width, SDL_Color col, float startDeg, float sweepDeg) {
    if (r <= 0 || width <= 0 || col.a == 0 || sweepDeg <= 0) return;
    Use(nullptr, col.a == 255);
    sweepDeg = std::min(sweepDeg, 360.f);
    // An arc gets its part of the full circle's segments: radius 25 has 20, so 90 degrees takes 5.
    // Very short arcs still get 3.
    int n = std::max(3, static_cast<int>(Segments(r) * sweepDeg / 360.f));
    // A width beyond the radius fills the ring to its centre.
    float inner = std::max(0.f, r - width);
    int first = static_cast<int>(v_.size());
    for (int i = 0; i <= n; ++i) {
        float a = (startDeg + sweepDeg * static_cast<float>(i) / static_cast<float>(n)) * eng::kDeg2Rad;
        // The sine is negated because y points down; this makes growing angles run
        // counter-clockwise on screen.
        Vec2 d{std::cos(a), -std::sin(a)};
        Add(c + d * r, col);
        Add(c + d * inner, col);
    }
    for (int i = 0; i < n; ++i) {
        int a = first + 2 * i, b = a + 2;
        idx_.insert(idx_.end(), {a, a + 1, b, b, a + 1, b + 1});
    }
}

void Painter::Line(Vec2 a, Vec2 b, float width, SDL_Color c) {
    Vec2 d = b - a;
    float l = d.Length();
    // Too short to have a direction, and the division by the length below needs it to be above
    // zero.
    if (l < 1e-4f) return;
    // The perpendicular is as long as the line, so dividing by that length leaves half the width:
    // from (0, 0) to (10, 0) at width 4 it is (0, 2).
    Vec2 n = Vec2{-d.y, d.x} * (width / 2 / l);
    Quad(a + n, b + n, b - n, a - n, c);
}

void Painter::Image(SDL_Texture* t, const Vec2 corners[4], const Vec2 uv[4], SDL_Color tint) {
    if (!t || tint.a == 0) return;
    // Upright, with the texture the same way up: what SDL_RenderCopy draws.
    if (plain_ && t != glow_ && corners[0].y == corners[1].y && corners[1].x == corners[2].x &&
        corners[2].y == corners[3].y && corners[3].x == corners[0].x && corners[0].x < corners[1].x &&
        corners[0].y < corners[3].y && uv[0].y == uv[1].y && uv[1].x == uv[2].x && uv[2].y == uv[3].y &&
        uv[3].x == uv[0].x && uv[0].x < uv[1].x && uv[0].y < uv[3].y &&
        RecordPlain(PaintBatch::Plain::Image,
                    {corners[0].x, corners[0].y, corners[1].x - corners[0].x, corners[3].y - corners[0].y},
                    tint, {uv[0].x, uv[0].y, uv[1].x - uv[0].x, uv[3].y - uv[0].y}, t))
        return;
    Use(t);
    int i = Add(corners[0], tint, uv[0]);
    Add(corners[1], tint, uv[1]);
    Add(corners[2], tint, uv[2]);
    Add(corners[3], tint, uv[3]);
    idx_.insert(idx_.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void Painter::ImageFan(SDL_Texture* t, const Vec2* pts, const Vec2* uv, int n, SDL_Color tint) {
    if (!t || n < 3 || tint.a == 0) return;
    Use(t);
    int base = static_cast<int>(v_.size());
    for (int i = 0; i < n; ++i) Add(pts[i], tint, uv[i]);
    // The same triangles as in Polygon, so the boundary stays open here too.
    for (int i = 1; i + 1 < n; ++i) idx_.insert(idx_.end(), {base, base + i, base + i + 1});
}
