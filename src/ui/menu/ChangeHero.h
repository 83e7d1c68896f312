#pragma once
// The heroes page: a tile per hero of the roster; the inspected hero's figure, description and stats
// against the hero in use; buying a hero for gold or crystals, the paid hero offer, the premium offer for
// premium heroes, and choosing an owned hero for battle.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace eng {
class GameObject;
class RectTransform;
class Text;
}  // namespace eng
class CharacterItem;
class MainMenuBotButton;
class MainMenuCanvas;
class SwitchPlayerSkin;

class ChangeHero : public eng::Component {
public:
    eng::Ref<MainMenuCanvas> mmc;
    /// Parent of the hero tiles.
    eng::Ref<eng::GameObject> charactertsContent;
    eng::Template characterItem;
    /// The tiles, in roster order.
    std::vector<eng::Ref<CharacterItem>> charsItemsList;
    /// The inspected tile.
    eng::Ref<CharacterItem> selectedChar;
    eng::Ref<eng::Text> charDescriptionText, charName;
    eng::Ref<eng::GameObject> selectButton, buyButton, buyPremiumButton, buyNaxCharButton;
    eng::Ref<eng::GameObject> iconCrystal, iconCoin;
    eng::Ref<eng::Text> buyButtonText;
    /// The figure previewing the inspected hero.
    eng::Ref<SwitchPlayerSkin> switchPlayerSkin;
    /// The menu's figure of the hero in use.
    eng::Ref<SwitchPlayerSkin> playerMainSkin;
    eng::Ref<eng::GameObject> charPowerContainer, charHpContainer, charCritContainer, charCritDmgContainer,
        charDodgeContainer, charAccuracyContainer, charArmorContainer;
    eng::Ref<MainMenuBotButton> mmbb;
    /// The box around the stat rows; it fits the rows shown.
    eng::Ref<eng::RectTransform> statsBox;
    /// The hero sold as a paid offer.
    int paidHeroId = 2;

    void HeroClick(CharacterItem& ci);
    void RenderSelectedCharStats();
    void RenderSelectedCharSingleStat(eng::GameObject* statGo, float statCurrent, float statNew);
    void SelectChoosed();
    void BuyChoosedHeroClick();
    /// The buy action of the paid hero offer.
    void PurchaseNaxHero();
    void OpenGetPremiumPopup();
    void ToInventory();
    void AnimatePurchase();

    /// Builds the page onto root (a page object of the menu, or a template's root).
    static ChangeHero& Build(eng::GameObject& root);
    static eng::Template MakeTemplate();

protected:
    void Start() override;
};
