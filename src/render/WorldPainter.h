#pragma once
// The battle seen through the camera, in perspective: the floor with its tiles, walls and props as solid
// blocks whose camera-facing sides show, the gate with its swinging doors, the hero and each zombie kind
// as a small rig (legs, body, arms, head, weapon) turned the way it faces and falling when it dies, the
// target marker, bullets with their glow on the floor, drops glowing in their grade's colour, pools,
// portals, smoke, effects, and the world-space canvases (health bars, damage numbers, labels) over them.
// Colours and shapes come from content/render/looks.json and the kinds' looks in content/enemies.json, so
// a new zombie kind is data. Everything upright is sorted far to near (long walls in short pieces) and
// drawn back to front.
#include <SDL.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Json.h"
#include "engine/base/Math.h"
#include "render/Painter.h"
#include "render/Projector.h"

namespace eng {
class Canvas;
class GameObject;
class Scene;
}  // namespace eng

class UiPainter;

/// How one kind of thing is drawn.
struct Look {
    /// Rigs: "hero", "walker", "runner", "heavy", "shield", "spitter", "boss". Effects: "flash", "heal",
    /// "dust", "sparks", "splash", "lights", "coins", "explosion", "portal", "smoke", "pool". "hidden" draws
    /// nothing.
    std::string shape = "walker";
    SDL_Color body{120, 120, 120, 255};
    SDL_Color skin{200, 180, 150, 255};
    SDL_Color accent{40, 40, 40, 255};
    float scale = 1;
    /// Words the lower-cased object name contains (any of them).
    std::vector<std::string> words;
};

class WorldPainter {
public:
    WorldPainter(Painter& p, UiPainter& ui);

    /// With `shake`, a fresh explosion jolts the view for a moment.
    void Draw(eng::Scene& scene, const Projector& cam, bool reducedEffects, bool shake = true);
    /// How far the view is jolted now, in metres (0 when nothing has just exploded).
    float shakeAmount() const { return shake_; }

    /// The kind look of a zombie by its name, the effect look of a particle object by its name.
    const Look* KindLook(const std::string& name) const;
    const Look* EffectLook(const std::string& name) const;
    /// Things drawn in the last frame.
    int drawnLastFrame() const { return drawn_; }

    /// Colours of the grade names ("gray" ... "orange").
    static SDL_Color GradeColor(const std::string& grade);

private:
    enum class Kind { Block, Hero, Zombie, Bullet, Drop, Medkit, Effect, Flat, Gate, Line, Disc };
    struct Item {
        float depth;
        Kind kind;
        eng::GameObject* go;
        const Look* look;
        // Block pieces: centre, half extents, turn and colours.
        eng::Vec3 centre{}, half{};
        float yaw = 0;
        SDL_Color top{}, side{};
    };
    void AddBlock(eng::GameObject& go, const Projector& cam, eng::Vec3 c, eng::Vec3 half, float yaw,
                  SDL_Color top, SDL_Color side);
    /// Where a rig's local point (x right, y up, z forward, in metres) lands in the world.
    struct Pose {
        eng::Vec3 at, right, up, forward;
        eng::Vec3 P(float x, float y, float z) const { return at + right * x + up * y + forward * z; }
    };
    /// The ground and the walls of a chapter.
    struct Palette {
        SDL_Color tileA{58, 64, 76, 255}, tileB{52, 58, 69, 255}, grout{40, 44, 53, 255};
        SDL_Color wallSide{86, 94, 112, 255}, wallTop{120, 130, 150, 255};
        SDL_Color envSide{110, 92, 70, 255}, envTop{146, 124, 96, 255};
        float tile = 2;
    };
    static Palette ParsePalette(const eng::Json& j, Palette p);
    void UsePalette(const Palette& p);
    void LoadLooks();
    void Collect(eng::GameObject& go, const Projector& cam);
    void CollectAttached(eng::GameObject& go);
    void DrawFloor(const Projector& cam);
    void DrawItem(const Item& it, const Projector& cam);
    void DrawBlock(const Projector& cam, eng::Vec3 c, eng::Vec3 half, float yaw, SDL_Color top,
                   SDL_Color side);
    void DrawRig(const Projector& cam, eng::GameObject& go, const Look& look, bool alive, float fall);
    void CollectGate(eng::GameObject& go, const Projector& cam);
    void DrawEffect(const Projector& cam, eng::GameObject& go, const Look& look);
    void DrawFlat(const Projector& cam, eng::GameObject& go, const Look& look);
    /// A polygon given in world space, clipped at the near plane.
    void WorldPolygon(const Projector& cam, const eng::Vec3* pts, int n, SDL_Color c);
    /// A flat ellipse on a horizontal plane at height c.y.
    void FlatEllipse(const Projector& cam, eng::Vec3 c, float rx, float rz, float yaw, SDL_Color col,
                     int seg = 0);
    void FlatRing(const Projector& cam, eng::Vec3 c, float r, float width, SDL_Color col);
    void FlatGlow(const Projector& cam, eng::Vec3 c, float r, SDL_Color col);
    /// A ball: a circle at the projected centre with the projected radius, lit from above.
    void Ball(const Projector& cam, eng::Vec3 c, float r, SDL_Color col);
    /// A limb or stick between two points with a thickness in world units.
    void Limb(const Projector& cam, eng::Vec3 a, eng::Vec3 b, float thickness, SDL_Color col);

    Painter& p_;
    UiPainter& ui_;
    std::vector<Look> kinds_, effects_;
    Look hero_, fallbackKind_;
    std::map<std::string, SDL_Color> skins_;
    std::map<int, Palette> palettes_;
    SDL_Color wallSide_{86, 94, 112, 255}, wallTop_{120, 130, 150, 255};
    SDL_Color envSide_{110, 92, 70, 255}, envTop_{146, 124, 96, 255};
    SDL_Color tileA_{58, 64, 76, 255}, tileB_{52, 58, 69, 255}, grout_{40, 44, 53, 255};
    float tile_ = 2;
    std::vector<Item> items_, flats_, glows_, shadows_, lines_;
    std::vector<eng::Canvas*> canvases_;
    std::vector<std::pair<float, eng::Canvas*>> canvasOrder_;
    bool haveFloor_ = false;
    eng::Vec2 floorMin_, floorMax_;
    bool reduced_ = false;
    float shake_ = 0;
    int drawn_ = 0;
    // Where the hero is on the screen: walls in front of it are drawn see-through.
    bool heroShown_ = false;
    float heroDepth_ = 0;
    SDL_FRect heroBox_{};
    std::vector<eng::Vec3> clipIn_, clipOut_;
    std::vector<eng::Vec2> screen_;
};
