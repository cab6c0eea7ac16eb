// Plays the application one frame at a time twice, the frames composed from their changes in one run
// and whole in the other, to tell that the first kind shows what the second does.
#pragma once
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <vector>
#include "harness/AppTester.h"

namespace framesBothWays {
using Step = std::function<void(AppTester& app)>;

// The launched application driven frame by frame (1/60 s each), each step done before the frame it is
// keyed by (one keyed by `frames` after the last), every frame composed at `scale`, whole or from its
// changes; every `every`th frame kept.
std::vector<std::vector<unsigned char>> play(int scale, bool whole, int frames, int every,
                                             const std::map<int, Step>& steps);

// Both runs at `scale`: every kept frame the same to 2 steps a channel.
::testing::AssertionResult match(int scale, int frames, int every, const std::map<int, Step>& steps);
}  // namespace framesBothWays
