// The process-wide score state of one run: the best score of each test since launch, their sum and
// the flags shared with the score screens. Main thread only; nothing here is saved.
#pragma once
#include <optional>
#include <string>

extern int balanceScore;
extern int straightScore;
extern int handScore;
extern int alphabetScore;
extern int breathScore;
extern int beerpourScore;
extern int stackScore;
extern int combinedScore;   // always the sum of the seven bests above
extern std::optional<std::string> name;  // the player name; not set until the score screen sets it
extern bool isWiFiEnable;
extern bool isLocalStored;
extern int dateType;
extern int rank;
extern bool isSubmit;
extern int gameOverCounter;

// Raises `best` to `score` and adds the difference to `combinedScore`. The two forms below differ
// only in when they call it.
void raiseBest(int& best, int score);

// The tilt and hand-eye tests: an attempt at least as good as the best raises it. A negative score
// is shown as 0 while the best is still 0; the (possibly changed) score to show is returned.
int applyAttemptScore(int& best, int score);

// The screens that keep a running maximum: `oldScore` takes in `highScore`, and the best rises only
// when `oldScore` is strictly greater.
void applyRunningMaximum(int& best, int& oldScore, int highScore);
