/*
 * Measures a finished drag against screen width: 700 to 450 on 1000 pixels gives 0.25, one page
 * right.
 */
#include "ui/menu/PanelLR.h"

#include <cmath>

#include "engine/core/Screen.h"
#include "ui/menu/PanelHolder.h"

void PanelLR::OnEndDrag(const eng::PointerEventData& data) {
    PanelHolder* h = ph.Get();
    if (disableDrag || !h) return;
    const float p = (data.pressPosition.x - data.position.x) / static_cast<float>(eng::Screen::width());
    if (std::fabs(p) >= 0.2f) h->TrySwipe(p < 0);
}
