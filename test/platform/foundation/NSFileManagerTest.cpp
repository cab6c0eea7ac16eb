#include "foundation/NSFileManager.h"
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <string>
#include "support/TempDir.h"

TEST(NSFileManagerTest, WrittenFilesFollowTheUmaskWhetherReplacedOrNot) {
  TempDir dir;
  const auto& files = NSFileManager::defaultManager();
  for (mode_t mask : {mode_t(077), mode_t(022)}) {
    const mode_t saved = ::umask(mask);
    ASSERT_TRUE(files.writeFile(dir.file("replaced"), "x", true));
    ASSERT_TRUE(files.writeFile(dir.file("in-place" + std::to_string(mask)), "x", false));
    ::umask(saved);
    for (const std::string& name : {std::string("replaced"), "in-place" + std::to_string(mask)}) {
      struct stat info {};
      ASSERT_EQ(::stat(dir.file(name).c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 0777, 0644u & ~mask) << name << " under umask " << std::oct << mask;
    }
  }
}
