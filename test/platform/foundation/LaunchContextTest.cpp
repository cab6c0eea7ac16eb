#include "foundation/LaunchContext.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "foundation/LaunchGlobal.h"
#include "foundation/NSBundle.h"
#include "foundation/URLOpener.h"

namespace {
// Sees, as it goes, which bundle folder its launch had.
struct BundleWitness {
  std::string* seen;
  ~BundleWitness() { *seen = NSBundle::mainBundle().resourcePath(); }
};
LaunchGlobal<std::shared_ptr<BundleWitness>> held{nullptr};
}  // namespace

TEST(LaunchContext, AnEndedLaunchKeepsNeitherItsGlobalsNorItsOpenerNorItsBundleFolder) {
  const std::string located = NSBundle::mainBundle().resourcePath();
  std::string seenByTheGlobal;
  auto token = std::make_shared<int>(0);
  std::weak_ptr<int> handlerToken = token;
  LaunchContext::begin();
  NSBundle::mainBundle().setResourcePath("/launch/bundle");
  URLOpener::setHandler([token](const std::string&) { return true; });
  token.reset();
  held = std::make_shared<BundleWitness>(&seenByTheGlobal);
  std::weak_ptr<BundleWitness> witness = held.get();

  LaunchContext::end();
  EXPECT_TRUE(witness.expired());
  EXPECT_EQ(held.get(), nullptr);
  EXPECT_EQ(seenByTheGlobal, "/launch/bundle");  // the globals go while the launch's parts are still there
  EXPECT_TRUE(handlerToken.expired());
  EXPECT_EQ(NSBundle::mainBundle().resourcePath(), located);
}
