/*
 * Fills triangles, textured triangles, ellipses and soft glows straight into the pixels of a
 * 32-bit SDL surface. Attach comes first, as it learns the byte order and resets the clip; the
 * clip and the share of rows then limit what later calls touch. Triangles merges one-coloured fans
 * into convex outlines and passes the rest to Triangle, which, like the textured path, sorts the
 * corners and fills spans through Scan. CeilCentre picks rows and columns throughout, so shapes
 * that share an edge meet cleanly. outline_ is scratch space of the object, so one object must not
 * draw from two threads at once.
 */
#include "render/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Picks two channels 16 bits apart, which leaves each of them eight spare bits for a product with
// a weight up to 256.
constexpr uint32_t kLanes = 0x00FF00FFu;

// src over dst with coverage a (0-255), two channels per multiply; src carries 255 in the alpha byte so
// the destination's alpha grows as SDL's blending makes it grow.
inline uint32_t Blend(uint32_t dst, uint32_t src, uint32_t a) {
    const uint32_t ia = 255 - a;
    // The two weights add up to 255, so a lane reaches at most 255 * 255 + 128 = 65153 and never
    // spills into its neighbour. The added 128 makes the division below round to nearest.
    uint32_t rb = (src & kLanes) * a + (dst & kLanes) * ia + 0x00800080u;
    uint32_t ag = ((src >> 8) & kLanes) * a + ((dst >> 8) & kLanes) * ia + 0x00800080u;
    // x + (x >> 8), shifted down by 8, divides by 255 without a division: 255 over 0 at coverage
    // 128 gives 32768, then 32896, then 128.
    rb = ((rb + ((rb >> 8) & kLanes)) >> 8) & kLanes;
    // This pair was shifted down before the multiply, so its result already sits in the upper byte
    // of each lane and only needs the mask.
    ag = (ag + ((ag >> 8) & kLanes)) & 0xFF00FF00u;
    return rb | ag;
}

// a towards b by f/256, all four bytes.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {
    // f must stay within 0 to 256, or this weight wraps round; f = 64 between 0 and 200 gives 50.
    const uint32_t g = 256 - f;
    const uint32_t rb = (((a & kLanes) * g + (b & kLanes) * f) >> 8) & kLanes;
    const uint32_t ag = (((a >> 8) & kLanes) * g + ((b >> 8) & kLanes) * f) & 0xFF00FF00u;
    return rb | ag;
}

// First pixel whose centre is at or right of x, within [lo, hi]; NaN gives lo.
inline int CeilCentre(float x, int lo, int hi) {
    // Used for both ends of a half-open range, so two spans that meet at x share no pixel: with lo
    // = 0, x = 2.5 gives 2 and x = 2.6 gives 3.
    float v = x - 0.5f;
    if (!(v > static_cast<float>(lo))) return lo;
    // Comes before the conversion to int, so a huge coordinate never reaches the cast.
    if (v >= static_cast<float>(hi)) return hi;
    int i = static_cast<int>(v);  // v > lo >= 0: truncation is floor
    return static_cast<float>(i) < v ? i + 1 : i;
}

bool Less(const SDL_Vertex* a, const SDL_Vertex* b) {
    return a->position.y < b->position.y || (a->position.y == b->position.y && a->position.x < b->position.x);
}

inline bool SameColour(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A value given at the three corners as a plane over the window: at (x, y) it is base + dx (x - x0) +
// dy (y - y0).
struct Plane {
    float base = 0, dx = 0, dy = 0;
};

// The triangle's corners sorted by y (then x), so an edge shared by two triangles is evaluated from the
// same end in both and they meet without a gap or an overlap.
struct Sorted {
    const SDL_Vertex* p[3];
    float x0, y0, x1, y1, x2, y2, det;
    Sorted(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) : p{&a, &b, &c} {
        // Three compare-and-swap steps are enough to order three corners.
        if (Less(p[1], p[0])) std::swap(p[0], p[1]);
        if (Less(p[2], p[1])) std::swap(p[1], p[2]);
        if (Less(p[1], p[0])) std::swap(p[0], p[1]);
        x0 = p[0]->position.x, y0 = p[0]->position.y;
        x1 = p[1]->position.x, y1 = p[1]->position.y;
        x2 = p[2]->position.x, y2 = p[2]->position.y;
        // Twice the signed area; the sign tells on which side of the long edge the middle corner
        // lies.
        det = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    }
    // Must hold before Of or Scan is used, since they divide by det and by y2 - y0. One sum tests
    // six numbers, because a NaN or infinity in any of them makes the sum non-finite.
    bool Usable() const {
        return y2 > y0 && std::fabs(det) > 1e-6f && std::isfinite(x0 + x1 + x2 + y0 + y1 + y2);
    }
    // Solves for the two slopes from the differences to the first corner. Corners (0,0), (10,0),
    // (0,10) with values 0, 100, 50 have det 100 and give dx = 10 and dy = 5.
    Plane Of(float v0, float v1, float v2) const {
        const float d1 = v1 - v0, d2 = v2 - v0;
        return {v0, (d1 * (y2 - y0) - d2 * (y1 - y0)) / det, (d2 * (x1 - x0) - d1 * (x2 - x0)) / det};
    }
};

}  // namespace

