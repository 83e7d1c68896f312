// The visual component's fall: a death tips the figure over on game time, a revival stands it at once.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/visual/Visual.h"

namespace {

TEST(VisualFall, TipsOverOnGameTimeAndStandsAtOnceWhenRevived) {
    eng::Engine engine;
    auto& v = engine.scene().CreateObject("walker").AddComponent<eng::Visual>("walker");
    v.fallSeconds = 0.8f;
    engine.Run(0.5);
    EXPECT_EQ(v.fall(), 0);
    v.SetDown(true);
    engine.Run(0.4);
    EXPECT_NEAR(v.fall(), 0.5f, 0.05f);
    // A second death call does not restart the fall.
    v.SetDown(true);
    EXPECT_NEAR(v.fall(), 0.5f, 0.05f);
    // Paused, it stays where it is.
    eng::Time::setTimeScale(0);
    engine.Run(1);
    eng::Time::setTimeScale(1);
    EXPECT_NEAR(v.fall(), 0.5f, 0.05f);
    engine.Run(1);
    EXPECT_EQ(v.fall(), 1);
    v.SetDown(false);
    EXPECT_FALSE(v.down());
    EXPECT_EQ(v.fall(), 0);
    // No fall time: down at once.
    v.fallSeconds = 0;
    v.SetDown(true);
    EXPECT_EQ(v.fall(), 1);
}

}  // namespace
