#pragma once
// One picture of the running game: the world through the main camera (when the scene has one), the
// world-space canvases over it, then the screen canvases. The window and the off-screen screenshot both
// draw through this, so what the tests look at is what the player sees.
#include <SDL.h>

#include <memory>

#include "engine/core/Object.h"

#include "render/Painter.h"
#include "render/PictureCache.h"
#include "render/TextCache.h"
#include "render/UiPainter.h"
#include "render/WorldPainter.h"

namespace eng {
class Camera;
class Engine;
class Scene;
}  // namespace eng

struct DrawOptions {
    bool reducedEffects = false;
    /// Explosions shake the view.
    bool screenShake = true;
};

class SceneRenderer {
public:
    explicit SceneRenderer(SDL_Renderer* r, const FontFiles& fonts = FontFiles::Find());

    /// Draws the current scene at the renderer's output size (and keeps eng::Screen at that size).
    void Draw(eng::Scene& scene, const DrawOptions& o = {});

    /// The surface SDL's software renderer draws into, filled directly where that is faster (null: none).
    void SetSoftwareTarget(SDL_Surface* s) { painter_.SetSoftwareTarget(s); }

    Painter& painter() { return painter_; }
    TextCache& text() { return text_; }
    PictureCache& pictures() { return pictures_; }
    UiPainter& ui() { return ui_; }
    WorldPainter& world() { return world_; }
    int width() const { return w_; }
    int height() const { return h_; }

private:
    void DrawTitle();
    SDL_Renderer* r_;
    Painter painter_;
    TextCache text_;
    PictureCache pictures_;
    UiPainter ui_;
    WorldPainter world_;
    int w_ = 0, h_ = 0;
    unsigned layoutRevision_ = ~0u;
    eng::Ref<eng::Camera> camera_;
};