bool SoftRaster::Attach(SDL_Surface* s) {
    // Cleared first, so a refused surface leaves the raster detached and the drawing calls return
    // at once.
    s_ = nullptr;
    if (!s || !s->format || s->format->BytesPerPixel != 4 || !s->pixels) return false;
    const SDL_PixelFormat& f = *s->format;
    // A channel must fill one whole aligned byte, as red does with mask 0x00FF0000 and shift 16;
    // 10-bit channels are refused, because Blend works on bytes.
    auto byteShift = [](uint32_t mask, Uint8 shift) { return mask == (0xFFu << shift) && shift % 8 == 0; };
    if (!byteShift(f.Rmask, f.Rshift) || !byteShift(f.Gmask, f.Gshift) || !byteShift(f.Bmask, f.Bshift))
        return false;
    s_ = s;
    rs_ = f.Rshift;
    gs_ = f.Gshift;
    bs_ = f.Bshift;
    // The byte no colour uses takes the alpha, so blending treats all four alike.
    amask_ = ~(f.Rmask | f.Gmask | f.Bmask);
    // Has to follow the assignment of s_, since SetClip does nothing without a surface.
    SetClip(nullptr);
    return true;
}

bool SoftRaster::TakesTexturesOf(const SDL_Surface* src) const {
    // Texels are copied as they are, so the two layouts must agree.
    return s_ && src && src->format && src->format->format == SDL_PIXELFORMAT_ARGB8888 && src->pixels &&
           rs_ == 16 && gs_ == 8 && bs_ == 0 && src->w > 0 && src->h > 0;
}

void SoftRaster::SetClip(const SDL_Rect* r) {
    if (!s_) return;
    cx0_ = 0;
    cy0_ = 0;
    cx1_ = s_->w;
    cy1_ = s_->h;
    if (r) {
        cx0_ = std::clamp(r->x, 0, s_->w);
        cy0_ = std::clamp(r->y, 0, s_->h);
        // The right edge is worked out from the unclamped x, then kept at or beyond the left one.
        // On a surface 100 wide, x = -10 with width 30 gives 0 to 20, and x = 120 gives the empty
        // range 100 to 100.
        cx1_ = std::clamp(r->x + r->w, cx0_, s_->w);
        cy1_ = std::clamp(r->y + r->h, cy0_, s_->h);
    }
}

void SoftRaster::SetShare(int index, int count) {
    // Rounded down to a power of two, so that a mask can pick the share: a count of 4 gives the
    // mask 3.
    shareCount_ = 1;
    while (shareCount_ * 2 <= count) shareCount_ *= 2;
    shareMask_ = shareCount_ - 1;
    shareIndex_ = index & shareMask_;
}

// The colour's own alpha is left out; callers pass it to Blend as the coverage.
uint32_t SoftRaster::Pack(SDL_Color c) const {
    return (static_cast<uint32_t>(c.r) << rs_) | (static_cast<uint32_t>(c.g) << gs_) |
           (static_cast<uint32_t>(c.b) << bs_) | amask_;
}

