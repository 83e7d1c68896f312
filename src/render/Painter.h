#pragma once
// Filled shapes and textured quads through SDL's geometry rendering. Vertices pile up in one batch until
// the texture or the clip changes, then go out in a single SDL_RenderGeometry call, so a frame of a few
// thousand shapes costs a handful of calls. Coordinates are window pixels, origin top-left, y down.
#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/base/Math.h"

#include "render/RasterCrew.h"
#include "render/SoftRaster.h"

/// A colour as SDL wants it, from the engine's colour and an extra alpha factor.
SDL_Color ToSdl(const eng::Color& c, float alpha = 1);
inline SDL_Color Rgba(Uint8 r, Uint8 g, Uint8 b, Uint8 a = 255) {
    return SDL_Color{r, g, b, a};
}
/// The colour with its alpha scaled.
SDL_Color Fade(SDL_Color c, float alpha);
/// Each channel scaled by f (alpha kept).
SDL_Color Shade(SDL_Color c, float f);
SDL_Color Mix(SDL_Color a, SDL_Color b, float t);

/// A blended, filtered texture of `s` (which stays the caller's). With SDL's software renderer the texture
/// keeps a copy of its pixels as its user data, so a painter with a software target can fill with them
/// itself; DestroyTexture frees both.
SDL_Texture* MakeTexture(SDL_Renderer* r, SDL_Surface* s);
void DestroyTexture(SDL_Texture* t);

/// One geometry call as it went to SDL (for replaying the same shapes in a benchmark).
struct PaintBatch {
    SDL_Texture* texture = nullptr;
    /// Untextured and fully opaque: drawn without blending, which the software renderer does much faster.
    bool opaque = false;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    /// A clip change instead of geometry.
    bool setsClip = false;
    bool clipOn = false;
    SDL_Rect clip{};
    /// Recorded as plain shapes: one that SDL draws with a call of its own instead of geometry. A rectangle
    /// (`box`), an ellipse or a glow (centre x, y and radii w, h of `box`), or an upright image (`box` on
    /// screen, `source` in texture coordinates from 0 to 1, tinted by `color`).
    enum class Plain : Uint8 { None, Rect, Ellipse, Glow, Image } plain = Plain::None;
    SDL_FRect box{}, source{};
    SDL_Color color{};
};

class Painter {
public:
    explicit Painter(SDL_Renderer* r);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    SDL_Renderer* renderer() const { return r_; }

    /// A convex polygon given in order around its edge.
    void Polygon(const eng::Vec2* pts, int n, SDL_Color c);
    /// A convex polygon with a soft one-pixel edge, for interface shapes that would look jagged otherwise.
    void PolygonSmooth(const eng::Vec2* pts, int n, SDL_Color c);
    /// A fan around a centre: pts[0] is the centre, the rest the boundary (open).
    void Fan(const eng::Vec2* pts, int n, SDL_Color c);
    void Triangle(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, SDL_Color col);
    /// Corners in order around the edge.
    void Quad(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec2 d, SDL_Color col);
    void QuadColors(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec2 d, SDL_Color ca, SDL_Color cb,
                    SDL_Color cc, SDL_Color cd);
    void Rect(float x, float y, float w, float h, SDL_Color c);
    void RoundRect(float x, float y, float w, float h, float radius, SDL_Color c);
    /// An outline of a rounded rectangle, `width` pixels wide inside its edge.
    void RoundRectOutline(float x, float y, float w, float h, float radius, float width, SDL_Color c);
    void Circle(eng::Vec2 c, float r, SDL_Color col) { Ellipse(c, r, r, col); }
    /// An ellipse; `segments` 0 picks enough to look round for its size.
    void Ellipse(eng::Vec2 c, float rx, float ry, SDL_Color col, int segments = 0);
    /// A circle fading from `inner` at the centre to transparent at the edge.
    void Glow(eng::Vec2 c, float rx, float ry, SDL_Color inner);
    /// A ring between radius r - width and r; with sweep below 360 degrees an arc starting at `startDeg`
    /// (0 = right, counter-clockwise on screen).
    void Ring(eng::Vec2 c, float r, float width, SDL_Color col, float startDeg = 0, float sweepDeg = 360);
    void Line(eng::Vec2 a, eng::Vec2 b, float width, SDL_Color c);

