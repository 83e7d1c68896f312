#pragma once
// The swipe catcher behind a page's widgets: a drag across a fifth of the screen or more turns the page.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"

class PanelHolder;

class PanelLR : public eng::Component, public eng::PointerHandler {
public:
    bool disableDrag = false;
    eng::Ref<PanelHolder> ph;

    unsigned pointerEvents() const override { return eng::kDrag; }
    void OnEndDrag(const eng::PointerEventData& data) override;
};
