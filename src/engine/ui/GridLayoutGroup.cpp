/*
 * Lays out the active children that have a rectangle in rows, left to right and top to bottom.
 * Arrange collects them, takes the columns and rows from GridSize, fits its own rectangle to them
 * if fitContent is set, then overwrites each child's anchors, size and position.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
std::vector<RectTransform*> Cells(const GameObject& go) {
    std::vector<RectTransform*> out;
    for (Transform* ch : go.transform().children()) {
        GameObject& c = ch->gameObject();
        if (c.destroyed() || !c.activeSelf()) continue;
        if (auto* rt = c.GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}
}  // namespace

std::pair<int, int> GridLayoutGroup::GridSize(int n) const {
    if (n <= 0) return {0, 0};
    int cols = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cols = std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        // Rounds up, and filling by row can leave fewer rows than asked: 4 cells with a count of 3
        // give 2 columns, so 2 rows.
        cols = (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount);
    } else if (auto* rt = GetComponent<RectTransform>()) {
        float avail = rt->rect().width - paddingLeft - paddingRight;
        float step = cellSize.x + spacing.x;
        // The last column needs no spacing after it, hence the added one: 320 available, cells of
        // 100 and spacing 10 give 330 / 110 = 3. The small term keeps a rounding error from losing
        // a column.
        cols = step > 0 ? std::max(1, static_cast<int>(std::floor((avail + spacing.x) / step + 1e-4f))) : 1;
    }
    cols = std::min(cols, n);
    return {cols, (n + cols - 1) / cols};
}

void GridLayoutGroup::Arrange() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    std::vector<RectTransform*> cells = Cells(gameObject());
    auto [cols, rows] = GridSize(static_cast<int>(cells.size()));
    if (fitContent && rows > 0) {
        Rect parent = rt->parentRect();
        if (constraint == Constraint::FixedRowCount) {
            float need = paddingLeft + paddingRight + cols * cellSize.x + (cols - 1) * spacing.x;
            // sizeDelta is what the size adds to the anchors' span: needing 640 in a parent of
            // 1000 stretched fully gives -360.
            rt->sizeDelta.x = need - parent.width * (rt->anchorMax.x - rt->anchorMin.x);
        } else {
            float need = paddingTop + paddingBottom + rows * cellSize.y + (rows - 1) * spacing.y;
            rt->sizeDelta.y = need - parent.height * (rt->anchorMax.y - rt->anchorMin.y);
        }
        rt->Sync();
    }
    Rect r = rt->rect();
    float gridWidth = cols * cellSize.x + std::max(0, cols - 1) * spacing.x;
    float avail = r.width - paddingLeft - paddingRight;
    float shift = 0;
    if (childAlignment == Alignment::UpperCenter)
        shift = (avail - gridWidth) / 2;
    else if (childAlignment == Alignment::UpperRight)
        shift = avail - gridWidth;
    for (size_t i = 0; i < cells.size(); ++i) {
        RectTransform* c = cells[i];
        // With no cells cols is 0, but then the loop never gets here to divide by it.
        int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
        c->anchorMin = c->anchorMax = {0, 1};
        c->sizeDelta = cellSize;
        float left = paddingLeft + shift + col * (cellSize.x + spacing.x);
        float top = paddingTop + row * (cellSize.y + spacing.y);
        // Offsets run from the parent's top-left corner with y upwards, so rows go negative; the
        // pivot term turns the cell's corner into its pivot point.
        c->setAnchoredPosition({left + cellSize.x * c->pivot.x, -(top + cellSize.y * (1 - c->pivot.y))});
    }
}

}  // namespace eng
