/*
 * Asks the running engine for the scene by name and reports a refusal.
 */
#include "ui/SceneRequest.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "ui/menu/CanvasHelper.h"

bool SceneRequest::Allowed(const std::string& name) {
    eng::Engine* e = eng::Engine::TryGet();
    if (e && e->HasScene(name)) return true;
    eng::Log::Error("the scene '{}' cannot be loaded; the request is refused", name);
    // With no engine or no CanvasHelper, the log line is the only notice.
    if (e)
        if (auto* helper = e->scene().FindObjectOfType<CanvasHelper>()) helper->SimpleMessage(kMessage);
    return false;
}
