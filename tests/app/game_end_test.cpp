// The end of the game: every save handed to the writer lands, and the writer's thread ends with the game
// rather than among the program's statics.
#include <gtest/gtest.h>

#include "TempGame.h"
#include "persistence/PlayerProgress.h"
#include "persistence/SaveWriter.h"
#include "progression/PlayerStats.h"

TEST(GameEnd, EverySaveLandsAndTheWriterEndsWithTheGame) {
    TempGame g;
    g.Launch();
    // A burst not waited for: the last of it may still be queued or being written when the game ends.
    for (int gold = 1000; gold <= 1040; ++gold) {
        PlayerStats::SetGold(gold);
        ASSERT_TRUE(PlayerProgress::SaveProgress(true));
    }
    ASSERT_TRUE(SaveWriter::Running());
    g.app.reset();
    EXPECT_FALSE(SaveWriter::Running());
    EXPECT_TRUE(PlayerProgress::lastSaveError.empty()) << PlayerProgress::lastSaveError;

    g.Launch();
    EXPECT_EQ(PlayerStats::GetGold(), 1040);
}
