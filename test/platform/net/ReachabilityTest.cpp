#include "net/Reachability.h"
#include <gtest/gtest.h>

TEST(Reachability, ReportsNoneOrLocalNetworkAndHonoursTheOverride) {
  auto& reachability = Reachability::sharedReachability();
  const int looked = reachability.internetConnectionStatus();
  EXPECT_TRUE(looked == Reachability::kNotReachable || looked == Reachability::kReachableViaWiFiNetwork);
  reachability.setStatusOverride(Reachability::kNotReachable);
  EXPECT_EQ(reachability.internetConnectionStatus(), Reachability::kNotReachable);
  reachability.setStatusOverride(Reachability::kReachableViaWiFiNetwork);
  EXPECT_EQ(reachability.internetConnectionStatus(), Reachability::kReachableViaWiFiNetwork);
  reachability.setStatusOverride(std::nullopt);
  EXPECT_EQ(reachability.internetConnectionStatus(), looked);
}
