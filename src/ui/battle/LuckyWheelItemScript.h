#pragma once
// One tile of the fortune wheel: the prize's picture, title and amount, and a veil over it while it is
// not the highlighted tile. Parts tiles carry their grade's colour and rank mark.
#include "battle/LuckyWheelItem.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

class LuckyWheelItemScript : public eng::Component {
public:
    eng::Ref<eng::Text> titleText, countText;
    eng::Ref<eng::GameObject> countPlate;
    /// The veil shown on tiles that are not highlighted.
    eng::Ref<eng::GameObject> white;
    eng::Ref<eng::GameObject> partGreenImg, partGrayImg, smallCoinImg, midCoinImg, bigCoinImg,
        smallCrystalImg, midCrystalImg, healKitImg;
    /// The grade mark of a parts tile.
    eng::Ref<eng::Text> gradeMark;
    /// Its sector.
    LuckyWheelItemPtr item;

    void SetChoosed();
    void UnSetChoosed();

    static eng::Template MakeTemplate();

protected:
    void Start() override;
};
