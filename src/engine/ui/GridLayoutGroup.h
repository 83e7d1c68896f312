#pragma once
// Lays its active children out in cells, row by row from the upper left, in the layout pass. With
// fitContent its own height (or width, for a fixed row count) grows to hold every row, which is what a
// scrolling list of tiles needs.
#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace eng {

class GridLayoutGroup final : public Component {
public:
    template <class U>
    friend constexpr std::uint8_t HooksOf();
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    enum class Alignment { UpperLeft, UpperCenter, UpperRight };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 1;
    Alignment childAlignment = Alignment::UpperLeft;
    bool fitContent = false;

    /// Columns and rows for n children in the current width.
    std::pair<int, int> GridSize(int n) const;
    /// Sizes and places the children (and fits this rectangle).
    void Arrange();
};

}  // namespace eng
