#include <gtest/gtest.h>
#include <cairo.h>
#include <functional>
#include <optional>
#include "graphics/CachedPicture.h"
#include "graphics/FrameBuffer.h"
#include "graphics/ImageBitmap.h"
#include "graphics/UIImage.h"
#include "ui/UIView.h"

namespace {
// A view that draws whatever the test asks for.
class SketchView : public UIView {
 public:
  SketchView(const CGRect& frame, std::function<void(Canvas&)> draw) : UIView(frame), draw_(std::move(draw)) {}
  void drawRect(Canvas& canvas, const CGRect&) override { draw_(canvas); }

 private:
  std::function<void(Canvas&)> draw_;
};

std::shared_ptr<UIView> screen(std::function<void(Canvas&)> draw) {
  auto root = std::make_shared<SketchView>(CGRectMake(0, 0, 320, 480), std::move(draw));
  root->setBackgroundColor(UIColor::whiteColor());
  return root;
}

void expectColor(const FrameBuffer& fb, CGPoint p, const UIColor& expected, float tolerance = 0.02f) {
  const UIColor c = fb.colorAt(p);
  EXPECT_NEAR(c.red, expected.red, tolerance) << "at " << p.x << "," << p.y;
  EXPECT_NEAR(c.green, expected.green, tolerance) << "at " << p.x << "," << p.y;
  EXPECT_NEAR(c.blue, expected.blue, tolerance) << "at " << p.x << "," << p.y;
  EXPECT_NEAR(c.alpha, expected.alpha, tolerance) << "at " << p.x << "," << p.y;
}

// An image whose columns are painted in bands: {first column, colour}, each band running to the next.
std::shared_ptr<UIImage> bandedImage(int width, int height, const std::vector<std::pair<int, UIColor>>& bands) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  for (std::size_t i = 0; i < bands.size(); ++i) {
    const int end = i + 1 < bands.size() ? bands[i + 1].first : width;
    const UIColor& c = bands[i].second;
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
    cairo_rectangle(cr, bands[i].first, 0, end - bands[i].first, height);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  return UIImage::imageWithBitmap(std::make_shared<ImageBitmap>(surface), "banded");
}
}  // namespace

TEST(CairoCanvasTest, ShapesLandWhereTheyAreAskedAtEitherScale) {
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    auto root = screen([](Canvas& c) {
      c.fillRect(CGRectMake(10, 20, 30, 40), UIColor::redColor());
      c.fillEllipse(CGRectMake(100, 100, 60, 20), UIColor::blueColor());
      c.save();
      c.translate(200, 300);
      c.fillRect(CGRectMake(0, 0, 10, 10), UIColor::greenColor());
      c.restore();
      c.fillRect(CGRectMake(0, 0, 4, 4), UIColor::colorWithWhite(0, 0.5f));
    });
    FrameBuffer fb(320, 480, scale);
    root->composeInto(fb);
    EXPECT_EQ(fb.pixelWidth(), 320 * scale);
    expectColor(fb, {10.5f, 20.5f}, UIColor::redColor());
    expectColor(fb, {39.5f, 59.5f}, UIColor::redColor());
    expectColor(fb, {40.5f, 30}, UIColor::whiteColor());
    expectColor(fb, {130, 110}, UIColor::blueColor());
    expectColor(fb, {157, 110}, UIColor::blueColor());     // inside, near the long axis' end
    expectColor(fb, {102, 101}, UIColor::whiteColor());    // the bounding box's corner is outside
    expectColor(fb, {205, 305}, UIColor::greenColor());
    expectColor(fb, {215, 305}, UIColor::whiteColor());    // the translation did not outlive restore
    expectColor(fb, {2, 2}, UIColor::colorWithWhite(0.5f, 1));
  }
}

TEST(CairoCanvasTest, AGroupWithAlphaCompositesItsChildrenOnce) {
  auto root = screen([](Canvas&) {});
  auto group = std::make_shared<UIView>(CGRectMake(0, 0, 200, 100));
  group->setAlpha(0.5f);
  auto left = std::make_shared<UIView>(CGRectMake(0, 0, 120, 100));
  auto right = std::make_shared<UIView>(CGRectMake(80, 0, 120, 100));
  left->setBackgroundColor(UIColor::blackColor());
  right->setBackgroundColor(UIColor::blackColor());
  group->addSubview(left);
  group->addSubview(right);
  root->addSubview(group);
  FrameBuffer fb;
  root->composeInto(fb);
  expectColor(fb, {40, 50}, UIColor::colorWithWhite(0.5f, 1));
  expectColor(fb, {100, 50}, UIColor::colorWithWhite(0.5f, 1));  // the overlap is no darker
}

