#include <gtest/gtest.h>
#include <cairo.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>
#include "graphics/FrameBuffer.h"
#include "graphics/ImageBitmap.h"
#include "graphics/UIImage.h"
#include "support/GoldenImage.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "ui/UIView.h"

namespace {
// Every canvas operation and font once, as a person would check them by eye.
class SceneView : public UIView {
 public:
  SceneView() : UIView(CGRectMake(0, 0, 320, 480)) { setBackgroundColor(UIColor::colorWithRed(0.9f, 0.9f, 0.8f, 1)); }
  void drawRect(Canvas& c, const CGRect&) override {
    c.fillVerticalGradient(CGRectMake(0, 0, 320, 44), UIColor::colorWithRed(0.5f, 0.6f, 0.8f, 1),
                           UIColor::colorWithRed(0.2f, 0.3f, 0.5f, 1));
    c.drawText("Title", CGRectMake(0, 10, 320, 30), UIFont::boldSystemFontOfSize(20), UIColor::whiteColor(),
               UITextAlignment::Center);
    c.fillRoundedRect(CGRectMake(20, 60, 130, 60), 10, UIColor::orangeColor());
    c.strokeRoundedRect(CGRectMake(20, 60, 130, 60), 10, UIColor::blackColor(), 2);
    c.fillEllipse(CGRectMake(170, 60, 130, 60), UIColor::colorWithRed(0.2f, 0.7f, 0.3f, 0.8f));
    c.strokeEllipse(CGRectMake(170, 60, 130, 60), UIColor::darkGrayColor(), 3);
    c.strokeRect(CGRectMake(20.5f, 140.5f, 280, 40), UIColor::redColor(), 1);
    c.strokeLine({20, 200}, {300, 230}, UIColor::blueColor(), 4);
    c.save();
    c.translate(160, 280);
    c.concat(CGAffineTransformMakeRotation(0.3f));
    c.fillRect(CGRectMake(-40, -20, 80, 40), UIColor::colorWithRed(0.6f, 0.2f, 0.6f, 1));
    c.restore();
    c.drawText("Arial 17: the quick brown fox jumps over the lazy dog", CGRectMake(10, 330, 300, 60),
               UIFont::fontWithName("Arial", 17), UIColor::blackColor(), UITextAlignment::Left);
    c.drawText("Arial-BoldMT", CGRectMake(10, 380, 300, 30), UIFont::fontWithName("Arial-BoldMT", 17),
               UIColor::blackColor(), UITextAlignment::Right);
    c.drawText("Marker Felt", CGRectMake(10, 405, 300, 30), UIFont::fontWithName("Marker Felt", 24),
               UIColor::colorWithRed(0.7f, 0.1f, 0.1f, 1), UITextAlignment::Left);
    c.drawText("0.08", CGRectMake(10, 435, 300, 40), UIFont::fontWithName("DB LCD Temp", 32),
               UIColor::colorWithRed(0.1f, 0.4f, 0.1f, 1), UITextAlignment::Right);
  }
};

std::unique_ptr<FrameBuffer> composed(UIView& view, int scale) {
  auto fb = std::make_unique<FrameBuffer>(320, 480, scale);
  view.composeInto(*fb);
  return fb;
}
}  // namespace

TEST(GoldenSceneTest, TheCanvasSceneMatchesItsGoldenAtBothScales) {
  SceneView scene;
  EXPECT_TRUE(GoldenImage::matches(*composed(scene, 1), "platform/graphics/golden/scene@1x.png"));
  EXPECT_TRUE(GoldenImage::matches(*composed(scene, 2), "platform/graphics/golden/scene@2x.png"));
}

TEST(GoldenImageTest, OnlyTheUpdateVariableWritesAGoldenThenAChangeFailsAndKeepsTheActualPicture) {
  if (const char* update = std::getenv("KVORRA_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    GTEST_SKIP() << "goldens are being rewritten";
  }
  TempDir folder;
  const std::string golden = folder.file("box.png");
  UIView view(CGRectMake(0, 0, 320, 480));
  view.setBackgroundColor(UIColor::whiteColor());
  auto box = std::make_shared<UIView>(CGRectMake(10, 10, 10, 10));
  box->setBackgroundColor(UIColor::blackColor());
  view.addSubview(box);
  // Where a failure put the actual picture, in the build folder; removed with the test's folder.
  std::vector<std::string> actualPictures;
  auto actualPicture = [&](const ::testing::AssertionResult& result) {
    const std::string message = result.message();
    const auto start = message.find("written to ") + 11;
    actualPictures.push_back(message.substr(start, message.find(" (", start) - start));
    return actualPictures.back();
  };

  // A deleted golden and one replaced by garbage both fail, and the golden's place is left as it was.
  for (const std::optional<std::string>& content : {std::optional<std::string>(), std::optional<std::string>("GIF89a")}) {
    if (content) std::ofstream(golden) << *content;
    const auto result = GoldenImage::matches(*composed(view, 1), golden);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find(golden + " is missing or unreadable"), std::string::npos)
        << result.message();
    EXPECT_NE(std::string(result.message()).find("KVORRA_UPDATE_GOLDEN=1"), std::string::npos) << result.message();
    EXPECT_TRUE(std::filesystem::exists(actualPicture(result)));
    EXPECT_EQ(std::filesystem::exists(golden), content.has_value());
    if (content) {
      EXPECT_EQ(std::filesystem::file_size(golden), content->size());
    }
  }
  {
    ScopedEnvironment update("KVORRA_UPDATE_GOLDEN", "1");
    ASSERT_TRUE(GoldenImage::matches(*composed(view, 1), golden));
  }
  EXPECT_TRUE(GoldenImage::matches(*composed(view, 1), golden));

  box->setBackgroundColor(UIColor::colorWithWhite(0.02f, 1));  // within the channel tolerance
  EXPECT_TRUE(GoldenImage::matches(*composed(view, 1), golden));
  box->setFrame(CGRectMake(10, 10, 30, 30));                       // 800 pixels more than allowed
  const auto result = GoldenImage::matches(*composed(view, 1), golden);
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("800 of 153600 pixels differ"), std::string::npos) << result.message();
  EXPECT_TRUE(GoldenImage::matches(*composed(view, 1), golden, {8, 0.01}));
  EXPECT_TRUE(GoldenImage::matchesFile(actualPicture(result), golden, {8, 0.01}));
  EXPECT_FALSE(GoldenImage::matches(*composed(view, 2), golden));  // another size
  for (const auto& picture : actualPictures) std::filesystem::remove_all(std::filesystem::path(picture).parent_path());
}
