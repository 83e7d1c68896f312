#include "render/SceneRenderer.h"

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/UiSystem.h"

SceneRenderer::SceneRenderer(SDL_Renderer* r, const FontFiles& fonts)
    : r_(r),
      painter_(r),
      text_(r, fonts),
      pictures_(r),
      ui_(painter_, text_, pictures_),
      world_(painter_, ui_) {}

void SceneRenderer::Draw(eng::Scene& scene, const DrawOptions& o) {
    SDL_GetRendererOutputSize(r_, &w_, &h_);
    if (w_ != eng::Screen::width() || h_ != eng::Screen::height()) eng::Screen::SetSize(w_, h_);
    auto* ui = scene.FindService<eng::UiSystem>();
    // The frame laid the widgets out for the size it ran at; after a resize they follow at once.
    if (ui && eng::Screen::revision() != layoutRevision_) ui->Layout();
    layoutRevision_ = eng::Screen::revision();

    eng::Camera* cam = nullptr;
    for (eng::GameObject* go : scene.FindGameObjectsWithTag("MainCamera"))
        if (auto* c = go->GetComponent<eng::Camera>(); c && c->isActiveAndEnabled()) {
            cam = c;
            break;
        }
    if (cam) {
        world_.Draw(scene, Projector::Of(*cam, w_, h_), o.reducedEffects);
    } else {
        // Menus and the start scene: a calm backdrop under the canvases.
        float w = static_cast<float>(w_), h = static_cast<float>(h_);
        painter_.QuadColors({0, 0}, {w, 0}, {w, h}, {0, h}, Rgba(34, 42, 64), Rgba(34, 42, 64),
                            Rgba(14, 17, 28), Rgba(14, 17, 28));
    }
    if (ui) ui_.DrawScreen(*ui, h_);
    painter_.Flush();
    text_.EndFrame();
}
