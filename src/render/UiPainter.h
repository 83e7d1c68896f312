#pragma once
// Draws the UI model as it stands each frame: the screen canvases over the window and the world-space
// canvases (bars and labels over actors) through the camera. Images draw their picture, their colour or one
// of the built-in "ui/..." shapes, filled partly as their fill says; texts come from the TextCache;
// canvas-group alphas multiply down the tree, masks clip, and buttons show when they are held or disabled.
#include <SDL.h>

#include <functional>

#include "engine/base/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "render/Painter.h"
#include "render/PictureCache.h"
#include "render/Projector.h"
#include "render/TextCache.h"

namespace eng {
class Canvas;
class FigureView;
class GameObject;
class Image;
class UiSystem;
class WorldLabel;
}  // namespace eng

class UiPainter {
public:
    UiPainter(Painter& p, TextCache& t, PictureCache& pics) : p_(p), text_(t), pics_(pics) {}

    /// Every screen canvas of the UI, bottom first, over a window of the given pixel height.
    void DrawScreen(const eng::UiSystem& ui, int windowHeight);
    /// One world-space canvas seen through the camera.
    void DrawWorld(eng::Canvas& c, const Projector& cam);
    /// A world label seen through the camera, in its object's plane.
    void DrawLabel(const eng::WorldLabel& l, const Projector& cam);

    /// A widget's bounds in window pixels (origin top-left) under a screen canvas.
    static SDL_FRect WindowRect(const eng::RectTransform& rt, int windowHeight);
    /// Draws a widget's figure view into its window rectangle (the world painter's figures).
    std::function<void(const eng::FigureView&, const SDL_FRect&, const SDL_Rect* clip)> drawFigure;
    /// Widgets drawn since the last call (for the benchmarks).
    long long TakeDrawnCount() { return std::exchange(drawn_, 0); }

private:
    /// Where a widget's rectangle lands in the window: its corners, interpolated for inner points.
    struct Frame {
        eng::Rect r;
        eng::Vec2 ll, lr, ul, ur;
        eng::Vec2 Map(eng::Vec2 local) const;
        float PixelWidth() const;
        float PixelHeight() const;
    };
    struct Context {
        float alpha = 1;
        const Projector* cam = nullptr;
        int windowHeight = 0;
        /// Canvas units to pixels for text on a screen canvas (0 in the world: taken per widget).
        float textScale = 1;
        SDL_Rect clip{};
        bool clipped = false;
        /// The window on a screen canvas (empty in the world): widgets wholly outside it, or outside the
        /// clip, are not drawn. A scrolled grid of hundreds of tiles is mostly out of sight.
        SDL_Rect view{};
    };
    /// Whether a widget's frame lies wholly outside what can be seen; `spill` widens it by that share of
    /// its size on each side (a text may reach past its box).
    static bool OutOfSight(const Frame& f, const Context& ctx, float spill);
    void DrawNode(eng::GameObject& go, Context ctx);
    bool MakeFrame(const eng::RectTransform& rt, const Context& ctx, eng::Rect r, Frame& f) const;
    void DrawImage(const eng::Image& img, const Frame& f, SDL_Color c);
    void DrawShape(const std::string& shape, const eng::Image& img, const Frame& f, SDL_Color c);
    /// What DrawText needs of a text widget or a world label.
    struct TextSpec {
        const std::string& text;
        float fontSize;
        eng::TextAnchor alignment;
        bool bold;
        bool autoSize;
        float minFontSize;
        eng::Color color;
    };
    void DrawText(const TextSpec& t, const Frame& f, const Context& ctx, float alpha);
    void MappedPolygon(const Frame& f, const std::vector<eng::Vec2>& local, SDL_Color c);

    Painter& p_;
    TextCache& text_;
    PictureCache& pics_;
    std::vector<eng::Vec2> scratch_;
    long long drawn_ = 0;
    bool smooth_ = false;
};
