#pragma once
// The view into a scene: its object's transform is where it looks from, fieldOfView its vertical opening
// angle. The renderer draws through the main camera (the enabled one on an object tagged "MainCamera");
// its pixel size is the screen's, which headless keeps at the portrait reference size.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"

namespace eng {

class Camera : public Component {
public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    int pixelWidth() const { return Screen::width(); }
    int pixelHeight() const { return Screen::height(); }
    /// Width over height.
    float aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

    /// The main camera of the running engine's current scene, or null.
    static Camera* main() {
        Engine* e = Engine::TryGet();
        if (!e) return nullptr;
        for (GameObject* go : e->scene().FindGameObjectsWithTag("MainCamera"))
            if (auto* c = go->GetComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
        return nullptr;
    }
};

}  // namespace eng
