/*
 * Assembles the menu's hero figure and swaps its look and weapon. CreateFigure makes two rigs with
 * hidden weapon objects and one hidden look per hero, filed in skins by hero id. SwitchSkin
 * changes the visible look and then calls UpdateWeaponSkin, which also runs alone on each
 * equipment change. Both pick between the rigs through Female, so activeId has to be current
 * before either the rig or the weapon is chosen.
 */
#include "ui/menu/SwitchPlayerSkin.h"

#include "data/ItemDatabase.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/visual/FigureView.h"
#include "engine/visual/Visual.h"
#include "progression/PlayerStats.h"
#include "ui/UiLayout.h"

void SwitchPlayerSkin::Start() {
    HeroItemPtr hero = PlayerStats::GetActiveCharacter();
    // Without an active hero, or one without a database entry, the figure falls back to id 0.
    SwitchSkin(hero && hero->heroDbLink ? hero->heroDbLink->Id() : 0);
    equipmentSub_ = PlayerStats::EquipmentChanged.Subscribe([this] { EquipmentChangerCb(); });
}

void SwitchPlayerSkin::OnDestroy() {
    // The handler captures this, so the subscription has to end with the component.
    if (equipmentSub_) PlayerStats::EquipmentChanged.Unsubscribe(equipmentSub_);
    equipmentSub_ = 0;
}

void SwitchPlayerSkin::EquipmentChangerCb() {
    UpdateWeaponSkin();
}

// Any gender other than "male" selects the female rig. An activeId outside skins gives false, so
// the male rig is the default.
bool SwitchPlayerSkin::Female() const {
    return activeId >= 0 && activeId < static_cast<int>(skins.size()) &&
           skins[static_cast<size_t>(activeId)].gender != "male";
}

eng::GameObject* SwitchPlayerSkin::ShownRig() const {
    return Female() ? femaleBp.Get() : maleBp.Get();
}

void SwitchPlayerSkin::SwitchSkin(int skinId) {
    // Ids come from hero data and may have no entry; the look shown before then stays as it is.
    if (skinId < 0 || skinId >= static_cast<int>(skins.size())) {
        eng::Log::Warn("SwitchPlayerSkin: no look for hero {}", skinId);
        return;
    }
    // The old parts are hidden before the new ones are shown. Switching to the hero already on
    // view names the same objects twice, and the reverse order would leave them hidden.
    if (eng::GameObject* h = activeHead.Get()) h->SetActive(false);
    if (eng::GameObject* b = activeBody.Get()) b->SetActive(false);
    const completeSkin& skin = skins[static_cast<size_t>(skinId)];
    // Set before ShownRig is called, since the rig is derived from it.
    activeId = skinId;
    // The rig of the gender shows; the other keeps its state.
    if (eng::GameObject* rig = ShownRig()) rig->SetActive(true);
    if (eng::GameObject* h = skin.head.Get()) h->SetActive(true);
    if (eng::GameObject* b = skin.body.Get()) b->SetActive(true);
    activeHead = skin.head;
    activeBody = skin.body;
    // Has to follow the activeHead assignment: the weapon name is written to the Visual of the
    // current head, and a newly shown hero would otherwise miss it.
    UpdateWeaponSkin();
    if (auto* animator = GetComponent<eng::Animator>()) animator->Rebind();
}

// Hides the current model, then picks one by weapon type and rig: "snipe" with a female hero gives
// femaleSnipe. The chosen model is remembered so that the next call can hide it.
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
    // Needed for the fallback too, because the previous weapon was hidden at the top.
    if (model) model->SetActive(true);
    activeWeaponSkin = model;
    // The look draws the weapon the figure holds.
    if (eng::GameObject* head = activeHead.Get())
        if (auto* v = head->GetComponent<eng::Visual>()) v->held = model ? model->name : "";
}

SwitchPlayerSkin& SwitchPlayerSkin::CreateFigure(eng::Scene& scene, const std::string& name) {
    eng::GameObject& root = scene.CreateObject(name);
    auto& skin = root.AddComponent<SwitchPlayerSkin>();
    eng::GameObject& male = scene.CreateObject("MaleRig", &root.transform());
    eng::GameObject& female = scene.CreateObject("FemaleRig", &root.transform());
    skin.maleBp = &male;
    skin.femaleBp = &female;
    // Matches Female, which returns false until a hero of the other gender is active.
    female.SetActive(false);
    // Each weapon object is named after its type, and UpdateWeaponSkin passes that name to the
    // look as the held weapon.
    auto weapon = [&](eng::GameObject& rig, const char* type) -> eng::GameObject* {
        eng::GameObject& w = scene.CreateObject(type, &rig.transform());
        w.SetActive(false);
        return &w;
    };
    skin.maleAutomat = weapon(male, "automat");
    skin.maleShotGun = weapon(male, "shotgun");
    skin.maleSnipe = weapon(male, "snipe");
    skin.malePistol = weapon(male, "pistol");
    skin.femaleAutomat = weapon(female, "automat");
    skin.femaleShotGun = weapon(female, "shotgun");
    skin.femaleSnipe = weapon(female, "snipe");
    skin.femalePistol = weapon(female, "pistol");
    // A look per hero, on the rig of its gender: hidden until switched to.
    if (ItemDatabase* db = ItemDatabase::Instance)
        for (const CharacterRef& hero : db->Characters()) {
            // If there is no database the loop is skipped and skins stays empty, so SwitchSkin
            // turns down every id with a warning.
            if (!hero) continue;
            const bool isMale = hero->Gender() == "male";
            eng::GameObject& look = scene.CreateObject("Hero" + std::to_string(hero->Id()),
                                                       &(isMale ? male : female).transform());
            look.AddComponent<eng::Visual>("hero_" + std::to_string(hero->Id()));
            look.SetActive(false);
            // A negative id cannot index skins, so such a hero gets no entry and its look stays
            // hidden.
            if (hero->Id() < 0) continue;
            // The vector grows to fit the id, not the number of heroes: ids 0, 1 and 4 give size
            // 5, where entries 2 and 3 keep the defaults, "male" with no head or body.
            if (skin.skins.size() <= static_cast<size_t>(hero->Id()))
                skin.skins.resize(static_cast<size_t>(hero->Id()) + 1);
            // The reference is taken after the resize, which may move the entries.
            completeSkin& c = skin.skins[static_cast<size_t>(hero->Id())];
            c.dlId = hero->Id();
            c.gender = hero->Gender();
            // One look object serves as both head and body, so SwitchSkin toggles it twice,
            // harmlessly.
            c.head = &look;
            c.body = &look;
        }
    return skin;
}

SwitchPlayerSkin& SwitchPlayerSkin::ShowIn(const UiLayout& layout, const std::string& widget,
                                           const std::string& name) {
    // The figure is created in the widget's scene but not under the widget; the FigureView added
    // to the widget refers to it.
    eng::GameObject& place = layout.Object(widget);
    SwitchPlayerSkin& figure = CreateFigure(place.scene(), name);
    auto& view = place.AddComponent<eng::FigureView>();
    view.figure = &figure.gameObject();
    // Without the setting, the view keeps its own default distance.
    view.distance = layout.Setting<float>("figureDistance", view.distance);
    return figure;
}
