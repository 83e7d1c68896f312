/*
 * Times a figure's fall from its first SetDown(true); a repeated call keeps that start, so the
 * fall runs on.
 */
#include "engine/visual/Visual.h"

#include "engine/core/Time.h"

namespace eng {

void Visual::SetDown(bool down) {
    if (down && !down_) downSince_ = Time::time();
    down_ = down;
}

float Visual::fall() const {
    if (!down_) return 0;
    if (fallSeconds <= 0) return 1;
    return Clamp01((Time::time() - downSince_) / fallSeconds);
}

}  // namespace eng
