#include "ui/menu/ComparableItemPlate.h"

#include <algorithm>
#include <cmath>

#include "data/ItemDatabase.h"
#include "engine/base/Json.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiLayout.h"
#include "ui/UiStyle.h"
#include "ui/menu/LayoutRows.h"
#include "ui/menu/UIItem.h"

namespace {

void Show(const eng::Ref<eng::GameObject>& go, bool on) {
    if (eng::GameObject* g = go.Get()) g->SetActive(on);
}

/// A stat as the card shows it: one or two decimals at most, no float noise ("15", "4.6").
std::string Number(float v) {
    return eng::FloatToString(static_cast<float>(std::round(static_cast<double>(v) * 100) / 100));
}

eng::GameObject* Child(eng::GameObject& go, const std::string& name) {
    eng::Transform* t = go.transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

void ComparableItemPlate::Start() {
    Render();
}

void ComparableItemPlate::Render() {
    if (rendered_) return;
    rendered_ = true;
    // 1.
    if (!item) {
        gameObject().SetActive(false);
        return;
    }
    // 2.
    if (itemTemplate) {
        // Beside the icon rectangle it copies, so the copied edges mean the same place.
        if (eng::RectTransform* rect = itemIcoRect.Get())
            tile = &UIItem::CreateIn(itemTemplate, *rect, item).gameObject();
        else
            tile = &UIItem::Create(itemTemplate, transform(), item, false).gameObject();
    }
    // 3.
    if (auto* rt = GetComponent<eng::RectTransform>()) {
        rt->sizeDelta.y = fit + 300;
        if (topMargin > 0) rt->setAnchoredPosition(rt->anchoredPosition() - eng::Vec2{0, topMargin - 150});
    }
    if (eng::RectTransform* inner = plateInner.Get()) inner->sizeDelta.y = fit + 185;
    // 4.
    Show(onCharacterType, compareType == "on-character");
    Show(craftedType, compareType == "crafted");
    Show(comparingType, compareType == "comparing");
    Show(commonGradePlate, item->grade == "gray");
    Show(unCommonGradePlate, item->grade == "green");
    Show(rareGradePlate, item->grade == "blue");
    Show(epicPlate, item->grade == "purple");
    Show(legendaryPlate, item->grade == "orange");
    // 5.
    if (eng::Text* t = itemName.Get()) {
        std::string name = item->itemDbRef ? item->itemDbRef->Name() : "";
        std::replace(name.begin(), name.end(), '_', ' ');
        t->text = name;
    }
    if (eng::Text* t = itemLvlText.Get()) t->text = "Level " + std::to_string(item->itemLvl);
    // 6.
    const Item* other = anotherItem.get();
    Show(dpsDpsImageDescription, false);
    Show(healthDpsImageDescription, false);
    Show(quantityImageDescription, false);
    Show(betterDpsSprite, false);
    Show(worstDpsSprite, false);
    if (ItemDatabase::GetItemParentType(item->Type()) == "armor") {
        Show(healthDpsImageDescription, true);
        Show(healthStat, false);
        if (eng::Text* t = dpsText.Get()) t->text = std::to_string(item->health);
        if (other) MainNumber(static_cast<float>(item->health), static_cast<float>(other->health));
    } else {
        SetStat(healthStat.Get(), static_cast<float>(item->health),
                other ? static_cast<float>(other->health) : 0);
        Show(dpsDpsImageDescription, true);
        if (eng::Text* t = dpsText.Get()) t->text = eng::FloatToString(item->power);
        if (other) MainNumber(item->power, other->power);
    }
    // 7.
    SetStat(critStat.Get(), item->crit, other ? other->crit : 0);
    SetStat(critDamageStat.Get(), item->critDmg, other ? other->critDmg : 0);
    SetStat(dodgeStat.Get(), item->dodge, other ? other->dodge : 0);
    SetStat(accuracyStat.Get(), item->accuracy, other ? other->accuracy : 0);
    SetStat(armorStat.Get(), item->armor, other ? other->armor : 0);
    SetStat(penetrationStat.Get(), item->penetration, other ? other->penetration : 0);
    // 8.
    if (item->Type() == "parts") {
        if (eng::Text* t = dpsText.Get()) t->text = std::to_string(item->stack);
        Show(dpsDpsImageDescription, false);
        Show(healthDpsImageDescription, false);
        Show(quantityImageDescription, true);
        Show(betterDpsSprite, false);
        Show(worstDpsSprite, false);
        if (eng::Text* t = dpsText.Get()) t->color = eng::Color::White();
    }
}

void ComparableItemPlate::MainNumber(float mine, float other) {
    eng::Text* t = dpsText.Get();
    if (!t) return;
    if (other < mine) {
        t->color = betterColor;
        Show(betterDpsSprite, true);
    } else if (other > mine) {
        t->color = worstColor;
        Show(worstDpsSprite, true);
    }
}

void ComparableItemPlate::SetStat(eng::GameObject* go, float stat1, float stat2) {
    if (!go) return;
    // 1.
    const float v = stat1 * 10;
    if (v <= 0) {
        go->SetActive(false);
        return;
    }
    go->SetActive(true);
    // 2.
    eng::GameObject* name = Child(*go, "StatName");
    eng::GameObject* value = name ? Child(*name, "StatValue") : nullptr;
    if (!value) return;
    auto* text = value->GetComponent<eng::Text>();
    if (text) text->text = Number(v);
    eng::GameObject* up = Child(*value, "StatUp");
    eng::GameObject* down = Child(*value, "StatDown");
    if (up) up->SetActive(false);
    if (down) down->SetActive(false);
    // 3.
    const float w = stat2 * 10;
    if (w < v) {
        if (text) text->color = betterColor;
        if (up) up->SetActive(true);
    } else if (w > v) {
        if (text) text->color = worstColor;
        if (down) down->SetActive(true);
    }
}

ComparableItemPlate& ComparableItemPlate::Bind(eng::GameObject& card, const UiLayout& layout) {
    auto& p = card.AddComponent<ComparableItemPlate>();
    p.itemIcoRect = &layout.Get<eng::RectTransform>("itemIcoRect");
    p.itemIcoRect->transform().localScale = eng::Vec3::One() * layout.Setting<float>("iconScale", 0.8f);
    p.onCharacterType = &layout.Object("onCharacterType");
    p.craftedType = &layout.Object("craftedType");
    p.comparingType = &layout.Object("comparingType");
    p.commonGradePlate = &layout.Object("commonGradePlate");
    p.unCommonGradePlate = &layout.Object("unCommonGradePlate");
    p.rareGradePlate = &layout.Object("rareGradePlate");
    p.epicPlate = &layout.Object("epicPlate");
    p.legendaryPlate = &layout.Object("legendaryPlate");
    p.itemName = &layout.TextOf("itemName");
    p.itemLvlText = &layout.TextOf("itemLvlText");
    p.dpsText = &layout.TextOf("dpsText");
    p.dpsDpsImageDescription = &layout.Object("dpsDpsImageDescription");
    p.healthDpsImageDescription = &layout.Object("healthDpsImageDescription");
    p.quantityImageDescription = &layout.Object("quantityImageDescription");
    p.betterDpsSprite = &layout.Object("betterDpsSprite");
    p.worstDpsSprite = &layout.Object("worstDpsSprite");
    p.plateInner = &layout.Get<eng::RectTransform>("PlateInner");
    const UiStyle& style = UiStyle::Get();
    p.betterColor = style.Named("good");
    p.worstColor = style.Named("bad");
    // The stat rows, one small layout each, in the order the card lists them.
    const std::pair<const char*, eng::Ref<eng::GameObject>*> fields[] = {
        {"healthStat", &p.healthStat},          {"critStat", &p.critStat},
        {"critDamageStat", &p.critDamageStat},  {"dodgeStat", &p.dodgeStat},
        {"accuracyStat", &p.accuracyStat},      {"armorStat", &p.armorStat},
        {"penetrationStat", &p.penetrationStat}};
    LayoutRows::Build(layout.Object("statRows"), layout.settings().value("rows", eng::Json::array()),
                      "menu/stat_row", "StatName", [&](const std::string& name, eng::GameObject& row) {
                          for (const auto& [widget, field] : fields)
                              if (name == widget) *field = &row;
                      });
    return p;
}
