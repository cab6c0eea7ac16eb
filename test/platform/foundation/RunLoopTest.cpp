#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include "foundation/NSTimer.h"
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"

namespace {
class RunLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { RunLoop::main().reset(std::make_shared<VirtualClock>(0)); }
  RunLoop& loop = RunLoop::main();
};
}  // namespace

TEST_F(RunLoopTest, RunsTasksInDeadlineOrderAndMovesTheVirtualClock) {
  std::vector<std::pair<int, double>> ran;
  loop.schedule(2.0, [&] { ran.push_back({2, loop.now()}); });
  loop.schedule(1.0, [&] { ran.push_back({1, loop.now()}); });
  loop.schedule(1.0, [&] { ran.push_back({3, loop.now()}); });  // ties keep their order
  auto cancelled = loop.schedule(1.5, [&] { ran.push_back({9, loop.now()}); });
  loop.cancel(cancelled);
  loop.advance(1.9);
  EXPECT_EQ(ran, (std::vector<std::pair<int, double>>{{1, 1.0}, {3, 1.0}}));
  EXPECT_DOUBLE_EQ(loop.now(), 1.9);
  loop.advance(0.1);
  ASSERT_EQ(ran.size(), 3u);
  EXPECT_EQ(ran[2].first, 2);
}

TEST_F(RunLoopTest, RepeatingTimerFiresOnExactMultiplesUntilInvalidated) {
  std::vector<double> fired;
  auto timer = NSTimer::scheduledTimerWithTimeInterval(0.02, true, [&](NSTimer& t) {
    fired.push_back(loop.now());
    if (fired.size() == 50) t.invalidate();
  });
  loop.advance(5);
  ASSERT_EQ(fired.size(), 50u);
  EXPECT_NEAR(fired.back(), 1.0, 1e-9);
  EXPECT_FALSE(timer->isValid());
  EXPECT_EQ(loop.pendingTaskCount(), 0u);
}

TEST_F(RunLoopTest, OneShotTimerKeepsItsCaptureAliveUntilItFires) {
  auto target = std::make_shared<int>(7);
  std::weak_ptr<int> watch = target;
  int seen = 0;
  NSTimer::scheduledTimerWithTimeInterval(5.0, false, [target, &seen](NSTimer&) { seen = *target; });
  target.reset();
  EXPECT_FALSE(watch.expired());
  loop.advance(5.0);
  EXPECT_EQ(seen, 7);
  EXPECT_TRUE(watch.expired());
}

TEST_F(RunLoopTest, VirtualTimeWaitsForBackgroundWorkBeforeMovingOn) {
  int answer = 0;
  double answeredAt = -1;
  loop.schedule(1.0, [&] {
    auto work = loop.beginBackgroundWork();
    std::thread([&, work] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      loop.post([&] { answer = 42, answeredAt = loop.now(); });
    }).detach();
  });
  loop.advance(10);
  EXPECT_EQ(answer, 42);
  EXPECT_DOUBLE_EQ(answeredAt, 1.0);
}
