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
