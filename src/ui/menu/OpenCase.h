#pragma once
// The chest-opening popup: the chest pops in and dissolves, then the items come out one by one to the
// centre and move aside, two to a column, and the buttons show — to the inventory and close, or in the
// crafting tutorial only "equip and battle", which puts the crafted weapon in the hand and starts the
// tutorial's level (the fourth, or the next one not won for a player who left the first levels early).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "progression/Item.h"

namespace eng {
class AudioSource;
class GameObject;
class Image;
}  // namespace eng
class MainMenuBotButton;

class OpenCase : public eng::Component {
public:
    std::vector<ItemPtr> itemList;
    /// The chest key ("battleAdsBox", "freeDailyBox", ...).
    std::string type;
    bool trainingMode = false;
    eng::Ref<eng::GameObject> imgFreeDailyBox, imgFreeDailyAdsBox, imgSuperChestBox, imgMegaChestBox,
        imgBattleAdsBox, imgShopPromotionBox;
    eng::Ref<eng::GameObject> caseImg;
    /// One tile per item (UIItem).
    eng::Template uiItemTemplate;
    std::vector<eng::Ref<eng::GameObject>> golist;
    int currentItemShowed = 0;
    eng::Ref<eng::GameObject> btnInventory, btnClose, btnEquipBattle;
    eng::Ref<eng::GameObject> black;
    eng::Ref<MainMenuBotButton> mmbb;
    eng::Ref<eng::AudioSource> openCaseSoundAudioSource, itemQueueAudioSource;

    void StartDissolve();
    void ShowLoot();
    void MoveShowingLoot();
    void MoveLootFinalLeft();
    void ShowButtons();
    void Close();
    void ToInventory();
    void EquipAndBattle();

    /// The level "equip and battle" starts.
    static std::string TutorialLevel();
    /// The tile's final x for tile i of n (the spread, then the shift of an even count).
    static float FinalTileX(int i, int n);

    static eng::Template MakeTemplate();

protected:
    void Start() override;

private:
    bool equipping_ = false;
};
