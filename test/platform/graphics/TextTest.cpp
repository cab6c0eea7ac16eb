#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <functional>
#include <cstdint>
#include <vector>
#include "graphics/FontRules.h"
#include "graphics/FrameBuffer.h"
#include "graphics/TextMetrics.h"
#include "ui/UIView.h"

namespace {
struct Resolved {
  std::string family;
  bool bold;
  int pixelSize;
};

Resolved resolve(const UIFont& font) {
  PangoContext* context = nullptr;
  FontRules::keepContext(context);
  PangoFontDescription* asked = FontRules::createDescription(font);
  PangoFont* loaded = pango_font_map_load_font(FontRules::fontMap(), context, asked);
  PangoFontDescription* got = pango_font_describe_with_absolute_size(loaded);
  Resolved r{pango_font_description_get_family(got), pango_font_description_get_weight(got) >= PANGO_WEIGHT_BOLD,
             pango_font_description_get_size(got) / PANGO_SCALE};
  pango_font_description_free(got);
  g_object_unref(loaded);
  pango_font_description_free(asked);
  g_object_unref(context);
  return r;
}

class TextView : public UIView {
 public:
  TextView(std::string text, UIFont font, CGRect box, UITextAlignment alignment)
      : UIView(CGRectMake(0, 0, 320, 480)), text_(std::move(text)), font_(font), box_(box), alignment_(alignment) {
    setBackgroundColor(UIColor::whiteColor());
  }
  void drawRect(Canvas& canvas, const CGRect&) override {
    canvas.drawText(text_, box_, font_, UIColor::blackColor(), alignment_);
    measured = canvas.measureText(text_, font_, box_.size.width);
  }
  CGSize measured;

 private:
  std::string text_;
  UIFont font_;
  CGRect box_;
  UITextAlignment alignment_;
};

// The bounding box of the pixels that are not white.
CGRect inkBounds(const FrameBuffer& fb) {
  int minX = fb.width(), minY = fb.height(), maxX = -1, maxY = -1;
  for (int y = 0; y < fb.height(); ++y) {
    for (int x = 0; x < fb.width(); ++x) {
      if (fb.colorAt({x + 0.5f, y + 0.5f}).red > 0.9f) continue;
      minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
    }
  }
  if (maxX < 0) return {};
  return CGRectMake(minX, minY, maxX - minX + 1, maxY - minY + 1);
}
}  // namespace

TEST(FontRulesTest, ThePhonesFontNamesResolveToTheInstalledFamilies) {
  const struct {
    UIFont font;
    std::string family;
    bool bold;
  } cases[] = {
      {UIFont::fontWithName("Arial", 17), "Liberation Sans", false},
      {UIFont::fontWithName("Arial-BoldMT", 17), "Liberation Sans", true},
      {UIFont::fontWithName("Marker Felt", 30), "Comic Neue", false},
      {UIFont::fontWithName("DB LCD Temp", 40), "DSEG7 Classic", false},
      {UIFont::systemFontOfSize(17), "Liberation Sans", false},
      {UIFont::boldSystemFontOfSize(17), "Liberation Sans", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.font.fontName + (c.font.bold ? " bold" : ""));
    const Resolved r = resolve(c.font);
    EXPECT_EQ(r.family, c.family);
    EXPECT_EQ(r.bold, c.bold);
    EXPECT_EQ(r.pixelSize, static_cast<int>(c.font.pointSize));  // one point is one pixel
  }
}

TEST(TextMetricsTest, WrapsAtWordsIntoTheWidthAndBreaksAtNewlines) {
  const UIFont font = UIFont::fontWithName("Arial", 17);
  const CGSize line = TextMetrics::sizeOf("Tap", font);
  EXPECT_GT(line.height, 17);
  EXPECT_LT(line.height, 22);
  const CGSize oneLine = TextMetrics::sizeOf("one two three four five", font);
  const CGSize wrapped = TextMetrics::sizeOf("one two three four five", font, 100);
  EXPECT_EQ(oneLine.height, line.height);
  EXPECT_GT(oneLine.width, 100);
  EXPECT_LE(wrapped.width, 100);
  EXPECT_GE(wrapped.height, 2 * line.height);
  EXPECT_NEAR(TextMetrics::sizeOf("one\ntwo\nthree", font).height, 3 * line.height, 1);
  // A word wider than the width breaks between letters rather than running out of the box.
  EXPECT_LE(TextMetrics::sizeOf("Supercalifragilistic", font, 60).width, 60);
  EXPECT_GT(TextMetrics::sizeOf("Bold", UIFont::fontWithName("Arial-BoldMT", 17)).width,
            TextMetrics::sizeOf("Bold", font).width);
}

