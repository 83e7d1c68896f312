#pragma once
// One button of the bottom menu. Selected, its icon rises and its face turns light blue and shows the
// label; unselected, the icon sits low, the face is dark blue and the label is hidden. A tap switches the
// holder to its page (ignored while the holder is moving).
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
class PanelHolder;

class MainMenuBotButton : public eng::Component {
public:
    eng::Ref<PanelHolder> ph;
    eng::Ref<eng::Image> img;
    eng::Ref<eng::Text> text;
    eng::Color selectedColor{0.f, 176.f / 255, 1.f, 1.f};
    eng::Color startColor{15.f / 255, 86.f / 255, 218.f / 255, 1.f};
    eng::Ref<eng::Image> bgImage;
    std::weak_ptr<eng::Tween> seqPos, seqColor;
    /// The page this button shows.
    int pageId = 3;

    /// The button's tap.
    void SwitchScreen(int id);
    void SetActiveState();
    void SetInactiveState();
    bool selected() const { return selected_; }

    /// The bottom menu's switcher in the current scene, or null.
    static MainMenuBotButton* Find();

protected:
    void Awake() override;

private:
    void Stop();
    bool selected_ = false;
};
