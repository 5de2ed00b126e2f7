#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "game/Game.h"
#include "game/state/BrawnManager.h"

using eng::Prefs;

namespace {
// The store is a singleton for the process: each case starts from an empty store and
// re-reads through the lazy loads (markers make a fresh store look unloaded).
class BrawnManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGame();
    }
    BrawnManager& b = BrawnManager::Instance();
};
}  // namespace

TEST_F(BrawnManagerTest, FreshInstallReadsZeroesAndEmptyStamp) {
    EXPECT_EQ(b.Coins(), 0);
    EXPECT_EQ(b.Brawns(), 0);
    EXPECT_EQ(b.Levels(), 0);
    EXPECT_EQ(b.GetBrawnsTime(), "");
}

// The refill tops up to the cap and never lowers a count already above it (brawns won
// by a video stay until played).
TEST_F(BrawnManagerTest, TimedRefillIsCappedWhileRewardsAreNot) {
    struct Case { int count, add, expected; };
    for (Case c : {Case{10, 1, 10}, Case{9, 1, 10}, Case{8, 4, 10}, Case{3, 4, 7}, Case{20, 1, 20}, Case{11, 3, 11}}) {
        b.SetBrawns(c.count);
        b.AddBrawnByTime(c.add);
        EXPECT_EQ(b.Brawns(), c.expected) << c.count << "+" << c.add;
        EXPECT_EQ(Prefs::GetInt("TestBrawns"), c.expected);
    }
    b.SetBrawns(10);
    b.AddBrawns(5);
    EXPECT_EQ(b.Brawns(), 15);
}

TEST_F(BrawnManagerTest, WritesGoThroughAndFlushAtOnce) {
    b.SetCoins(200);
    b.DelCoins(300);
    EXPECT_EQ(b.Coins(), -100);
    EXPECT_EQ(Prefs::GetInt("TestCoins"), -100);
    b.NextLevel();
    EXPECT_EQ(Prefs::GetInt("TestLevels"), 1) << "the absent key counts as 0";
    b.SetGetBrawnsTime("12/23/26, 4:05:06 AM");
    EXPECT_FALSE(Prefs::Store().HasPendingWrites()) << "every write is flushed";
    EXPECT_EQ(Prefs::GetString("TestBrawnsTime"), "12/23/26, 4:05:06 AM");
}
