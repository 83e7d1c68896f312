#pragma once
// One chapter of the chapter selection.
#include "data/ChapterDataScriptAble.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng
class SelectChapter;

class ChapterPlate : public eng::Component {
public:
    ChapterRef itemDb;
    eng::Ref<eng::Text> descriptionText, nameText;
    eng::Ref<eng::GameObject> lockedText, diffIndicator, diffTriangle, btnEnter, btnGray, comingSoonText;
    eng::Ref<eng::Image> chapterSprite;
    eng::Ref<SelectChapter> sc;

    void EnterClick();
    /// The locked chapter's button: the selection says what opens it; a chapter coming soon says nothing.
    void GrayClick();

    static eng::Template MakeTemplate();
};
