#pragma once
// One hero tile of the heroes page: the portrait, the owned mark, and a tint while it is inspected.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "progression/HeroItem.h"

namespace eng {
class GameObject;
class Image;
}  // namespace eng
class ChangeHero;

class CharacterItem : public eng::Component {
public:
    eng::Ref<eng::Image> avatar;
    HeroItemPtr heroItem;
    /// The owned mark.
    eng::Ref<eng::GameObject> purchasedBg;
    /// Shown while the hero is not owned.
    eng::Ref<eng::GameObject> lockMark;
    eng::Color selectedColor = eng::Color::FromHex("#2c8fdc");
    eng::Color notSelectedColor = eng::Color::FromHex("#283548");
    eng::Ref<ChangeHero> parent;
    bool selected = false;

    /// The tile's tap: inspect this hero.
    void Select();
    void UnSelect();
    void SetPurchasedState();

    static eng::Template MakeTemplate();

protected:
    void Start() override;

private:
    void Tint(const eng::Color& c);
};
