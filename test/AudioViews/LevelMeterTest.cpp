// The level meter bars: their defaults, the shared peak, the colour bands and how a bar draws.
#include "AudioViews/LevelMeter.h"
#include <gtest/gtest.h>
#include "AudioViews/GLLevelMeter.h"
#include "platform/ui/RecordingCanvas.h"

namespace {
// Also records the fills, strokes and transforms.
class BarCanvas : public RecordingCanvas {
 public:
  struct Fill {
    CGRect rect;
    UIColor color;
  };
  std::vector<Fill> fills;
  std::vector<CGRect> strokes;
  std::vector<CGAffineTransform> transforms;

  void fillRect(const CGRect& rect, const UIColor& color) override { fills.push_back({rect, color}); }
  void strokeRect(const CGRect& rect, const UIColor&, CGFloat) override { strokes.push_back(rect); }
  void concat(const CGAffineTransform& t) override { transforms.push_back(t); }
};

const UIColor kBackground = UIColor::colorWithRed(0, 0, 0, 0.6f);

class LevelMeterTest : public ::testing::Test {
 protected:
  void SetUp() override { _peakLevel = 0; }
  void TearDown() override { _peakLevel = 0, frequency = 0; }
};
}  // namespace

TEST_F(LevelMeterTest, DefaultsAndOrientationFromTheFrame) {
  const LevelMeter tall(CGRectMake(0, 0, 10, 100));
  EXPECT_TRUE(tall.isVertical());
  EXPECT_EQ(tall.level(), 0);
  EXPECT_EQ(tall.numLights(), 0u);
  EXPECT_TRUE(tall.variableLightIntensity());
  EXPECT_EQ(tall.bgColor(), kBackground);
  EXPECT_EQ(tall.borderColor(), UIColor::blackColor());
  ASSERT_EQ(tall.colorThresholds().size(), 3u);
  EXPECT_EQ(tall.colorThresholds()[0].value, 0.25f);
  EXPECT_EQ(tall.colorThresholds()[1].color, UIColor::yellowColor());
  EXPECT_FALSE(LevelMeter(CGRectMake(0, 0, 100, 10)).isVertical());
  EXPECT_FALSE(LevelMeter(CGRectMake(0, 0, 50, 50)).isVertical());

  const GLLevelMeter gl;
  ASSERT_EQ(gl.colorThresholds().size(), 3u);
  const float values[] = {0.6f, 0.9f, 1.0f};
  const UIColor colors[] = {UIColor::greenColor(), UIColor::yellowColor(), UIColor::redColor()};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(gl.colorThresholds()[i].value, values[i]);
    EXPECT_EQ(gl.colorThresholds()[i].color, colors[i]);
  }
  ASSERT_EQ(gl.subviews().size(), 1u);  // the hidden picture
  EXPECT_EQ(gl.subviews()[0]->describedImage(), "Breathalyzer5.png");
  EXPECT_EQ(gl.subviews()[0]->alpha(), 0);
  EXPECT_EQ(_peakLevel, 0);  // making a bar leaves the shared peak alone
}

TEST_F(LevelMeterTest, EveryBarSharesOnePeakAndTheGLBarCopiesItIntoTheFigure) {
  LevelMeter first, second;
  first.setPeakLevel(0.4f);
  second.setPeakLevel(0.7f);
  EXPECT_EQ(_peakLevel, 0.7f);
  EXPECT_EQ(first.peakLevel(), 0.7f);
  EXPECT_EQ(second.peakLevel(), 0.7f);

  GLLevelMeter gl;
  gl.setLevel(0.3f);
  _peakLevel = 0.45f;
  frequency = 0;
  gl._drawView();
  EXPECT_EQ(frequency, 0.45f);
  EXPECT_EQ(_peakLevel, 0.45f);
  EXPECT_EQ(gl.level(), 0.3f);
  BarCanvas canvas;
  gl.drawRect(canvas, gl.bounds());
  EXPECT_TRUE(canvas.fills.empty());
}

TEST_F(LevelMeterTest, ColourBandsAreKeptSortedEachWithItsOwnColour) {
  LevelMeter bar;
  const LevelMeterColorThreshold bands[] = {
      {1.0f, UIColor::redColor()}, {0.3f, UIColor::blueColor()}, {0.6f, UIColor::orangeColor()}};
  bar.setColorThresholds(bands, 3);
  const auto& sorted = bar.colorThresholds();
  ASSERT_EQ(sorted.size(), 3u);
  EXPECT_EQ(sorted[0].value, 0.3f);
  EXPECT_EQ(sorted[0].color, UIColor::blueColor());
  EXPECT_EQ(sorted[1].value, 0.6f);
  EXPECT_EQ(sorted[1].color, UIColor::orangeColor());
  EXPECT_EQ(sorted[2].value, 1.0f);
  EXPECT_EQ(sorted[2].color, UIColor::redColor());
}

