#include "foundation/NSBundle.h"
#include <gtest/gtest.h>
#include "foundation/NSFileManager.h"
#include "support/TempDir.h"

TEST(NSBundleTest, ReadsTheIdentifierFromInfoPlistOncePerFolder) {
  auto& bundle = NSBundle::mainBundle();
  TempDir dir;
  bundle.setResourcePath(dir.path());
  EXPECT_EQ(bundle.bundleIdentifier(), "");  // no Info.plist
  EXPECT_TRUE(bundle.infoDictionary().isDictionary());

  PropertyList info(PropertyList::Dictionary{{"CFBundleIdentifier", "com.orvanex.kvorra"}, {"CFBundleVersion", "2.0"}});
  ASSERT_TRUE(info.writeFile(dir.file("Info.plist"), PropertyList::Format::XML));
  EXPECT_EQ(bundle.bundleIdentifier(), "");  // read once: the missing file was remembered
  bundle.setResourcePath(dir.path());
  EXPECT_EQ(bundle.bundleIdentifier(), "com.orvanex.kvorra");
  EXPECT_EQ(*bundle.objectForInfoDictionaryKey("CFBundleVersion")->string(), "2.0");
  EXPECT_EQ(bundle.objectForInfoDictionaryKey("Nope"), nullptr);
  EXPECT_EQ(bundle.pathForResource("Info", "plist"), dir.file("Info.plist"));
  EXPECT_FALSE(bundle.pathForResource("Missing", "png"));
}
