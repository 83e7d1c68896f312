#include "ui/menu/ChapterPlate.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UiLayout.h"
#include "ui/menu/SelectChapter.h"

void ChapterPlate::EnterClick() {
    if (SelectChapter* s = sc.Get(); s && itemDb) s->PlayGame(itemDb->id);
}

void ChapterPlate::GrayClick() {
    SelectChapter* s = sc.Get();
    const eng::GameObject* locked = lockedText.Get();
    if (s && itemDb && locked && locked->activeSelf()) s->LockedClick(itemDb->id + 1);
}

eng::Template ChapterPlate::MakeTemplate() {
    return eng::Template("ChapterPlate", [](eng::GameObject& root) {
        UiLayout layout(root, "menu/chapter_plate");
        auto& p = root.AddComponent<ChapterPlate>();
        p.descriptionText = &layout.TextOf("descriptionText");
        p.nameText = &layout.TextOf("nameText");
        p.lockedText = &layout.Object("lockedText");
        p.diffIndicator = &layout.Object("diffIndicator");
        p.diffTriangle = &layout.Object("diffTriangle");
        p.btnEnter = &layout.Object("btnEnter");
        p.btnGray = &layout.Object("btnGray");
        p.comingSoonText = &layout.Object("comingSoonText");
        p.chapterSprite = &layout.Get<eng::Image>("chapterSprite");
        layout.OnClick("btnEnter", p, &ChapterPlate::EnterClick);
        layout.OnClick("btnGray", p, &ChapterPlate::GrayClick);
    });
}
