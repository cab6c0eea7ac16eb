#include "AudioViews/MeterTable.h"
#include <gtest/gtest.h>

TEST(MeterTableTest, MapsDecibelsOntoTheRootCurve) {
  const MeterTable table(-80, 400, 2.0);
  const std::pair<float, float> cases[] = {
      {-100, 0},     {-80.5f, 0},   {-80, 0},        {-79.9f, 0.0015f}, {-60, 0.0301f}, {-40, 0.1001f},
      {-20, 0.3188f}, {-10, 0.5680f}, {-6, 0.7155f}, {-3, 0.8508f},     {-1, 0.9549f},  {-0.1f, 1},
      {0, 1},         {2, 1},
  };
  for (const auto& [dB, value] : cases) EXPECT_NEAR(table.ValueAt(dB), value, 0.00005) << dB;
}
