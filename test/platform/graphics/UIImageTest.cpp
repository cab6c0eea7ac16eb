#include <gtest/gtest.h>
#include <cairo.h>
#include <filesystem>
#include <fstream>
#include "foundation/NSBundle.h"
#include "graphics/FontRules.h"
#include "graphics/ImageBitmap.h"
#include "graphics/UIImage.h"
#include "support/TempDir.h"

namespace {
// A bundle of its own in a temporary folder, holding one 139 x 44 picture and one broken file.
class UIImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FontRules::fontMap();  // the font rules come from the real bundle, whatever a test points it at
    // A folder of each test's own: tests run in parallel, and one of them removes its picture.
    dir_ = home_.path();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 139, 44);
    cairo_surface_write_to_png(surface, (dir_ / "probe-button.png").c_str());
    cairo_surface_destroy(surface);
    std::ofstream(dir_ / "probe-broken.png") << "not a picture";
    NSBundle::mainBundle().setResourcePath(dir_.string());
  }

  TempDir home_;
  std::filesystem::path dir_;
};
}  // namespace

TEST_F(UIImageTest, LoadsBundlePicturesOnceAndSizesThemInPoints) {
  auto image = UIImage::imageNamed("probe-button.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), CGSizeMake(139, 44));
  EXPECT_EQ(image->name(), "probe-button.png");
  std::filesystem::remove(dir_ / "probe-button.png");
  EXPECT_EQ(UIImage::imageNamed("probe-button.png"), image);  // from the cache
}

TEST_F(UIImageTest, MissingOrUnreadablePicturesGiveNull) {
  EXPECT_EQ(UIImage::imageNamed("probe-missing.png"), nullptr);
  EXPECT_EQ(UIImage::imageNamed("probe-broken.png"), nullptr);
  EXPECT_EQ(UIImage::imageNamed(""), nullptr);
  EXPECT_EQ(UIImage::imageWithContentsOfFile((dir_ / "probe-broken.png").string()), nullptr);
  EXPECT_EQ(UIImage::imageWithContentsOfFile((dir_ / "nothing.png").string()), nullptr);
}

TEST_F(UIImageTest, AStretchableCopySharesThePixelsAndLeavesTheOriginalAlone) {
  auto image = UIImage::imageWithContentsOfFile((dir_ / "probe-button.png").string());
  ASSERT_TRUE(image);
  auto stretchable = image->stretchableImageWithLeftCapWidth(6, 0);
  EXPECT_EQ(stretchable->bitmap(), image->bitmap());
  EXPECT_EQ(stretchable->leftCapWidth(), 6);
  EXPECT_EQ(stretchable->topCapHeight(), 0);
  EXPECT_EQ(stretchable->name(), image->name());
  EXPECT_EQ(image->leftCapWidth(), 0);
}