TEST(CairoCanvasTest, AFlattenedTransformHidesTheViewWithoutSpoilingLaterDrawing) {
  auto root = screen([](Canvas&) {});
  auto flat = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
  flat->setBackgroundColor(UIColor::redColor());
  flat->setTransform(CGAffineTransformMakeScale(0, 0));
  auto after = std::make_shared<UIView>(CGRectMake(100, 0, 50, 50));
  after->setBackgroundColor(UIColor::blueColor());
  root->addSubview(flat);
  root->addSubview(after);
  FrameBuffer fb;
  root->composeInto(fb);
  expectColor(fb, {50, 50}, UIColor::whiteColor());
  expectColor(fb, {120, 20}, UIColor::blueColor());
}

TEST(CairoCanvasTest, AStretchableImageKeepsItsCapsAndStretchesTheColumnAfterTheLeftCap) {
  // 139 x 44 like a button: 6-px red and blue caps; the column after the left cap is green.
  const UIColor gray = UIColor::grayColor();
  auto image = bandedImage(139, 44, {{0, UIColor::redColor()}, {6, UIColor::greenColor()}, {7, gray},
                                     {133, UIColor::blueColor()}})->stretchableImageWithLeftCapWidth(6, 0);
  EXPECT_EQ(image->size(), CGSizeMake(139, 44));
  auto root = screen([&](Canvas& c) {
    c.drawImage(*image, CGRectMake(10, 10, 300, 66));  // wider, and taller: the height scales
    c.drawImage(*image, CGRectMake(10, 100, 69, 22));   // narrower than the caps: everything shrinks
  });
  FrameBuffer fb;
  root->composeInto(fb);
  for (float y : {11.0f, 40.0f, 75.0f}) {
    expectColor(fb, {10.5f, y}, UIColor::redColor());
    expectColor(fb, {15.5f, y}, UIColor::redColor());
    expectColor(fb, {16.5f, y}, UIColor::greenColor());
    expectColor(fb, {100, y}, UIColor::greenColor());
    expectColor(fb, {177.5f, y}, UIColor::greenColor());  // 6 + (300 - 138) columns of green
    expectColor(fb, {178.5f, y}, gray);
    expectColor(fb, {303.5f, y}, gray);
    expectColor(fb, {304.5f, y}, UIColor::blueColor());
    expectColor(fb, {309.5f, y}, UIColor::blueColor());
  }
  expectColor(fb, {310.5f, 40}, UIColor::whiteColor());
  expectColor(fb, {100, 76.5f}, UIColor::whiteColor());
  expectColor(fb, {11, 110}, UIColor::redColor());
  expectColor(fb, {50, 110}, gray);
  expectColor(fb, {78, 110}, UIColor::blueColor());
  expectColor(fb, {80, 110}, UIColor::whiteColor());
}

TEST(CairoCanvasTest, ImagesScaleIntoTheRectWithAlphaAndAdditiveBlending) {
  auto image = bandedImage(10, 10, {{0, UIColor::colorWithRed(0.5f, 0, 0, 1)}});
  auto root = screen([&](Canvas& c) {
    c.fillRect(CGRectMake(0, 0, 320, 100), UIColor::colorWithRed(0, 0, 0.5f, 1));
    c.drawImage(*image, CGRectMake(0, 0, 40, 20));
    c.drawImage(*image, CGRectMake(50, 0, 40, 20), 0.5f);
    c.drawImage(*image, CGRectMake(100, 0, 40, 20), 1, CGBlendMode::Additive);
  });
  FrameBuffer fb;
  root->composeInto(fb);
  expectColor(fb, {39, 19}, UIColor::colorWithRed(0.5f, 0, 0, 1));
  expectColor(fb, {41, 10}, UIColor::colorWithRed(0, 0, 0.5f, 1));
  expectColor(fb, {70, 10}, UIColor::colorWithRed(0.25f, 0, 0.25f, 1));
  expectColor(fb, {120, 10}, UIColor::colorWithRed(0.5f, 0, 0.5f, 1));
}

