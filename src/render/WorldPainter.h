#pragma once
// The world seen through the camera, in perspective, drawn from the engine's visual components alone:
// each object's Visual names a look in content/render/looks.json (render/Looks.h), particle emitters name
// their effect, line renderers and world labels draw themselves, and world-space canvases (health bars)
// go through the UI painter. This part chooses and orders: it walks the scene, drops what is hidden, cuts
// long walls into short pieces, sorts everything upright far to near and draws back to front over the
// floor, its shadows, what lies flat and the glows; figures (render/FigurePainter.h) and effects
// (render/EffectPainter.h) are drawn by their own painters.
#include <SDL.h>

#include <vector>

#include "engine/base/Math.h"
#include "render/EffectPainter.h"
#include "render/FigurePainter.h"
#include "render/Looks.h"
#include "render/Painter.h"
#include "render/Projector.h"
#include "render/WorldShapes.h"

namespace eng {
class Canvas;
class FigureView;
class GameObject;
class LineRenderer;
class ParticleSystem;
class Scene;
class Visual;
class WorldLabel;
}  // namespace eng

class UiPainter;

class WorldPainter {
public:
    WorldPainter(Painter& p, UiPainter& ui);

    /// With `shake`, a fresh explosion jolts the view for a moment.
    void Draw(eng::Scene& scene, const Projector& cam, bool reducedEffects, bool shake = true);
    /// A widget's figure view inside its window rectangle, clipped to it (and to `clip` when given).
    void DrawFigure(const eng::FigureView& view, const SDL_FRect& rect, const SDL_Rect* clip);
    /// How far the view is jolted now, in metres (0 when nothing has just exploded).
    float shakeAmount() const { return shake_; }
    /// Things drawn in the last frame.
    int drawnLastFrame() const { return drawn_; }
    const Looks& looks() const { return looks_; }

private:
    enum class Kind { Block, Figure, Effect, Flat };
    struct Item {
        float depth;
        Kind kind;
        eng::GameObject* go;
        const Look* look;
        const eng::Visual* visual = nullptr;
        const eng::ParticleSystem* ps = nullptr;
        // Block pieces: centre, half extents, turn and colours.
        eng::Vec3 centre{}, half{};
        float yaw = 0;
        SDL_Color top{}, side{};
    };
    /// A world-space canvas or a world label, in its place far to near.
    struct Overlay {
        float depth;
        eng::Canvas* canvas;
        const eng::WorldLabel* label;
    };
    void Collect(eng::GameObject& go, const Projector& cam);
    void AddVisual(eng::GameObject& go, const eng::Visual& v, const Projector& cam);
    void AddEffect(eng::GameObject& go, const eng::ParticleSystem& ps, const Projector& cam);
    void AddBlock(eng::GameObject& go, const Projector& cam, eng::Vec3 c, eng::Vec3 half, float yaw,
                  SDL_Color top, SDL_Color side);
    void AddGate(eng::GameObject& go, const Projector& cam);
    void DrawFloor(const Projector& cam);
    void DrawItem(const Item& it, const Projector& cam);

    Painter& p_;
    UiPainter& ui_;
    Looks looks_;
    WorldShapes shapes_;
    FigurePainter figures_;
    EffectPainter effects_;
    const Palette* palette_ = nullptr;
    std::vector<Item> items_, flats_, glows_, shadows_;
    std::vector<const eng::LineRenderer*> lines_;
    std::vector<eng::Canvas*> canvases_;
    std::vector<const eng::WorldLabel*> labels_;
    std::vector<Overlay> overlayOrder_;
    bool haveFloor_ = false;
    eng::Vec2 floorMin_, floorMax_;
    float shake_ = 0;
    int drawn_ = 0;
    // Where the hero is on the screen: walls in front of it are drawn see-through.
    bool heroShown_ = false;
    float heroDepth_ = 0;
    SDL_FRect heroBox_{};
};
