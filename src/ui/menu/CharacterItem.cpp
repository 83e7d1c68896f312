#include "ui/menu/CharacterItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UiLayout.h"
#include "ui/UiStyle.h"
#include "ui/menu/ChangeHero.h"

void CharacterItem::Start() {
    const CharacterDataScriptAble* hero = heroItem ? heroItem->heroDbLink.get() : nullptr;
    if (!hero) return;
    if (eng::Image* a = avatar.Get()) a->sprite = hero->Avatar();
    if (eng::Transform* n = transform().Find("nameText"))
        if (auto* t = n->gameObject().GetComponent<eng::Text>()) t->text = hero->Name();
    if (eng::GameObject* p = purchasedBg.Get()) p->SetActive(heroItem->purchased);
    if (eng::GameObject* l = lockMark.Get()) l->SetActive(!heroItem->purchased);
    if (heroItem->choosed) {
        selected = true;
        Select();
    } else {
        Tint(notSelectedColor);
    }
}

void CharacterItem::Tint(const eng::Color& c) {
    if (auto* img = GetComponent<eng::Image>()) img->color = c;
}

void CharacterItem::Select() {
    if (ChangeHero* p = parent.Get()) p->HeroClick(*this);
    selected = true;
    Tint(selectedColor);
}

void CharacterItem::UnSelect() {
    selected = false;
    Tint(notSelectedColor);
}

void CharacterItem::SetPurchasedState() {
    if (eng::GameObject* p = purchasedBg.Get()) p->SetActive(true);
    if (eng::GameObject* l = lockMark.Get()) l->SetActive(false);
}

eng::Template CharacterItem::MakeTemplate() {
    return eng::Template("CharacterItem", [](eng::GameObject& root) {
        UiLayout layout(root, "menu/hero_tile");
        auto& c = root.AddComponent<CharacterItem>();
        c.avatar = &layout.Get<eng::Image>("avatar");
        c.purchasedBg = &layout.Object("purchasedBg");
        c.lockMark = &layout.Object("lockMark");
        c.selectedColor =
            UiStyle::Get().ColorOf(layout.settings().value("selectedColor", eng::Json("#2c8fdc")),
                                   "menu/hero_tile: settings.selectedColor");
        c.notSelectedColor = UiStyle::Get().Named("tile");
        root.AddComponent<eng::Button>();
        layout.OnClick("CharacterItem", c, &CharacterItem::Select);
    });
}
