// Widgets: image fills, sliders and the grid layout.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Slider.h"
#include "ui_fixture.h"

using namespace eng;

namespace {

// Shoelace sum over the outline: the modulo joins the last point back to the first, and fabs drops
// the sign, so both winding directions give the same area. An empty list skips the loop and yields
// 0.
float FanArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::fabs(a) / 2;
}

// A point on an edge counts as inside, because a zero side value is neither negative nor positive.
// The bound i + 1 < size() keeps the unsigned arithmetic from wrapping, so a list of fewer than
// three points holds nothing.
bool Inside(const std::vector<Vec2>& fan, Vec2 q) {
    // Inside one of the fan's triangles around its first point.
    auto side = [](Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        float d1 = side(fan[0], fan[i], q), d2 = side(fan[i], fan[i + 1], q),
              d3 = side(fan[i + 1], fan[0], q);
        // Mixed signs mean q lies on different sides of the edges, hence outside. Testing for a
        // mix rather than for one sign accepts triangles of either winding.
        bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

TEST(ImageFill, FilledRegionMatchesTheFillAmount) {
    const Rect r{0, 0, 100, 100};
    using M = Image::FillMethod;
    struct Case {
        const char* name;
        M method;
        int origin;
        bool clockwise;
        float fill;
        float area;
        Vec2 in, out;  // a point that must be filled, one that must not
    };
    // Areas are the filled share of the 100 by 100 rect, and y grows upwards. For 3/8 clockwise
    // from the bottom, the sweep covers the lower left quadrant (2500) and then the triangle up to
    // the top left corner (1250), together 3750. A fill of 1.5 must give the same area as 1.
    const Case cases[] = {
        // The heal-kit cooldown mask and the death countdown are radial sweeps from the top.
        {"radial top quarter cw", M::Radial360, 2, true, 0.25f, 2500, {75, 75}, {25, 75}},
        {"radial top quarter ccw", M::Radial360, 2, false, 0.25f, 2500, {25, 75}, {75, 75}},
        {"radial bottom 3/8 cw", M::Radial360, 0, true, 0.375f, 3750, {10, 60}, {90, 40}},
        {"radial full", M::Radial360, 0, true, 1, 10000, {90, 10}, {-1, -1}},
        {"radial empty", M::Radial360, 0, true, 0, 0, {-1, -1}, {50, 50}},
        {"radial90 half", M::Radial90, 0, true, 0.5f, 5000, {10, 90}, {90, 10}},
        {"radial180 half", M::Radial180, 0, true, 0.5f, 5000, {10, 40}, {90, 40}},
        {"horizontal from left", M::Horizontal, 0, true, 0.3f, 3000, {29, 50}, {31, 50}},
        {"horizontal from right", M::Horizontal, 1, true, 0.3f, 3000, {71, 50}, {69, 50}},
        {"vertical overfilled", M::Vertical, 0, true, 1.5f, 10000, {50, 99}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image img;
        img.type = Image::Type::Filled;
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillClockwise = c.clockwise;
        img.fillAmount = c.fill;
        auto fan = img.FillPolygon(r);
        EXPECT_NEAR(FanArea(fan), c.area, 1);
        // A negative x marks a sample that does not apply: an empty fill has no inside point and a
        // full one no outside point.
        if (c.in.x >= 0) {
            EXPECT_TRUE(Inside(fan, c.in));
        }
        if (c.out.x >= 0) {
            EXPECT_FALSE(Inside(fan, c.out));
        }
    }
}

TEST_F(UiTest, SliderClampsRoundsAndDrivesItsFill) {
    auto& track = Place("bar", nullptr, {0.5f, 0.5f}, {}, {500, 40});
    auto& fill = Place("fill", &track.gameObject(), {0, 0}, {}, {0, 0});
    fill.anchorMax.y = 1;  // the bar spans the track's height; the slider drives its width
    auto& s = track.gameObject().AddComponent<Slider>();
    s.fillRect = &fill;
    s.maxValue = 10;
    std::vector<float> changes;
    s.onValueChanged.Subscribe([&](float v) { changes.push_back(v); });
    s.SetValue(4);
    // The anchor moves inside SetValue itself, before any layout pass: 4 of 10 is 0.4.
    EXPECT_NEAR(fill.anchorMax.x, 0.4f, 1e-6f);
    s.SetValue(25);
    EXPECT_EQ(s.value(), 10);
    s.SetValue(10);  // no change, no event
    s.wholeNumbers = true;
    s.SetValue(6.6f);
    EXPECT_EQ(s.value(), 7);
    // Handlers get the value after clamping and rounding: 25 arrives as 10 and 6.6 as 7, while the
    // repeated 10 is silent.
    EXPECT_EQ(changes, (std::vector<float>{4, 10, 7}));
    Layout();
    // The 500 wide track is centred on x 540, so it starts at 290, and 7 of 10 fills 350 of it.
    ExpectRect(fill.ScreenRect(), {290, 940, 350, 40});
    // Pressing a quarter along the track sets a quarter of the range.
    s.wholeNumbers = false;
    // 125 of 500 is a quarter, giving 2.5 of 10. Whole numbers had to be switched off first, or
    // 2.5 would be rounded.
    Tap(290 + 125, 960);
    EXPECT_NEAR(s.value(), 2.5f, 1e-3f);
}

TEST_F(UiTest, GridPlacesTilesInRowsAndGrowsToHoldThem) {
    auto& list = Place("list", nullptr, {0.5f, 1}, {0, 0}, {340, 0});
    auto& grid = list.gameObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 100};
    grid.spacing = {20, 10};
    grid.paddingLeft = 10;
    grid.paddingTop = 5;
    grid.paddingBottom = 5;
    grid.fitContent = true;
    std::vector<RectTransform*> tiles;
    for (int i = 0; i < 5; ++i)
        tiles.push_back(&Place("tile" + std::to_string(i), &list.gameObject(), {}, {}, {}));
    tiles[4]->gameObject().SetActive(false);  // hidden tiles leave no gap
    Layout();
    // The added 20 is there because the last column needs no gap after it. Four visible tiles in
    // two columns make two rows.
    EXPECT_EQ(grid.GridSize(4), (std::pair<int, int>{2, 2}));  // (340 - 10 + 20) / 120 = 2 columns
    EXPECT_NEAR(list.size().y, 5 + 100 + 10 + 100 + 5, 1e-4f);
    const float left = 540 - 170, top = 1920;
    ExpectRect(tiles[0]->ScreenRect(), {left + 10, top - 105, 100, 100});
    ExpectRect(tiles[1]->ScreenRect(), {left + 130, top - 105, 100, 100});
    // The fourth visible tile sits in column 1, row 1: x is 10 + 100 + 20 = 130, and its lower
    // edge is 5 + 100 + 10 + 100 = 215 below the top.
    ExpectRect(tiles[3]->ScreenRect(), {left + 130, top - 215, 100, 100});
}

}  // namespace
