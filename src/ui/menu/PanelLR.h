#pragma once
// The swipe catcher behind a page's widgets: a drag across a fifth of the screen or more turns the page.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/PointerHandler.h"

class PanelHolder;

class PanelLR : public eng::Component, public eng::PointerHandler {
public:
    bool disableDrag = false;
    eng::Ref<PanelHolder> ph;

    unsigned pointerEvents() const override { return eng::kDrag; }
    void OnEndDrag(const eng::PointerEventData& data) override;
};
