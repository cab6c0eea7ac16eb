#include <gtest/gtest.h>
#include "app/ScoreState.h"

namespace {
void resetScores() {
  balanceScore = straightScore = handScore = alphabetScore = breathScore = beerpourScore = stackScore = 0;
  combinedScore = 0;
}

int sumOfBests() {
  return balanceScore + straightScore + handScore + alphabetScore + breathScore + beerpourScore + stackScore;
}
}  // namespace

TEST(ScoreState, AttemptScoresRaiseTheBestAndKeepTheSum) {
  resetScores();
  EXPECT_EQ(applyAttemptScore(balanceScore, 700), 700);
  EXPECT_EQ(balanceScore, 700);
  EXPECT_EQ(combinedScore, 700);
  applyAttemptScore(balanceScore, 500);
  EXPECT_EQ(balanceScore, 700);
  applyAttemptScore(balanceScore, 700);
  EXPECT_EQ(combinedScore, 700);
  applyAttemptScore(straightScore, 300);
  EXPECT_EQ(combinedScore, 1000);
  EXPECT_EQ(combinedScore, sumOfBests());
}

TEST(ScoreState, NegativeHandEyeScoreShowsZeroOnlyWhileTheBestIsZero) {
  resetScores();
  EXPECT_EQ(applyAttemptScore(handScore, -3), 0);
  EXPECT_EQ(handScore, 0);
  applyAttemptScore(handScore, 40);
  EXPECT_EQ(applyAttemptScore(handScore, -3), -3);
  EXPECT_EQ(handScore, 40);
  EXPECT_EQ(combinedScore, 40);
}

TEST(ScoreState, RunningMaximumRaisesOnlyWhenStrictlyGreater) {
  resetScores();
  int oldScore = 0;
  applyRunningMaximum(alphabetScore, oldScore, 120);
  EXPECT_EQ(alphabetScore, 120);
  applyRunningMaximum(alphabetScore, oldScore, 80);  // the screen's maximum stays 120
  EXPECT_EQ(oldScore, 120);
  EXPECT_EQ(alphabetScore, 120);
  int otherScreen = 0;
  applyRunningMaximum(alphabetScore, otherScreen, 120);  // equal: nothing changes
  EXPECT_EQ(combinedScore, 120);
  applyRunningMaximum(stackScore, otherScreen, 50);
  EXPECT_EQ(otherScreen, 120);  // a running maximum never falls
  EXPECT_EQ(stackScore, 120);
  EXPECT_EQ(combinedScore, sumOfBests());
}
