#pragma once
// The adventures selection: the difficulty level to play, from 1 to one above the best completed, with
// a marker of how hard it is for the hero. Locked (with its own button) until chapter 2 is complete.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace eng {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace eng
class MainMenuCanvas;

class AdventuresPopUp : public eng::Component {
public:
    eng::Ref<MainMenuCanvas> mmc;
    eng::Ref<eng::Text> choosedLvlText;
    eng::Ref<eng::Image> arrowLeft, arrowRight;
    eng::Ref<eng::GameObject> buttonEnter, textEnter, buttonLocked, textLocked;
    eng::Ref<eng::RectTransform> difficultTriangleRect;
    eng::Color disabledArrowColor{150.f / 255, 150.f / 255, 150.f / 255, 1};
    eng::Color activeArrowColor = eng::Color::White();
    int choosedLvl = 1;

    void UpdateArrows();
    /// "left" or "right".
    void ArrowClick(const std::string& direction);
    void LockedClick();
    void StartClick();
    void Close();

    static eng::Template MakeTemplate();

protected:
    void Start() override;
};
