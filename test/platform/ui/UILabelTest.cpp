#include <gtest/gtest.h>
#include "RecordingCanvas.h"
#include "ui/UILabel.h"

TEST(UILabelTest, OneLineTextIsCutWithAnEllipsisToFitTheWidth) {
  RecordingCanvas canvas;  // 10 points a character
  const UIFont font = UIFont::systemFontOfSize(17);
  struct Case {
    std::string text;
    CGFloat width;
    std::string shown;
  } cases[] = {
      {"Hello", 50, "Hello"},              // fits exactly
      {"Hello world", 80, "Hello..."},     // "Hello w..." is 100 wide; the blank before the cut goes
      {"Hello world", 100, "Hello w..."},
      {"Hello", 20, "..."},                // nothing but the ellipsis fits
      {"\xC3\xA9t\xC3\xA9 long", 60, "\xC3\xA9t\xC3\xA9..."},  // cut between characters, not bytes
      {"first\nsecond", 200, "first..."},  // one line only
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UILabel::truncatedToWidth(c.text, font, c.width, canvas), c.shown) << c.text << " in " << c.width;
  }
}

TEST(UILabelTest, DrawsTheCutTextCentredVerticallyAndDescribesTheWholeText) {
  UILabel label(CGRectMake(5, 370, 80, 30));
  label.setText("For entertainment purposes only.");
  label.setTextColor(UIColor::whiteColor());
  EXPECT_EQ(label.describedText(), "For entertainment purposes only.");
  EXPECT_EQ(std::string(label.className()), "UILabel");
  EXPECT_EQ(label.backgroundColor(), UIColor::whiteColor());
  EXPECT_FALSE(label.isUserInteractionEnabled());

  RecordingCanvas canvas;
  label.drawRect(canvas, label.bounds());
  ASSERT_EQ(canvas.texts.size(), 1u);
  EXPECT_EQ(canvas.texts[0].text, "For e...");
  EXPECT_EQ(canvas.texts[0].rect, CGRectMake(0, 5, 80, 20));
  EXPECT_EQ(canvas.texts[0].color, UIColor::whiteColor());

  label.setNumberOfLines(0);  // wraps instead: four lines of 20 points, cut at the label's 30
  canvas.texts.clear();
  label.drawRect(canvas, label.bounds());
  ASSERT_EQ(canvas.texts.size(), 1u);
  EXPECT_EQ(canvas.texts[0].text, "For entertainment purposes only.");
  EXPECT_EQ(canvas.texts[0].rect, CGRectMake(0, 0, 80, 30));
}

TEST(UILabelTest, ShrinksTextToFitTheWidthDownToTheMinimumBeforeCuttingIt) {
  // Characters half as wide as the font is high.
  struct ScalingCanvas : RecordingCanvas {
    CGSize measureText(const std::string& text, const UIFont& font, CGFloat) override {
      return {text.size() * font.pointSize / 2, font.pointSize};
    }
  } canvas;
  UILabel label(CGRectMake(0, 0, 100, 30));
  label.setFont(UIFont::fontWithName("Marker Felt", 20));
  label.setText("Twenty chars of text");  // 200 wide at 20 points
  EXPECT_EQ(label.fontToFit(canvas).pointSize, 20);  // not asked to shrink
  label.setAdjustsFontSizeToFitWidth(true);
  struct Case {
    std::string text;
    float minimum;
    float size;
  } cases[] = {
      {"Ten chars.", 0, 20},             // fits as it is
      {"Twenty chars of text", 0, 10},   // 100 wide at 10 points
      {"Twenty chars of text", 14, 14},  // no smaller than the minimum
      {"Forty characters of text to fit in there", 0, 5},
  };
  for (const auto& c : cases) {
    label.setText(c.text);
    label.setMinimumFontSize(c.minimum);
    const UIFont font = label.fontToFit(canvas);
    EXPECT_EQ(font.pointSize, c.size) << c.text;
    EXPECT_EQ(font.fontName, "Marker Felt");
  }
  label.setText("Twenty chars of text");
  label.setMinimumFontSize(14);
  label.drawRect(canvas, label.bounds());
  EXPECT_EQ(canvas.texts.back().text.substr(canvas.texts.back().text.size() - 3), "...");  // cut at the minimum
}