TEST(CairoCanvasTest, WritesThePictureAsPNGAndReportsFailure) {
  auto root = screen([](Canvas& c) { c.fillRect(CGRectMake(0, 0, 10, 10), UIColor::redColor()); });
  FrameBuffer fb;
  root->composeInto(fb);
  const std::string path = ::testing::TempDir() + "/framebuffer.png";
  ASSERT_TRUE(fb.writePNG(path));
  auto image = UIImage::imageWithContentsOfFile(path);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), CGSizeMake(320, 480));
  EXPECT_EQ(image->name(), "framebuffer.png");
  EXPECT_FALSE(fb.writePNG("/nonexistent-folder/x.png"));
}

TEST(CairoCanvasTest, APictureWhosePixelsLandOnWholeDevicePixelsIsCopiedExactlyAndNoFurther) {
  // 2 x 2: red, green over blue, black.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2);
  auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
  const int row = cairo_image_surface_get_stride(surface) / 4;
  data[0] = 0xFFFF0000, data[1] = 0xFF00FF00, data[row] = 0xFF0000FF, data[row + 1] = 0xFF000000;
  cairo_surface_mark_dirty(surface);
  auto image = UIImage::imageWithBitmap(std::make_shared<ImageBitmap>(surface, true), "quad");
  const UIColor red = UIColor::redColor(), green = UIColor::greenColor(), blue = UIColor::blueColor(),
                black = UIColor::blackColor(), white = UIColor::whiteColor();
  struct Case {
    int scale;
    CGAffineTransform transform;
    CGRect rect;
    std::vector<std::pair<CGPoint, UIColor>> expected;  // device pixels
  };
  const Case cases[] = {
      // A quarter turn: picture pixel (i, j) lands on (89 - j, 110 + i).
      {1, {0, 1, -1, 0, 100, 100}, CGRectMake(10, 10, 2, 2),
       {{{89, 110}, red}, {{89, 111}, green}, {{88, 110}, blue}, {{88, 111}, black}, {{90, 110}, white},
        {{89, 112}, white}, {{87, 111}, white}}},
      // Two pixels a point on a picture of two pixels a point: one to one, no padding around it.
      {2, CGAffineTransformIdentity, CGRectMake(10, 10, 1, 1),
       {{{20, 20}, red}, {{21, 20}, green}, {{20, 21}, blue}, {{21, 21}, black}, {{22, 20}, white},
        {{19, 21}, white}, {{20, 22}, white}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    auto root = screen([&](Canvas& canvas) {
      canvas.concat(c.transform);
      canvas.drawImage(*image, c.rect);
    });
    FrameBuffer fb(320, 480, c.scale);
    root->composeInto(fb);
    for (const auto& [device, color] : c.expected) {
      expectColor(fb, {(device.x + 0.5f) / c.scale, (device.y + 0.5f) / c.scale}, color, 0.004f);
    }
  }
}

TEST(CairoCanvasTest, PointsAreAddedAtWholeDevicePixelsInsideClipsAndGroups) {
  // 4 x 4 device pixels of dark red, added twice over black: the second adds to the first.
  const std::vector<std::uint32_t> pixels(16, 0xFF400000u);
  const UIColor dark = UIColor::colorWithRed(0.25f, 0, 0, 1), twice = UIColor::colorWithRed(0.5f, 0, 0, 1);
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 320, 480));
    root->setBackgroundColor(UIColor::blackColor());
    const auto points = [&](Canvas& c) {
      const PixelPoint at{CGPointMake(10, 10), 4, pixels.data()};
      c.addPoints({at, at}, CGBlendMode::Additive);
    };
    // Clipped to its 11 x 11 bounds: the points' pixels past x or y 11 are cut.
    auto clipped = std::make_shared<SketchView>(CGRectMake(100, 0, 11, 11), points);
    clipped->setClipsToBounds(true);
    // Half transparent: drawn into a group that starts where its view does.
    auto faded = std::make_shared<SketchView>(CGRectMake(200, 50, 50, 50), points);
    faded->setAlpha(0.5f);
    root->addSubview(clipped);
    root->addSubview(faded);
    FrameBuffer fb(320, 480, scale);
    root->composeInto(fb);
    const CGFloat end = 10 + 4.0f / scale;  // the points' far edge, in points
    expectColor(fb, {110.1f, 10.1f}, twice);
    expectColor(fb, {110.1f, 11.1f}, UIColor::blackColor());
    expectColor(fb, {111.1f, 10.1f}, UIColor::blackColor());
    expectColor(fb, {210.1f, 60.1f}, dark);
    expectColor(fb, {210 + end - 10 - 0.1f, 60 + end - 10 - 0.1f}, dark);
    expectColor(fb, {210 + end - 10 + 0.1f, 60.1f}, UIColor::blackColor());
    expectColor(fb, {209.9f, 60.1f}, UIColor::blackColor());
  }
}