    /// A textured quad: corners and texture coordinates in order around the edge, tinted by `tint`.
    void Image(SDL_Texture* t, const eng::Vec2 corners[4], const eng::Vec2 uv[4], SDL_Color tint);
    /// A textured fan (pts[0] the centre) with one texture coordinate per point.
    void ImageFan(SDL_Texture* t, const eng::Vec2* pts, const eng::Vec2* uv, int n, SDL_Color tint);

    /// Clips what follows to a rectangle (null: no clip).
    void SetClip(const SDL_Rect* r);
    /// With SDL's software renderer: the surface it draws into, so untextured shapes and glows are filled
    /// there directly (null: everything goes through SDL). Set before a frame is drawn.
    void SetSoftwareTarget(SDL_Surface* s);
    /// Sends the pending batch to SDL.
    void Flush();

    /// Geometry calls sent so far (for the benchmarks).
    long long drawCalls() const { return calls_; }
    /// Copies every call from now on into `out` (null stops). With `plainShapes`, rectangles, ellipses,
    /// glows and upright images go there as plain shapes instead, and are not drawn.
    void Record(std::vector<PaintBatch>* out, bool plainShapes = false) {
        record_ = out;
        plain_ = out && plainShapes;
    }
    /// Fills with this many threads from now on (each a share of the rows), rounded down to a power of two; 0
    /// takes what suits the machine.
    void SetRasterBands(int bands);
    /// Sends recorded calls straight to SDL.
    static void Replay(SDL_Renderer* r, const std::vector<PaintBatch>& batches);
    /// Segments of a circle of radius r pixels: enough to look round, few for small ones.
    static int Segments(float r);

private:
    /// Starts a new batch when the texture or the blending changes.
    void Use(SDL_Texture* t, bool opaque = false);
    /// Closes the batch being built: queued for filling here, or sent to SDL.
    void EndBatch();
    /// Fills what is queued, the picture split in bands over a few threads.
    void FillQueued();
    void RecordBatch(size_t first);
    int Add(eng::Vec2 p, SDL_Color c, eng::Vec2 uv = {});

    SDL_Renderer* r_;
    SDL_Texture* tex_ = nullptr;
    bool opaque_ = false;
    // A soft round spot: blended fans are slow in the software renderer (each thin triangle costs its whole
    // bounding box), one textured quad is not.
    SDL_Texture* glow_ = nullptr;
    // Own filling: the frame's batches wait in order, vertices kept, until the frame (or SDL) needs them.
    struct Queued {
        enum class Kind : Uint8 { Shapes, Glows, Texels, Spots, Clip } kind;
        const SDL_Surface* pixels;
        size_t first, count;
        SDL_Rect clip;
        bool clipOn;
    };
    SDL_Surface* target_ = nullptr;
    std::vector<Queued> queued_;
    std::vector<SoftRaster::Spot> spots_;
    size_t batchStart_ = 0;
    SDL_Rect clip_{}, fillClip_{};
    bool clipOn_ = false, fillClipOn_ = false;
    std::unique_ptr<RasterCrew> crew_;
    std::vector<SoftRaster> bands_;
    std::vector<SDL_Vertex> v_;
    std::vector<int> idx_;
    long long calls_ = 0;
    /// Records a plain shape when recording them; false when it is to be drawn.
    bool RecordPlain(PaintBatch::Plain kind, SDL_FRect box, SDL_Color c, SDL_FRect source = {},
                     SDL_Texture* t = nullptr);

    std::vector<PaintBatch>* record_ = nullptr;
    bool plain_ = false;
    int rasterBands_ = 0;
};
