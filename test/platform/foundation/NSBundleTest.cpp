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

TEST(NSBundleTest, ANameNeverLeadsOutOfTheBundle) {
  auto& bundle = NSBundle::mainBundle();
  const std::string saved = bundle.resourcePath();
  TempDir outer;
  const std::string root = outer.file("bundle");
  ASSERT_TRUE(NSFileManager::defaultManager().createDirectoryAtPath(root + "/sub"));
  ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(outer.file("outside.png"), "x"));
  ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(root + "/sub/in.png", "x"));
  bundle.setResourcePath(root);
  EXPECT_EQ(bundle.pathForResource("sub/in", "png"), root + "/sub/in.png");
  EXPECT_EQ(bundle.pathForResource("sub/../sub/in", "png"), root + "/sub/in.png");
  for (const std::string& name : {std::string("../outside"), std::string("sub/../../outside"), outer.file("outside")}) {
    EXPECT_FALSE(bundle.pathForResource(name, "png")) << name;
  }
  bundle.setResourcePath(saved);
}
