#include "foundation/NSUserDefaults.h"
#include <gtest/gtest.h>
#include "foundation/AppHome.h"
#include "foundation/LaunchContext.h"
#include "foundation/NSFileManager.h"
#include "support/TempDir.h"

namespace {
class NSUserDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(AppHome::setUp(home_.path())); }
  // A new launch on the same home reads the file again.
  void relaunch() {
    LaunchContext::begin();
    ASSERT_TRUE(AppHome::setUp(home_.path()));
  }
  NSUserDefaults& defaults() { return NSUserDefaults::standardUserDefaults(); }

  TempDir home_;
};
}  // namespace

TEST_F(NSUserDefaultsTest, ValuesSurviveAReload) {
  EXPECT_FALSE(defaults().stringForKey("PLAYER_NAME"));
  EXPECT_EQ(defaults().integerForKey("PLAYER_SCORE"), 0);
  EXPECT_FALSE(defaults().boolForKey("FIRST_TIME"));

  defaults().setObjectForKey("Player", "PLAYER_NAME");
  defaults().setIntegerForKey(1234, "PLAYER_SCORE");
  defaults().setBoolForKey(true, "FIRST_TIME");
  EXPECT_TRUE(defaults().synchronize());
  EXPECT_TRUE(NSFileManager::defaultManager().fileExistsAtPath(NSUserDefaults::filePath()));
  EXPECT_EQ(NSUserDefaults::filePath().rfind(AppHome::preferencesDirectory() + "/", 0), 0u);

  relaunch();
  EXPECT_EQ(defaults().stringForKey("PLAYER_NAME"), "Player");
  EXPECT_EQ(defaults().integerForKey("PLAYER_SCORE"), 1234);
  EXPECT_TRUE(defaults().boolForKey("FIRST_TIME"));
  EXPECT_EQ(defaults().stringForKey("PLAYER_SCORE"), "1234");

  defaults().removeObjectForKey("PLAYER_NAME");
  relaunch();
  EXPECT_FALSE(defaults().stringForKey("PLAYER_NAME"));

  // A fresh home has fresh defaults.
  TempDir other;
  ASSERT_TRUE(AppHome::setUp(other.path()));
  EXPECT_EQ(defaults().integerForKey("PLAYER_SCORE"), 0);
}

TEST_F(NSUserDefaultsTest, ACorruptFileReadsAsEmptyAndStaysUntilAValueIsSet) {
  const auto& files = NSFileManager::defaultManager();
  const std::string path = NSUserDefaults::filePath();
  ASSERT_TRUE(files.createFileAtPath(path, "bplist00 not really"));
  relaunch();
  EXPECT_FALSE(defaults().stringForKey("PLAYER_NAME"));
  EXPECT_TRUE(defaults().synchronize());
  EXPECT_EQ(files.contentsAtPath(path), "bplist00 not really");

  defaults().setIntegerForKey(7, "PLAYER_SCORE");
  relaunch();
  EXPECT_EQ(defaults().integerForKey("PLAYER_SCORE"), 7);
}

TEST_F(NSUserDefaultsTest, RegisteredDefaultsAnswerOnlyForMissingKeysAndAreNotStored) {
  defaults().registerDefaults({{"FIRST_TIME", true}, {"PLAYER_SCORE", 5}});
  EXPECT_TRUE(defaults().boolForKey("FIRST_TIME"));
  defaults().setIntegerForKey(9, "PLAYER_SCORE");
  EXPECT_EQ(defaults().integerForKey("PLAYER_SCORE"), 9);
  auto stored = PropertyList::dictionaryWithContentsOfFile(NSUserDefaults::filePath());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->objectForKey("FIRST_TIME"), nullptr);
  relaunch();
  EXPECT_FALSE(defaults().boolForKey("FIRST_TIME"));
}

TEST_F(NSUserDefaultsTest, AnUnwritableHomeKeepsValuesInMemoryAndReportsIt) {
  TempDir dir;
  ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(dir.file("file")));
  EXPECT_FALSE(AppHome::setUp(dir.file("file/home")));
  defaults().setObjectForKey("Player", "PLAYER_NAME");
  EXPECT_EQ(defaults().stringForKey("PLAYER_NAME"), "Player");
  EXPECT_FALSE(defaults().synchronize());
}
