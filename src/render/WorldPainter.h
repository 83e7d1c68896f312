#pragma once
// The battle seen through the camera, in perspective: the floor with its tiles, walls and props as solid
// blocks whose camera-facing sides show, actors as small rigs (legs, body, arms, head) turned the way
// they face, bullets with their glow on the floor, drops, pools, effects, and the world-space canvases
// (health bars, damage numbers, labels) over them. What an object looks like comes from
// content/render/looks.json, matched by tag and name, so a new zombie kind is a line of data.
// Everything upright is sorted far to near (long walls in short pieces) and drawn back to front.
#include <SDL.h>

#include <string>
#include <vector>

#include "engine/Math.h"
#include "render/Painter.h"
#include "render/Projector.h"

namespace eng {
class Canvas;
class GameObject;
class Scene;
}  // namespace eng

class UiPainter;

/// How one kind of object is drawn.
struct Look {
    std::string id;
    /// "hero", "walker", "runner", "heavy", "shield", "spitter", "boss", "bullet", "drop", "pool", "portal",
    /// "explosion", "flash", "dust", "smoke", "marker", "block", "gate", "door", "hidden", "disc".
    std::string shape = "disc";
    SDL_Color body{120, 120, 120, 255};
    SDL_Color skin{200, 180, 150, 255};
    SDL_Color accent{40, 40, 40, 255};
    float scale = 1;
    /// Ground glow under it (bullets, drops, portals).
    bool glow = false;
    // Matching: tag (exact, empty = any), words the lower-cased name contains (any of them).
    std::string tag;
    std::vector<std::string> words;
};

class WorldPainter {
public:
    WorldPainter(Painter& p, UiPainter& ui);

    void Draw(eng::Scene& scene, const Projector& cam, bool reducedEffects);

    /// The look of an object (the first rule whose tag and words match it), or null for none.
    const Look* LookFor(const eng::GameObject& go) const;
    /// Objects drawn in the last frame.
    int drawnLastFrame() const { return drawn_; }

    /// Colours of the grade names ("gray" ... "orange"), for drops and labels.
    static SDL_Color GradeColor(const std::string& grade);

private:
    struct Item {
        float depth;
        int order;  // 0 shadow or glow, 1 block piece, 2 actor, 3 other upright, 5 flat on the floor
        eng::GameObject* go;
        const Look* look;
        // Wall pieces: centre, half extents and turn.
        eng::Vec3 centre, half;
        float yaw;
    };
    void LoadLooks();
    void Collect(eng::GameObject& go, const Projector& cam);
    void DrawFloor(const Projector& cam);
    void DrawItem(const Item& it, const Projector& cam);
    void DrawBlock(const Projector& cam, eng::Vec3 c, eng::Vec3 half, float yaw, SDL_Color top,
                   SDL_Color side);
    void DrawRig(const Projector& cam, eng::GameObject& go, const Look& look);
    void DrawEffect(const Projector& cam, eng::GameObject& go, const Look& look);
    /// A polygon given in world space, clipped at the near plane.
    void WorldPolygon(const Projector& cam, const eng::Vec3* pts, int n, SDL_Color c);
    /// A flat ellipse on a horizontal plane at height y.
    void FlatEllipse(const Projector& cam, eng::Vec3 c, float rx, float rz, float yaw, SDL_Color col,
                     int seg = 0);
    void FlatGlow(const Projector& cam, eng::Vec3 c, float r, SDL_Color col);
    /// A ball: a circle at the projected centre with the projected radius, lit from above.
    void Ball(const Projector& cam, eng::Vec3 c, float r, SDL_Color col);
    /// A limb or stick between two points with a thickness in world units.
    void Limb(const Projector& cam, eng::Vec3 a, eng::Vec3 b, float thickness, SDL_Color col);

    Painter& p_;
    UiPainter& ui_;
    std::vector<Look> looks_;
    Look wall_, env_, floorA_, floorB_;
    float tile_ = 2;
    std::vector<Item> items_;
    std::vector<eng::Canvas*> canvases_;
    std::vector<Item> decals_;
    // Floor extent found in the scene (the "Floor" object, else the walls' bounds).
    bool haveFloor_ = false;
    eng::Vec2 floorMin_, floorMax_;
    bool reduced_ = false;
    int drawn_ = 0;
    std::vector<eng::Vec3> clipIn_, clipOut_;
    std::vector<eng::Vec2> screen_;
};
