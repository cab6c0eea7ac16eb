#include "foundation/AppHome.h"
#include <gtest/gtest.h>
#include "foundation/NSFileManager.h"
#include "support/TempDir.h"

TEST(AppHomeTest, SetUpCreatesTheSandboxFolders) {
  TempDir dir;
  ASSERT_TRUE(AppHome::setUp(dir.file("home/")));
  EXPECT_EQ(AppHome::path(), dir.file("home"));
  EXPECT_EQ(AppHome::documentsDirectory(), dir.file("home/Documents"));
  EXPECT_EQ(AppHome::temporaryDirectory(), dir.file("home/tmp"));
  EXPECT_EQ(AppHome::preferencesDirectory(), dir.file("home/Library/Preferences"));
  const auto& files = NSFileManager::defaultManager();
  for (const auto& folder : {AppHome::documentsDirectory(), AppHome::temporaryDirectory(), AppHome::preferencesDirectory()}) {
    EXPECT_TRUE(files.fileExistsAtPath(folder)) << folder;
  }
}

TEST(AppHomeTest, MarkerFilesAreCreatedReplacedAndRemoved) {
  TempDir dir;
  ASSERT_TRUE(AppHome::setUp(dir.path()));
  const auto& files = NSFileManager::defaultManager();
  const std::string marker = AppHome::documentsDirectory() + "/contest1.dat";
  EXPECT_FALSE(files.fileExistsAtPath(marker));
  ASSERT_TRUE(files.createFileAtPath(marker, "old contents"));
  ASSERT_TRUE(files.createFileAtPath(marker));  // an existing file is replaced by an empty one
  EXPECT_EQ(files.contentsAtPath(marker), "");
  ASSERT_TRUE(files.writeFile(marker, "abc", false));
  EXPECT_EQ(files.contentsAtPath(marker), "abc");
  EXPECT_TRUE(files.removeItemAtPath(marker));
  EXPECT_FALSE(files.fileExistsAtPath(marker));
  EXPECT_FALSE(files.removeItemAtPath(marker));
  EXPECT_FALSE(files.contentsAtPath(marker));
}

TEST(AppHomeTest, AnUnwritableHomeFailsWithoutThrowing) {
  TempDir dir;
  const auto& files = NSFileManager::defaultManager();
  ASSERT_TRUE(files.createFileAtPath(dir.file("file")));
  EXPECT_FALSE(AppHome::setUp(dir.file("file/home")));  // a file where a folder should be: even root fails
  const std::string marker = AppHome::documentsDirectory() + "/tapjoyDownloadTracked";
  EXPECT_FALSE(files.createFileAtPath(marker));
  EXPECT_FALSE(files.writeFile(marker, "x", false));
  EXPECT_FALSE(files.fileExistsAtPath(marker));
  EXPECT_FALSE(files.removeItemAtPath(marker));
}
