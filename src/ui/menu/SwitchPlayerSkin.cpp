#include "ui/menu/SwitchPlayerSkin.h"

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "progression/PlayerStats.h"

void SwitchPlayerSkin::Start() {
    HeroItemPtr hero = PlayerStats::GetActiveCharacter();
    SwitchSkin(hero && hero->heroDbLink ? hero->heroDbLink->Id() : 0);
    equipmentSub_ = PlayerStats::EquipmentChanged.Subscribe([this] { EquipmentChangerCb(); });
}

void SwitchPlayerSkin::OnDestroy() {
    if (equipmentSub_) PlayerStats::EquipmentChanged.Unsubscribe(equipmentSub_);
    equipmentSub_ = 0;
}

void SwitchPlayerSkin::EquipmentChangerCb() {
    UpdateWeaponSkin();
}

bool SwitchPlayerSkin::Female() const {
    return activeId >= 0 && activeId < static_cast<int>(skins.size()) &&
           skins[static_cast<size_t>(activeId)].gender != "male";
}

eng::GameObject* SwitchPlayerSkin::ShownRig() const {
    return Female() ? femaleBp.Get() : maleBp.Get();
}

void SwitchPlayerSkin::SwitchSkin(int skinId) {
    if (skinId < 0 || skinId >= static_cast<int>(skins.size())) {
        eng::Log::Warn("SwitchPlayerSkin: no look for hero {}", skinId);
        return;
    }
    if (eng::GameObject* h = activeHead.Get()) h->SetActive(false);
    if (eng::GameObject* b = activeBody.Get()) b->SetActive(false);
    const completeSkin& skin = skins[static_cast<size_t>(skinId)];
    activeId = skinId;
    // The rig of the gender shows; the other keeps its state.
    if (eng::GameObject* rig = ShownRig()) rig->SetActive(true);
    if (eng::GameObject* h = skin.head.Get()) h->SetActive(true);
    if (eng::GameObject* b = skin.body.Get()) b->SetActive(true);
    activeHead = skin.head;
    activeBody = skin.body;
    UpdateWeaponSkin();
    if (auto* animator = GetComponent<eng::Animator>()) animator->Rebind();
}

void SwitchPlayerSkin::UpdateWeaponSkin() {
    if (eng::GameObject* w = activeWeaponSkin.Get()) w->SetActive(false);
    const std::string t = PlayerStats::GetEquippedWeaponType();
    const bool female = Female();
    eng::GameObject* model = nullptr;
    if (t == "automat")
        model = (female ? femaleAutomat : maleAutomat).Get();
    else if (t == "pistol")
        model = (female ? femalePistol : malePistol).Get();
    else if (t == "snipe")
        model = (female ? femaleSnipe : maleSnipe).Get();
    else if (t == "shotgun")
        model = (female ? femaleShotGun : maleShotGun).Get();
    // An unknown type shows the weapon held before.
    if (!model) model = activeWeaponSkin.Get();
    if (model) model->SetActive(true);
    activeWeaponSkin = model;
}