bool SoftRaster::AnyRows(float top, float bottom) const {
    const int r0 = CeilCentre(top, cy0_, cy1_), r1 = CeilCentre(bottom, cy0_, cy1_);
    if (r0 >= r1) return false;
    if (shareCount_ == 1) return true;
    // Shares are dealt out in blocks of eight rows. With four shares, rows 10 to 19 lie in blocks
    // 1 and 2, so shares 1 and 2 have work and shares 0 and 3 do not.
    const int b0 = r0 >> 3, b1 = (r1 - 1) >> 3;
    // As many neighbouring blocks as there are shares must include one of this share.
    if (b1 - b0 + 1 >= shareCount_) return true;
    for (int b = b0; b <= b1; ++b)
        if ((b & shareMask_) == shareIndex_) return true;
    return false;
}

// Calls span(row, y, from, to) for the rows of this share that the triangle covers, with `to`
// exclusive. The corners must come sorted by y with y2 above y0 in value, which Sorted and Usable
// see to.
template <class SpanFn>
void SoftRaster::Scan(float x0, float y0, float x1, float y1, float x2, float y2, SpanFn&& span) const {
    const int row0 = CeilCentre(y0, cy0_, cy1_), row1 = CeilCentre(y2, cy0_, cy1_);
    if (row0 >= row1) return;
    const float slope02 = (x2 - x0) / (y2 - y0);
    // A flat top or bottom edge gets slope 0 and is never followed: with y1 == y0 no row centre
    // lies above y1, and with y1 == y2 all of them do.
    const float slope01 = y1 > y0 ? (x1 - x0) / (y1 - y0) : 0.f;
    const float slope12 = y2 > y1 ? (x2 - x1) / (y2 - y1) : 0.f;
    for (int y = row0; y < row1; ++y) {
        if (!Mine(y)) continue;
        const float yc = static_cast<float>(y) + 0.5f;
        float xl = x0 + (yc - y0) * slope02;
        float xr = yc < y1 ? x0 + (yc - y0) * slope01 : x1 + (yc - y1) * slope12;
        // The long edge may be on either side, depending on where the middle corner lies.
        if (xl > xr) std::swap(xl, xr);
        const int px0 = CeilCentre(xl, cx0_, cx1_), px1 = CeilCentre(xr, cx0_, cx1_);
        if (px0 < px1) span(Row(y), y, px0, px1);
    }
}

void SoftRaster::Triangles(const SDL_Vertex* v, const int* idx, int count) {
    if (!s_) return;
    for (int i = 0; i + 2 < count;) {
        // One-coloured fans (circles, rounded boxes, quads) are filled as one polygon: a row of it is one
        // span instead of a sliver per triangle.
        const int apex = idx[i];
        const SDL_Color col = v[apex].color;
        // Each further triangle must start at the same apex and reuse the last rim vertex, as the
        // quad 0 1 2, 0 2 3 does with vertex 2.
        int end = i + 3;
        if (SameColour(col, v[idx[i + 1]].color) && SameColour(col, v[idx[i + 2]].color))
            while (end + 2 < count && idx[end] == apex && idx[end + 1] == idx[end - 1] &&
                   SameColour(col, v[idx[end + 2]].color))
                end += 3;
        // A fan needs at least two triangles. When FillFan refuses, only the first triangle is
        // drawn here and the search starts again at the next, which keeps the painting order.
        if (end - i >= 6 && FillFan(v, idx + i, (end - i) / 3)) {
            i = end;
            continue;
        }
        Triangle(v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]);
        i += 3;
    }
}

