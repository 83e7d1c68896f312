#pragma once
// Triangle filling straight into a 32-bit surface, for when SDL draws in software. SDL's own software
// geometry tests every pixel of each triangle's bounding box; this walks spans, fills opaque ones a row
// at a time and blends two channels per multiply. Coverage follows pixel centres with a top-left rule, so
// triangles sharing an edge never leave a gap or blend a pixel twice.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

class SoftRaster {
public:
    /// An upright ellipse of one colour, filled from its equation.
    struct Spot {
        float cx, cy, rx, ry;
        SDL_Color color;
    };

    /// Draws into `s` from now on; false (and nothing attached) for formats other than 32 bits with
    /// 8-bit channels.
    bool Attach(SDL_Surface* s);
    void Detach() { s_ = nullptr; }
    bool attached() const { return s_ != nullptr; }
    SDL_Surface* surface() const { return s_; }

    /// Clips what follows to a rectangle (null: the whole surface), always within the band.
    void SetClip(const SDL_Rect* r);
    /// Only this share of the rows is ever written: blocks of 8 rows dealt round `count` rasters (a power
    /// of two), so several can fill one surface at once with the work spread evenly.
    void SetShare(int index, int count);

    /// Indexed triangles with per-vertex colours, blended by their alpha.
    void Triangles(const SDL_Vertex* v, const int* idx, int count);
    /// Textured triangles, filtered bilinearly, tinted by the first corner's colour and blended by the
    /// texels' alpha. Needs a texture layout the target shares (TakesTexturesOf).
    void Textured(const SDL_Vertex* v, const int* idx, int count, const SDL_Surface* src);
    bool TakesTexturesOf(const SDL_Surface* src) const;
    void Ellipses(const Spot* spots, int count);
    /// Soft round spots: quads (indices 0-1-2, 0-2-3 each) whose corners 0 and 2 span the spot, tinted by
    /// the vertex colour, fading from the centre as (1 - d)^2 (1 + d).
    void Glows(const SDL_Vertex* v, const int* idx, int count);

private:
    void Triangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);
    /// A fan of one colour filled through its outline when that is convex; false to leave it to Triangle.
    bool FillFan(const SDL_Vertex* v, const int* idx, int triangles);
    void ConvexFill(int top, int bottom, SDL_Color col);
    void TexturedTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                          const SDL_Surface& src);
    void Glow(const SDL_Vertex& a, const SDL_Vertex& c);
    /// Calls span(row, y, x0, x1) for each row's run of covered pixels [x0, x1), corners sorted by y.
    template <class SpanFn>
    void Scan(float x0, float y0, float x1, float y1, float x2, float y2, SpanFn&& span) const;
    uint32_t Pack(SDL_Color c) const;
    bool AnyRows(float top, float bottom) const;
    /// Whether row y is this raster's; if not, y moves to the last row of its block.
    bool Mine(int& y) const {
        if (((y >> 3) & shareMask_) == shareIndex_) return true;
        y |= 7;
        return false;
    }
    uint32_t* Row(int y) const {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s_->pixels) +
                                           static_cast<ptrdiff_t>(y) * s_->pitch);
    }

    SDL_Surface* s_ = nullptr;
    int rs_ = 16, gs_ = 8, bs_ = 0;
    uint32_t amask_ = 0;
    // Clip as half-open pixel ranges.
    int cx0_ = 0, cy0_ = 0, cx1_ = 0, cy1_ = 0;
    int shareIndex_ = 0, shareCount_ = 1, shareMask_ = 0;
    std::array<uint8_t, 257> glowLut_{};
    std::vector<SDL_FPoint> outline_;
    bool lutReady_ = false;
};