TEST_F(LevelMeterTest, LightsAreInsetByTheirSize) {
  const struct {
    CGFloat height;
    CGFloat inset;
  } cases[] = {{100, 0}, {200, 0.5f}, {300, 1.0f}};
  for (const auto& c : cases) {
    LevelMeter bar(CGRectMake(0, 0, 10, c.height));
    bar.setNumLights(30);
    BarCanvas canvas;
    bar.drawRect(canvas, bar.bounds());
    ASSERT_EQ(canvas.fills.size(), 30u) << c.height;  // level 0: only the unlit backgrounds
    const CGRect first = canvas.fills[0].rect;
    EXPECT_FLOAT_EQ(first.origin.x, c.inset) << c.height;
    EXPECT_FLOAT_EQ(first.size.height, c.height / 30 - 2 * c.inset) << c.height;
    EXPECT_FLOAT_EQ(canvas.strokes[0].origin.x, c.inset + 0.5f) << c.height;
  }
}

TEST_F(LevelMeterTest, ThirtyLightsTakeTheirBandsColoursAndThePeakLight) {
  LevelMeter bar(CGRectMake(0, 0, 10, 300));
  bar.setNumLights(30);
  bar.setBgColor(std::nullopt);
  bar.setBorderColor(std::nullopt);
  bar.setLevel(1);
  BarCanvas canvas;
  bar.drawRect(canvas, bar.bounds());
  ASSERT_EQ(canvas.fills.size(), 30u);
  for (int i = 0; i < 30; ++i) {
    const UIColor expected = i <= 6 ? UIColor::greenColor() : i <= 22 ? UIColor::yellowColor() : UIColor::redColor();
    EXPECT_EQ(canvas.fills[i].color, expected) << "light " << i;
    EXPECT_FLOAT_EQ(canvas.fills[i].rect.origin.y, 10.0f * i + 1) << "light " << i;
  }
  EXPECT_TRUE(canvas.strokes.empty());
  // Grows upwards: flipped about the bottom.
  ASSERT_EQ(canvas.transforms.size(), 1u);
  EXPECT_EQ(canvas.transforms[0], CGAffineTransformMakeScale(1, -1));

  // The peak light is drawn full even above the level; at 1.0 it is the last light, not one past it.
  const struct {
    float peak;
    int light;
  } peaks[] = {{1.0f, 29}, {0.5f, 15}, {0.0f, -1}};
  for (const auto& p : peaks) {
    bar.setLevel(0);
    _peakLevel = p.peak;
    BarCanvas peakCanvas;
    bar.drawRect(peakCanvas, bar.bounds());
    if (p.light < 0) {
      EXPECT_TRUE(peakCanvas.fills.empty());
    } else {
      ASSERT_EQ(peakCanvas.fills.size(), 1u) << p.peak;
      EXPECT_FLOAT_EQ(peakCanvas.fills[0].rect.origin.y, 10.0f * p.light + 1) << p.peak;
    }
  }
}

TEST_F(LevelMeterTest, APartlyReachedLightIsDrawnWithProportionalAlpha) {
  LevelMeter bar(CGRectMake(0, 0, 10, 100));
  bar.setNumLights(10);
  bar.setBgColor(std::nullopt);
  bar.setLevel(0.25f);  // lights 0 and 1 full, light 2 half
  BarCanvas canvas;
  bar.drawRect(canvas, bar.bounds());
  ASSERT_EQ(canvas.fills.size(), 3u);
  EXPECT_EQ(canvas.fills[1].color, UIColor::greenColor());
  EXPECT_NEAR(canvas.fills[2].color.alpha, 0.5f, 1e-5);

  bar.setVariableLightIntensity(false);
  BarCanvas full;
  bar.drawRect(full, bar.bounds());
  ASSERT_EQ(full.fills.size(), 3u);
  EXPECT_EQ(full.fills[2].color.alpha, 1);
}

TEST_F(LevelMeterTest, AContinuousBarFillsItsBandsUpToTheLevel) {
  LevelMeter bar(CGRectMake(0, 0, 20, 200));
  bar.setLevel(0.5f);
  BarCanvas canvas;
  bar.drawRect(canvas, bar.bounds());
  ASSERT_EQ(canvas.fills.size(), 3u);
  EXPECT_EQ(canvas.fills[0].rect, CGRectMake(0, 0, 20, 200));
  EXPECT_EQ(canvas.fills[0].color, kBackground);
  EXPECT_EQ(canvas.fills[1].rect, CGRectMake(0, 0, 20, 50));
  EXPECT_EQ(canvas.fills[1].color, UIColor::greenColor());
  EXPECT_EQ(canvas.fills[2].rect, CGRectMake(0, 50, 20, 50));
  EXPECT_EQ(canvas.fills[2].color, UIColor::yellowColor());
  ASSERT_EQ(canvas.strokes.size(), 1u);
  EXPECT_EQ(canvas.strokes[0], CGRectMake(0.5f, 0.5f, 19, 199));

  // A horizontal bar draws the same turned a quarter: its length runs along the width.
  LevelMeter wide(CGRectMake(0, 0, 200, 20));
  wide.setLevel(0.5f);
  BarCanvas turned;
  wide.drawRect(turned, wide.bounds());
  ASSERT_EQ(turned.fills.size(), 3u);
  EXPECT_EQ(turned.fills[1].rect, CGRectMake(0, 0, 20, 50));
  ASSERT_EQ(turned.transforms.size(), 1u);
  EXPECT_EQ(turned.transforms[0], CGAffineTransformMakeRotation(-1.5707964f));
}
