// Every test starts from a cold launch context and leaves nothing of its own to the next, also when
// the whole suite runs shuffled in one process.
#include <gtest/gtest.h>
#include "foundation/LaunchContext.h"

namespace {
class FreshLaunchPerTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { LaunchContext::begin(); }
  void OnTestEnd(const ::testing::TestInfo&) override { LaunchContext::end(); }
};

const bool installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshLaunchPerTest);
  return true;
}();
}  // namespace
