#include "render/SceneRenderer.h"

#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

SceneRenderer::SceneRenderer(SDL_Renderer* r, const FontFiles& fonts)
    : r_(r),
      painter_(r),
      text_(r, fonts),
      pictures_(r),
      ui_(painter_, text_, pictures_),
      world_(painter_, ui_) {
    ui_.drawFigure = [this](const eng::FigureView& v, const SDL_FRect& r, const SDL_Rect* clip) {
        world_.DrawFigure(v, r, clip);
    };
}

void SceneRenderer::DrawTitle() {
    // A scene with nothing to show (the start scene deciding where to go): the game's name while it does.
    float w = static_cast<float>(w_), h = static_cast<float>(h_);
    float unit = std::min(w / 540.f, h / 960.f);
    auto pic = pictures_.Get("skull", static_cast<int>(160 * unit));
    if (pic.texture) {
        float s = 150 * unit, x = (w - s) / 2, y = h * 0.3f;
        const eng::Vec2 c[4] = {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}};
        static const eng::Vec2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        painter_.Image(pic.texture, c, kUv, Rgba(150, 200, 120));
    }
    DrawLabel(painter_, text_, "DROVASK", {w / 2, h * 0.3f + 190 * unit}, static_cast<int>(72 * unit),
              Rgba(255, 212, 92), true, {0.5f, 0});
    float t = static_cast<float>(SDL_GetTicks()) / 1000.f;
    int dots = static_cast<int>(t * 3) % 4;
    DrawLabel(painter_, text_, std::string("Loading") + std::string(static_cast<size_t>(dots), '.'),
              {w / 2 - 60 * unit, h * 0.3f + 290 * unit}, static_cast<int>(30 * unit), Rgba(159, 176, 198),
              false, {0, 0});
}

void SceneRenderer::Draw(eng::Scene& scene, const DrawOptions& o) {
    SDL_GetRendererOutputSize(r_, &w_, &h_);
    if (w_ != eng::Screen::width() || h_ != eng::Screen::height()) eng::Screen::SetSize(w_, h_);
    auto* ui = scene.FindService<eng::UiSystem>();
    // The frame laid the widgets out for the size it ran at; after a resize they follow at once.
    if (ui && eng::Screen::revision() != layoutRevision_) ui->Layout();
    layoutRevision_ = eng::Screen::revision();

    // The main camera, found again only when the one of the last frame is gone or no longer it.
    eng::Camera* cam = camera_.Get();
    if (!cam || !cam->isActiveAndEnabled() || cam->tag() != "MainCamera" ||
        &cam->gameObject().scene() != &scene) {
        cam = nullptr;
        for (eng::GameObject* go : scene.FindGameObjectsWithTag("MainCamera"))
            if (auto* c = go->GetComponent<eng::Camera>(); c && c->isActiveAndEnabled()) {
                cam = c;
                break;
            }
        camera_ = cam;
    }
    if (cam) {
        world_.Draw(scene, Projector::Of(*cam, w_, h_), o.reducedEffects, o.screenShake);
    } else {
        // Menus and the start scene: a calm backdrop under the canvases.
        float w = static_cast<float>(w_), h = static_cast<float>(h_);
        painter_.QuadColors({0, 0}, {w, 0}, {w, h}, {0, h}, Rgba(34, 42, 64), Rgba(34, 42, 64),
                            Rgba(14, 17, 28), Rgba(14, 17, 28));
    }
    ui_.TakeDrawnCount();
    if (ui) ui_.DrawScreen(*ui, h_);
    if (!cam && ui_.TakeDrawnCount() == 0) DrawTitle();
    painter_.Flush();
    text_.EndFrame();
}
