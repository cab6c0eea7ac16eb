#include <gtest/gtest.h>
#include <vector>
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"
#include "sensors/UIAccelerometer.h"
#include "sensors/UIAccelerometerDelegate.h"
#include "sensors/UIDevice.h"

namespace {
class Recorder : public UIAccelerometerDelegate {
 public:
  void accelerometerDidAccelerate(UIAccelerometer&, const UIAcceleration& a) override { samples.push_back(a); }
  std::vector<UIAcceleration> samples;
};

class UIAccelerometerTest : public ::testing::Test {
 protected:
  void SetUp() override { RunLoop::main().reset(std::make_shared<VirtualClock>(0)); }

  UIAccelerometer& accelerometer = UIAccelerometer::sharedAccelerometer();
  RunLoop& loop = RunLoop::main();
};
}  // namespace

TEST_F(UIAccelerometerTest, ReportsTheCurrentTiltAtExactlyTheIntervalOnlyWhileItHasADelegate) {
  auto recorder = std::make_shared<Recorder>();
  accelerometer.setUpdateInterval(0.02);
  loop.advance(1);
  EXPECT_EQ(loop.pendingTaskCount(), 0u);  // no delegate, no timer

  accelerometer.setDelegate(recorder);
  accelerometer.setCurrentAcceleration(0.05, -0.2, -0.97);
  loop.advance(1.0);
  ASSERT_EQ(recorder->samples.size(), 50u);
  for (std::size_t i = 0; i < recorder->samples.size(); ++i) {
    EXPECT_NEAR(recorder->samples[i].timestamp, 1.0 + 0.02 * static_cast<double>(i + 1), 1e-9) << i;
  }
  EXPECT_EQ(recorder->samples.back().x, 0.05);
  EXPECT_EQ(recorder->samples.back().y, -0.2);
  EXPECT_EQ(recorder->samples.back().z, -0.97);

  accelerometer.setDelegate(nullptr);
  loop.advance(1);
  EXPECT_EQ(recorder->samples.size(), 50u);
  EXPECT_EQ(loop.pendingTaskCount(), 0u);
}

TEST_F(UIAccelerometerTest, ANewIntervalRestartsTheTimerAndZeroMeansAHundredASecond) {
  auto recorder = std::make_shared<Recorder>();
  accelerometer.setUpdateInterval(0.025);
  accelerometer.setDelegate(recorder);
  loop.advance(0.06);  // two reports, at 0.025 and 0.05
  accelerometer.setUpdateInterval(0);
  loop.advance(0.1);
  ASSERT_EQ(recorder->samples.size(), 12u);
  EXPECT_NEAR(recorder->samples[2].timestamp, 0.07, 1e-9);
  EXPECT_NEAR(recorder->samples.back().timestamp, 0.16, 1e-9);
}

TEST_F(UIAccelerometerTest, ADelegateThatIsGoneStopsTheReports) {
  auto recorder = std::make_shared<Recorder>();
  accelerometer.setUpdateInterval(0.02);
  accelerometer.setDelegate(recorder);
  recorder.reset();
  loop.advance(0.1);
  EXPECT_EQ(accelerometer.delegate(), nullptr);
  EXPECT_EQ(loop.pendingTaskCount(), 0u);
}

TEST_F(UIAccelerometerTest, TheDeviceIsHeldTheWayGravityPulls) {
  struct Case {
    double x, y, z;
    UIDeviceOrientation orientation;
  } cases[] = {
      {0, 0, -1, UIDeviceOrientation::FaceUp},
      {0, -1, 0, UIDeviceOrientation::Portrait},
      {0, 0.9, -0.3, UIDeviceOrientation::PortraitUpsideDown},
      {-1, 0, 0, UIDeviceOrientation::LandscapeLeft},
      {0.6, 0.55, 0, UIDeviceOrientation::LandscapeLeft},  // no clear axis: the last answer stays
      {1, 0, 0, UIDeviceOrientation::LandscapeRight},
      {0, 0, 1, UIDeviceOrientation::FaceDown},
  };
  for (const auto& c : cases) {
    accelerometer.setCurrentAcceleration(c.x, c.y, c.z);
    EXPECT_EQ(UIDevice::currentDevice().orientation(), c.orientation) << c.x << " " << c.y << " " << c.z;
  }
  EXPECT_FALSE(UIDevice::currentDevice().model().empty());
}
