/*
 * Binds a layout button to the premium offer in battle. The click handler made by Attach calls
 * ShowPremiumPopup, which asks the SceneDirector for the popup and then logs the source.
 */
#include "ui/menu/PopupCanAvtivatePremium.h"

#include "battle/SceneDirector.h"
#include "services/AnalyticsEvents.h"
#include "ui/UiLayout.h"

void PopupCanAvtivatePremium::ShowPremiumPopup(const std::string& openSource) {
    SceneDirector* d = SceneDirector::Instance.Get();
    // Without a director no popup is asked for, so no opening is logged either.
    if (!d) return;
    d->ShowGetPremiumPopup(openSource);
    AnalyticsEvents::PremiumPopupOpened(openSource);
}

PopupCanAvtivatePremium& PopupCanAvtivatePremium::Attach(const UiLayout& layout, const std::string& widget,
                                                         const std::string& defaultSource) {
    auto& opener = layout.Object(widget).AddComponent<PopupCanAvtivatePremium>();
    eng::Ref<PopupCanAvtivatePremium> ref(&opener);
    const std::string source = layout.Setting<std::string>("premiumSource", defaultSource);
    // The source is copied into the handler, and a click after the component is gone does nothing.
    layout.OnClick(widget, [ref, source] {
        if (PopupCanAvtivatePremium* o = ref.Get()) o->ShowPremiumPopup(source);
    });
    return opener;
}