TEST(CairoCanvasTest, AddedPointsOfAnySizeAddEachOfTheirPixelsOnceWhereverTheyAreCut) {
  // Points of 13 x 13 pixels, each pixel its own value (and wide rows add many pixels at once), put
  // over a grey picture in no order of their rows, and overlapping so that some channels cap.
  constexpr int kSize = 13;
  std::vector<std::uint32_t> pixels(kSize * kSize);
  for (int i = 0; i < kSize * kSize; ++i) {
    const std::uint32_t v = static_cast<std::uint32_t>(i * 37 % 160);
    pixels[static_cast<std::size_t>(i)] = v << 24 | v << 16 | (v / 2) << 8 | (v / 3);
  }
  constexpr std::uint32_t kGrey = 0xFF606060u;
  struct Case {
    const char* name;
    std::vector<CGPoint> at;  // top left corners, in device pixels
    CGRect clip;               // in device pixels; the whole picture when empty
  };
  const Case cases[] = {
      {"inside", {{40, 30}, {45, 20}, {40, 30}, {50, 34}}, {}},
      {"cut by the picture's edges", {{-5, 100}, {315, 200}, {100, -7}, {200, 474}, {-6, -6}, {310, 470}}, {}},
      {"cut by a clip", {{40, 30}, {45, 20}, {52, 26}}, CGRectMake(43, 25, 10, 9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameBuffer fb;
    fb.compose([&](Canvas& canvas) {
      const float grey = 0x60 / 255.0f;
      canvas.fillRect(CGRectMake(0, 0, 320, 480), UIColor::colorWithRed(grey, grey, grey, 1));
      if (c.clip.size.width > 0) canvas.clipToRect(c.clip);
      std::vector<PixelPoint> points;
      for (const CGPoint at : c.at) points.push_back({at, kSize, pixels.data()});
      canvas.addPoints(points, CGBlendMode::Additive);
    });
    const CGRect shown = c.clip.size.width > 0 ? c.clip : CGRectMake(0, 0, 320, 480);
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 320; ++x) {
        // Each channel: the grey plus every point's pixel over it, capped at 255.
        std::uint32_t expected = kGrey;
        if (CGRectContainsPoint(shown, CGPointMake(x + 0.5f, y + 0.5f))) {
          std::uint32_t sums[4] = {0x60, 0x60, 0x60, 0xFF};
          for (const CGPoint at : c.at) {
            const int px = x - static_cast<int>(at.x), py = y - static_cast<int>(at.y);
            if (px < 0 || py < 0 || px >= kSize || py >= kSize) continue;
            const std::uint32_t p = pixels[static_cast<std::size_t>(py * kSize + px)];
            for (int k = 0; k < 4; ++k) sums[k] += p >> (8 * k) & 0xFF;
          }
          expected = 0;
          for (int k = 0; k < 4; ++k) expected |= std::min<std::uint32_t>(sums[k], 255) << (8 * k);
        }
        const auto got = reinterpret_cast<const std::uint32_t*>(fb.data() + y * fb.stride())[x];
        ASSERT_EQ(got, expected) << "at " << x << "," << y;
      }
    }
  }
}