// True means the fan is dealt with, even if nothing had to be drawn; false asks the caller to draw
// it triangle by triangle.
bool SoftRaster::FillFan(const SDL_Vertex* v, const int* idx, int triangles) {
    // Most shapes are small: those in other rasters' rows are passed over before any other work.
    float lo = v[idx[0]].position.y, hi = lo;
    for (int k = 1; k < 3 * triangles; ++k) {
        const float y = v[idx[k]].position.y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    if (std::isfinite(lo + hi) && !AnyRows(lo, hi)) return true;
    // The outline: the rim, and the apex too unless the fan closes round it.
    outline_.clear();
    // Closed means the last rim index equals the first. Triangles 0 1 2, 0 2 3, 0 3 1 give the
    // outline 1, 2, 3 once the repeated 1 is popped; 0 1 2, 0 2 3 stays open and gives 0, 1, 2, 3.
    const bool closed = idx[3 * triangles - 1] == idx[1];
    if (!closed) outline_.push_back(v[idx[0]].position);
    outline_.push_back(v[idx[1]].position);
    for (int t = 0; t < triangles; ++t) outline_.push_back(v[idx[3 * t + 2]].position);
    if (closed) outline_.pop_back();
    const int n = static_cast<int>(outline_.size());
    // Only a convex outline is one span a row (a pie cut past half is not); and only finite numbers.
    int top = 0, bottom = 0, turn = 0;
    for (int k = 0; k < n; ++k) {
        const SDL_FPoint& a = outline_[k];
        const SDL_FPoint& b = outline_[(k + 1) % n];
        const SDL_FPoint& c = outline_[(k + 2) % n];
        if (!std::isfinite(a.x + a.y)) return false;
        // The sign says which way the outline turns at b. Both signs in one outline mean a dent,
        // while nearly straight corners and doubled points count as no turn.
        const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        const int sign = cross > 1e-4f ? 1 : cross < -1e-4f ? -1 : 0;
        if (sign != 0) {
            if (turn != 0 && sign != turn) return false;
            turn = sign;
        }
        if (a.y < outline_[top].y) top = k;
        if (a.y > outline_[bottom].y) bottom = k;
    }
    if (turn == 0) return true;  // no area
    ConvexFill(top, bottom, v[idx[0]].color);
    return true;
}

namespace {

// An edge evaluated from its upper end, the way Scan evaluates triangle edges, so shared edges agree.
struct Edge {
    float x0 = 0, y0 = 0, slope = 0;
    Edge() = default;
    Edge(SDL_FPoint a, SDL_FPoint b) {
        // Either direction of the same edge ends up with the same start and slope, and so with the
        // same rounding.
        if (b.y < a.y || (b.y == a.y && b.x < a.x)) std::swap(a, b);
        x0 = a.x;
        y0 = a.y;
        slope = b.y > a.y ? (b.x - a.x) / (b.y - a.y) : 0.f;
    }
    float At(float y) const { return x0 + (y - y0) * slope; }
};

}  // namespace

// Relies on outline_ being convex and finite, as FillFan has checked; top and bottom are the
// indices of its highest and lowest points.
void SoftRaster::ConvexFill(int top, int bottom, SDL_Color col) {
    const int n = static_cast<int>(outline_.size());
    const int row0 = CeilCentre(outline_[top].y, cy0_, cy1_),
              row1 = CeilCentre(outline_[bottom].y, cy0_, cy1_);
    if (row0 >= row1 || col.a == 0) return;
    const uint32_t packed = Pack(col);
    const uint32_t alpha = col.a;
    // Two chains from the top vertex down to the bottom one, one each way round.
    int fa = top, fb = (top + 1) % n, ba = top, bb = (top + n - 1) % n;
    Edge fe(outline_[fa], outline_[fb]), be(outline_[ba], outline_[bb]);
    for (int y = row0; y < row1; ++y) {
        if (!Mine(y)) continue;
        const float yc = static_cast<float>(y) + 0.5f;
        // A loop rather than a single step, because several short edges can end between two rows,
        // and rows of other shares are skipped altogether.
        while (fa != bottom && outline_[fb].y <= yc) {
            fa = fb;
            fb = (fb + 1) % n;
            fe = Edge(outline_[fa], outline_[fb]);
        }
        while (ba != bottom && outline_[bb].y <= yc) {
            ba = bb;
            bb = (bb + n - 1) % n;
            be = Edge(outline_[ba], outline_[bb]);
        }
        float xl = fe.At(yc), xr = be.At(yc);
        // Which chain is the left one depends on the winding of the fan.
        if (xl > xr) std::swap(xl, xr);
        const int a = CeilCentre(xl, cx0_, cx1_), b = CeilCentre(xr, cx0_, cx1_);
        if (a >= b) continue;
        uint32_t* row = Row(y);
        if (alpha == 255) {
            std::fill(row + a, row + b, packed);
        } else {
            // One span per row also means a translucent fan is blended once per pixel, with no
            // seams between its triangles.
            for (int x = a; x < b; ++x) row[x] = Blend(row[x], packed, alpha);
        }
    }
}

void SoftRaster::Triangle(const SDL_Vertex& va, const SDL_Vertex& vb, const SDL_Vertex& vc) {
    const Sorted t(va, vb, vc);
    if (!t.Usable() || !AnyRows(t.y0, t.y2)) return;
    const SDL_Color c0 = t.p[0]->color;
    if (SameColour(c0, t.p[1]->color) && SameColour(c0, t.p[2]->color)) {
        const uint32_t packed = Pack(c0);
        const uint32_t alpha = c0.a;
        if (alpha == 0) return;
        Scan(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, [&](uint32_t* row, int, int a, int b) {
            if (alpha == 255) {
                std::fill(row + a, row + b, packed);
            } else {
                for (int x = a; x < b; ++x) row[x] = Blend(row[x], packed, alpha);
            }
        });
        return;
    }
    // Shaded: each channel a plane, stepped in 16.16 fixed point along the span.
    Plane ch[4];
    // The planes are built from the sorted corners, so their values must be read in that same
    // order.
    for (int k = 0; k < 4; ++k) {
        auto at = [k](const SDL_Vertex* p) {
            const Uint8 c[4] = {p->color.r, p->color.g, p->color.b, p->color.a};
            return static_cast<float>(c[k]);
        };
        ch[k] = t.Of(at(t.p[0]), at(t.p[1]), at(t.p[2]));
    }
    Scan(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, [&](uint32_t* row, int y, int a, int b) {
        // Measured from the pixel's centre to the first sorted corner, which is where the planes
        // have their base.
        const float fx = static_cast<float>(a) + 0.5f - t.x0, fy = static_cast<float>(y) + 0.5f - t.y0;
        int32_t val[4], step[4];
        for (int k = 0; k < 4; ++k) {
            // The start is clamped before scaling, so it fits 32 bits: 255 * 65536 is 16711680.
            val[k] = static_cast<int32_t>(std::clamp(ch[k].base + ch[k].dx * fx + ch[k].dy * fy, 0.f, 255.f) *
                                          65536.f);
            step[k] = static_cast<int32_t>(ch[k].dx * 65536.f);
        }
        for (int x = a; x < b; ++x) {
            // Clamped again at each pixel, as rounded steps can carry a value slightly past 0 or
            // 255 along the span.
            auto c = [&](int k) { return static_cast<uint32_t>(std::clamp(val[k] >> 16, 0, 255)); };
            const uint32_t src = (c(0) << rs_) | (c(1) << gs_) | (c(2) << bs_) | amask_;
            const uint32_t alpha = c(3);
            if (alpha == 255)
                row[x] = src;
            else if (alpha != 0)
                row[x] = Blend(row[x], src, alpha);
            for (int k = 0; k < 4; ++k) val[k] += step[k];
        }
    });
}

void SoftRaster::Textured(const SDL_Vertex* v, const int* idx, int count, const SDL_Surface* src) {
    // Also covers a raster with no target; a source with another layout draws nothing.
    if (!TakesTexturesOf(src)) return;
    for (int i = 0; i + 2 < count; i += 3) TexturedTriangle(v[idx[i]], v[idx[i + 1]], v[idx[i + 2]], *src);
}

void SoftRaster::TexturedTriangle(const SDL_Vertex& va, const SDL_Vertex& vb, const SDL_Vertex& vc,
                                  const SDL_Surface& src) {
    const Sorted t(va, vb, vc);
    if (!t.Usable() || !AnyRows(t.y0, t.y2)) return;
    // One tint for the triangle (the game tints whole quads); texel coordinates with their centres at
    // whole numbers, so the filter reads the four around each pixel's centre.
    const SDL_Color tint = t.p[0]->color;
    if (tint.a == 0) return;
    const float w = static_cast<float>(src.w), h = static_cast<float>(src.h);
    // On a texture 64 wide, 0.5 becomes 31.5, halfway between texels 31 and 32.
    auto u = [&](const SDL_Vertex* p) { return p->tex_coord.x * w - 0.5f; };
    auto vv = [&](const SDL_Vertex* p) { return p->tex_coord.y * h - 0.5f; };
    const Plane pu = t.Of(u(t.p[0]), u(t.p[1]), u(t.p[2]));
    const Plane pv = t.Of(vv(t.p[0]), vv(t.p[1]), vv(t.p[2]));
    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    // One is added so that a full tint divides out exactly by a shift: 200 * 256 >> 8 is 200
    // again, and a tint of 0 still gives 0.
    const uint32_t tr = tint.r + 1u, tg = tint.g + 1u, tb = tint.b + 1u, ta = tint.a + 1u;
    const int maxX = src.w - 1, maxY = src.h - 1;
    const auto* texels = static_cast<const uint8_t*>(src.pixels);
    const int pitch = src.pitch;
    // Tints one texel and lays it over the pixel. The texel's alpha becomes the coverage, and its
    // byte is then replaced by amask_, as Blend expects.
    auto put = [&](uint32_t* dst, uint32_t c) {
        uint32_t alpha = c >> 24;
        if (!white) {
            alpha = (alpha * ta) >> 8;
            c = ((((c >> 16) & 0xFF) * tr) >> 8 << 16) | ((((c >> 8) & 0xFF) * tg) >> 8 << 8) |
                (((c & 0xFF) * tb) >> 8);
        }
        if (alpha == 0) return;
        const uint32_t s = (c & 0x00FFFFFFu) | amask_;
        *dst = alpha == 255 ? s : Blend(*dst, s, alpha);
    };
    // Upright and drawn at its own size (labels are rasterised for the size they are seen at): each pixel
    // takes its nearest texel, which is what filtering would give within a few percent.
    if (pu.dy == 0 && pv.dx == 0 && std::fabs(pu.dx - 1) < 0.12f && std::fabs(pv.dy - 1) < 0.12f) {
        Scan(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, [&](uint32_t* row, int y, int a, int b) {
            const float fy = static_cast<float>(y) + 0.5f - t.y0;
            // The row is constant along the span because pv.dx is zero here; adding 0.5 before the
            // floor picks the nearest texel row.
            const int iv = std::clamp(static_cast<int>(std::floor(pv.base + pv.dy * fy + 0.5f)), 0, maxY);
            const auto* src = reinterpret_cast<const uint32_t*>(texels + iv * pitch);
            float u = pu.base + pu.dx * (static_cast<float>(a) + 0.5f - t.x0) + 0.5f;
            for (int x = a; x < b; ++x, u += pu.dx) {
                const uint32_t c = src[std::clamp(static_cast<int>(u), 0, maxX)];  // u > -0.5 here
                if (c >> 24) put(row + x, c);
            }
        });
        return;
    }
    Scan(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, [&](uint32_t* row, int y, int a, int b) {
        const float fx = static_cast<float>(a) + 0.5f - t.x0, fy = static_cast<float>(y) + 0.5f - t.y0;
        // 16.16 fixed point; kept above -1 texel so the integer part rounds down by a shift.
        int32_t uu = static_cast<int32_t>(std::clamp(pu.base + pu.dx * fx + pu.dy * fy, -1.f, w) * 65536.f);
        int32_t vq = static_cast<int32_t>(std::clamp(pv.base + pv.dx * fx + pv.dy * fy, -1.f, h) * 65536.f);
        // Steps for one pixel to the right; both are needed, since a rotated picture crosses texel
        // rows within a span.
        const int32_t du = static_cast<int32_t>(pu.dx * 65536.f), dv = static_cast<int32_t>(pv.dx * 65536.f);
        for (int x = a; x < b; ++x, uu += du, vq += dv) {
            const int iu = (uu + 65536) >> 16, iv = (vq + 65536) >> 16;  // floor + 1, never negative
            // At the border both neighbours clamp to the same texel, so the edge colour is
            // repeated. A position of 2.25 makes iu 3 and reads texels 2 and 3.
            const int x0 = std::clamp(iu - 1, 0, maxX), x1 = std::clamp(iu, 0, maxX);
            const int y0 = std::clamp(iv - 1, 0, maxY), y1 = std::clamp(iv, 0, maxY);
            const auto* r0 = reinterpret_cast<const uint32_t*>(texels + y0 * pitch);
            const auto* r1 = reinterpret_cast<const uint32_t*>(texels + y1 * pitch);
            const uint32_t p00 = r0[x0], p01 = r0[x1], p10 = r1[x0], p11 = r1[x1];
            if (((p00 | p01 | p10 | p11) >> 24) == 0) continue;  // clear all round
            // The top eight bits of the fraction serve as the weight: 2.25 is 147456 in fixed
            // point and gives 64, a quarter of the way to the right-hand texel.
            const uint32_t fu = static_cast<uint32_t>(uu >> 8) & 0xFF,
                           fv = static_cast<uint32_t>(vq >> 8) & 0xFF;
            // Blends across in both texel rows first, then down between the two results.
            put(row + x, Lerp(Lerp(p00, p01, fu), Lerp(p10, p11, fu), fv));
        }
    });
}

void SoftRaster::Ellipses(const Spot* spots, int count) {
    if (!s_) return;
    for (int i = 0; i < count; ++i) {
        const Spot& e = spots[i];
        // The radius tests are written as negations so that NaN fails them too.
        if (e.color.a == 0 || !(e.rx > 0) || !(e.ry > 0) || !std::isfinite(e.cx + e.cy + e.rx + e.ry) ||
            !AnyRows(e.cy - e.ry, e.cy + e.ry))
            continue;
        const uint32_t packed = Pack(e.color);
        const uint32_t alpha = e.color.a;
        const int row0 = CeilCentre(e.cy - e.ry, cy0_, cy1_), row1 = CeilCentre(e.cy + e.ry, cy0_, cy1_);
        const float iry = 1 / e.ry;
        for (int y = row0; y < row1; ++y) {
            if (!Mine(y)) continue;
            const float w = (static_cast<float>(y) + 0.5f - e.cy) * iry;
            if (w * w >= 1) continue;
            // Half the chord at this height: with rx = 10 and w = 0.6 it is 10 * 0.8 = 8 pixels to
            // either side of the centre.
            const float half = e.rx * std::sqrt(1 - w * w);
            const int a = CeilCentre(e.cx - half, cx0_, cx1_), b = CeilCentre(e.cx + half, cx0_, cx1_);
            if (a >= b) continue;
            uint32_t* row = Row(y);
            if (alpha == 255) {
                std::fill(row + a, row + b, packed);
            } else {
                for (int x = a; x < b; ++x) row[x] = Blend(row[x], packed, alpha);
            }
        }
    }
}

void SoftRaster::Glows(const SDL_Vertex* v, const int* idx, int count) {
    if (!s_) return;
    // Built once per object, on first use. The table is indexed by squared distance, which spares
    // Glow a square root per pixel: entry 0 is 255, entry 64 (d = 0.5) is 96 and entry 256 is 0.
    if (!lutReady_) {
        for (int i = 0; i <= 256; ++i) {
            float d = std::sqrt(static_cast<float>(i) / 256.f);
            glowLut_[i] = static_cast<uint8_t>(std::lround(255.f * (1 - d) * (1 - d) * (1 + d)));
        }
        lutReady_ = true;
    }
    // Six indices make one glow, a quad of two triangles. Only the first and third are read, so
    // they must name opposite corners of an upright box.
    for (int i = 0; i + 5 < count; i += 6) Glow(v[idx[i]], v[idx[i + 2]]);
}

void SoftRaster::Glow(const SDL_Vertex& a, const SDL_Vertex& c) {
    const float cx = (a.position.x + c.position.x) / 2, cy = (a.position.y + c.position.y) / 2;
    const float rx = std::fabs(c.position.x - a.position.x) / 2,
                ry = std::fabs(c.position.y - a.position.y) / 2;
    // Also keeps the reciprocals below small, at less than 4.
    if (!(rx > 0.25f) || !(ry > 0.25f) || !std::isfinite(cx + cy + rx + ry)) return;
    const SDL_Color tint = a.color;
    // The tint's alpha is not in the packed value; it scales the coverage pixel by pixel further
    // down.
    const uint32_t src = Pack(tint);
    const int row0 = CeilCentre(cy - ry, cy0_, cy1_), row1 = CeilCentre(cy + ry, cy0_, cy1_);
    const float irx = 1 / rx, iry = 1 / ry;
    for (int y = row0; y < row1; ++y) {
        if (!Mine(y)) continue;
        const float w = (static_cast<float>(y) + 0.5f - cy) * iry;
        const float w2 = w * w;
        if (w2 >= 1) continue;
        const float half = rx * std::sqrt(1 - w2);
        const int px0 = CeilCentre(cx - half, cx0_, cx1_), px1 = CeilCentre(cx + half, cx0_, cx1_);
        uint32_t* row = Row(y);
        float u = (static_cast<float>(px0) + 0.5f - cx) * irx;
        for (int x = px0; x < px1; ++x, u += irx) {
            const float d2 = u * u + w2;
            // Keeps the table index at 255 or less where rounding lets a span reach just past the
            // rim.
            if (d2 >= 1) continue;
            const uint32_t cover = glowLut_[static_cast<int>(d2 * 256.f)] * tint.a / 255u;
            if (cover) row[x] = Blend(row[x], src, cover);
        }
    }
}
