#pragma once
// The bottom menu of page buttons. When first active it remembers where it sits and lets the pages
// refresh their attention marks on its buttons; it glides out of view for the heroes page and back.
#include <functional>
#include <map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class RectTransform;
}  // namespace eng

class BottomMenu : public eng::Component {
public:
    eng::Ref<eng::RectTransform> rt;
    eng::Vec2 startedAncoredPos;
    float easing = 0.5f;
    /// The pages' attention refreshes (the skills, inventory and shop pages add theirs when mounted).
    std::vector<std::function<void()>> attentionRefreshers;
    /// Each page button's attention mark, by page number.
    std::map<int, eng::Ref<eng::GameObject>> attentionMarks;

    void HideMenu();
    void ShowMenu();
    /// Runs every attention refresh.
    void RefreshAttention();
    /// The attention mark of a page's button, or null.
    eng::GameObject* AttentionMark(int pageId) const;
    /// Hidden (or on its way out).
    bool hidden() const { return hidden_; }

protected:
    void Start() override;
    void Update() override;

private:
    void Glide(eng::Vec2 to);
    eng::Vec2 from_, to_;
    float t_ = -1;
    bool hidden_ = false;
};
