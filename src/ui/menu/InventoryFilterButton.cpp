#include "ui/menu/InventoryFilterButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

void InventoryFilterButton::Start() {
    // A layout button draws its face on a child over the edge; the face is what changes.
    if (!image) {
        eng::Transform* face = transform().Find("Face");
        image = face ? face->gameObject().GetComponent<eng::Image>() : GetComponent<eng::Image>();
    }
    if (selected)
        Select();
    else
        UnSelect();
}

void InventoryFilterButton::Show(bool on) {
    eng::Image* img = image.Get();
    if (!img) return;
    const std::string& sprite = on ? selectedSprite : unSelectedSprite;
    if (!sprite.empty()) img->sprite = sprite;
    img->color = on ? selectedColor : unSelectedColor;
}

void InventoryFilterButton::Select() {
    selected = true;
    Show(true);
}

void InventoryFilterButton::UnSelect() {
    selected = false;
    Show(false);
}