TEST(CairoCanvasTest, EachFrameStartsBlackWhereverItsDrawingLeavesTheLastFrameUncovered) {
  auto opaque = bandedImage(100, 100, {{0, UIColor::greenColor()}});
  ASSERT_TRUE(ImageBitmap::everyPixelOpaque(opaque->bitmap()->surface()));
  opaque = UIImage::imageWithBitmap(ImageBitmap::fromData(opaque->bitmap()->pngData()), "green");
  ASSERT_TRUE(opaque->bitmap()->isOpaque());
  const UIColor red = UIColor::redColor(), green = UIColor::greenColor(), blue = UIColor::blueColor(),
                black = UIColor::blackColor();
  struct Case {
    const char* name;
    std::function<void(Canvas&)> draw;
    std::vector<std::pair<CGPoint, UIColor>> expected;
    std::optional<CGRect> within = std::nullopt;  // the frame drawn again only there
  };
  const CGRect area = CGRectMake(10.5f, 10, 50, 50);
  const Case cases[] = {
      {"nothing drawn", [](Canvas&) {}, {{{5, 5}, black}, {{300, 470}, black}}},
      {"an opaque picture over part",
       [&](Canvas& c) { c.drawImage(*opaque, CGRectMake(10, 10, 100, 100)); },
       {{{50, 50}, green}, {{5, 50}, black}, {{50, 115}, black}, {{115, 50}, black}}},
      {"a picture that covers all, but clipped",
       [&](Canvas& c) {
         c.clipToRect(CGRectMake(0, 0, 50, 50));
         c.drawImage(*opaque, CGRectMake(0, 0, 320, 480));
       },
       {{{20, 20}, green}, {{60, 20}, black}, {{20, 300}, black}}},
      {"a picture that covers all, clipped below a bar",
       [&](Canvas& c) {
         c.clipToRect(CGRectMake(0, 20, 320, 460));
         c.drawImage(*opaque, CGRectMake(0, 0, 320, 480));
       },
       {{{20, 10}, black}, {{300, 19}, black}, {{20, 21}, green}, {{300, 470}, green}}},
      {"a whole fill, then a translucent one",
       [&](Canvas& c) {
         c.fillRect(CGRectMake(-5, -5, 330, 490), blue);
         c.fillRect(CGRectMake(0, 0, 10, 10), UIColor::colorWithRed(1, 0, 0, 0.5f));
       },
       {{{5, 5}, UIColor::colorWithRed(0.5f, 0, 0.5f, 1)}, {{100, 100}, blue}}},
      {"within an area, nothing drawn", [](Canvas&) {}, {{{30, 30}, black}, {{5, 30}, red}, {{100, 100}, red}}, area},
      {"within an area, a whole fill", [&](Canvas& c) { c.fillRect(CGRectMake(0, 0, 320, 480), blue); },
       {{{10.5f, 30}, blue}, {{60.5f, 59}, blue}, {{9, 30}, red}, {{30, 61}, red}}, area},
      {"within an area, a picture over part",
       [&](Canvas& c) { c.drawImage(*opaque, CGRectMake(40, 40, 100, 100)); },
       {{{50, 50}, green}, {{30, 30}, black}, {{70, 70}, red}, {{5, 5}, red}}, area},
  };
  FrameBuffer fb;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last frame was all red: none of it may show through.
    screen([&](Canvas& canvas) { canvas.fillRect(CGRectMake(0, 0, 320, 480), red); })->composeInto(fb);
    expectColor(fb, {160, 240}, red);
    if (c.within) {
      fb.composeWithin({*c.within}, c.draw);
    } else {
      fb.compose(c.draw);
    }
    for (const auto& [point, color] : c.expected) expectColor(fb, point, color);
  }
}

TEST(CairoCanvasTest, AKeptPictureShowsOverAWholeFillThatWaited) {
  // The second frame paints the kept picture straight onto the context: the waiting fill goes first.
  CachedPicture picture;
  FrameBuffer fb;
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    fb.compose([&](Canvas& canvas) {
      canvas.fillRect(CGRectMake(0, 0, 320, 480), UIColor::blueColor());
      picture.draw(canvas, CGRectMake(0, 0, 20, 20), CGRectMake(10, 10, 20, 20), 1, 1, [](Canvas& c, float) {
        c.fillRect(CGRectMake(10, 10, 20, 20), UIColor::redColor());
      });
    });
    expectColor(fb, {20, 20}, UIColor::redColor());
    expectColor(fb, {40, 40}, UIColor::blueColor());
  }
}
