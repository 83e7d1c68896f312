#include "ui/menu/PopupCanAvtivatePremium.h"

#include "battle/SceneDirector.h"
#include "services/AnalyticsEvents.h"

void PopupCanAvtivatePremium::ShowPremiumPopup(const std::string& openSource) {
    SceneDirector* d = SceneDirector::Instance.Get();
    if (!d) return;
    d->ShowGetPremiumPopup(openSource);
    AnalyticsEvents::PremiumPopupOpened(openSource);
}