TEST(TextMetricsTest, DrawnTextStaysInTheMeasuredBoxFromItsTopWithTheAlignment) {
  const UIFont font = UIFont::systemFontOfSize(17);
  const std::string text = "The quick brown fox jumps over the lazy dog";
  const CGRect box = CGRectMake(40, 50, 150, 300);
  const struct {
    UITextAlignment alignment;
    CGFloat expectedLeft;  // where the widest line starts, in the box
  } cases[] = {{UITextAlignment::Left, 0}, {UITextAlignment::Center, -1}, {UITextAlignment::Right, -2}};
  for (int scale : {1, 2}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << " alignment " << int(c.alignment));
      TextView view(text, font, box, c.alignment);
      FrameBuffer fb(320, 480, scale);
      view.composeInto(fb);
      EXPECT_EQ(view.measured, TextMetrics::sizeOf(text, font, box.size.width));
      const CGRect ink = inkBounds(fb);
      const CGSize m = view.measured;
      ASSERT_GT(m.height, 2 * TextMetrics::sizeOf("T", font).height);
      // The ink lies in the measured block drawn from the box's top and reaches into its last line.
      EXPECT_GE(ink.minY(), box.minY());
      EXPECT_LE(ink.maxY(), box.minY() + m.height);
      EXPECT_GT(ink.maxY(), box.minY() + m.height - TextMetrics::sizeOf("T", font).height);
      const CGFloat left = c.expectedLeft == 0    ? box.minX()
                           : c.expectedLeft == -1 ? box.midX() - m.width / 2
                                                  : box.maxX() - m.width;
      EXPECT_NEAR(ink.minX(), left, 3);
      EXPECT_LE(ink.maxX(), left + m.width + 1);
    }
  }
}

TEST(TextDrawingTest, TextIsCutOnlyWhereItsInkReachesTheCutAndLooksTheSameUnderEveryTurn) {
  struct Drawn : UIView {
    Drawn(std::function<void(Canvas&)> draw) : UIView(CGRectMake(0, 0, 320, 480)), draw_(std::move(draw)) {
      setBackgroundColor(UIColor::whiteColor());
    }
    void drawRect(Canvas& canvas, const CGRect&) override { draw_(canvas); }
    std::function<void(Canvas&)> draw_;
  };
  const auto pixelsOf = [](const std::function<void(Canvas&)>& draw, int scale = 1) {
    Drawn view(draw);
    FrameBuffer fb(320, 480, scale);
    view.composeInto(fb);
    return std::vector<std::uint8_t>(fb.data(), fb.data() + fb.stride() * fb.pixelHeight());
  };
  const UIFont font = UIFont::fontWithName("Arial", 20);
  const CGRect line = CGRectMake(20, 40, 200, 24);
  const auto cutBy = [&](const CGRect& cut) {
    return [&, cut](Canvas& c) { c.drawClippedText("Score: 120", line, font, UIColor::blackColor(), UITextAlignment::Left, cut); };
  };
  const auto clippedBy = [&](const CGRect& cut) {
    return [&, cut](Canvas& c) {
      c.save();
      c.clipToRect(cut);
      c.drawText("Score: 120", line, font, UIColor::blackColor(), UITextAlignment::Left);
      c.restore();
    };
  };
  for (int scale : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    const CGRect cases[] = {CGRectInset(line, -4, -4), CGRectMake(20, 40, 45.5f, 24), CGRectMake(20, 52, 200, 12)};
    for (const CGRect& cut : cases) {
      EXPECT_EQ(pixelsOf(cutBy(cut), scale), pixelsOf(clippedBy(cut), scale)) << cut.size.width << "x" << cut.size.height;
    }
  }
  // A text laid out once is drawn the same turned, after being drawn straight, as the first time.
  const auto turned = [&](Canvas& c) {
    c.concat(CGAffineTransformMakeRotation(1.559f));
    c.drawText("Turned 42", CGRectMake(100, -200, 150, 30), font, UIColor::blackColor(), UITextAlignment::Center);
  };
  const auto first = pixelsOf(turned);
  pixelsOf([&](Canvas& c) { c.drawText("Turned 42", CGRectMake(100, 200, 150, 30), font, UIColor::blackColor(),
                                       UITextAlignment::Center); });
  EXPECT_EQ(pixelsOf(turned), first);
}
