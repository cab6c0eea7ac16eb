// The engine tests' fixture: a fresh director and virtual run loop, a window, and a bundle of
// pictures the test paints.
#pragma once
#include <gtest/gtest.h>
#include <cairo.h>
#include <functional>
#include "engine/Director.h"
#include "foundation/NSBundle.h"
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"
#include "graphics/FrameBuffer.h"
#include "graphics/ImageBitmap.h"
#include "graphics/UIImage.h"
#include "support/TempDir.h"
#include "ui/UIWindow.h"

class EngineTest : public ::testing::Test {
 public:
  // A picture painted pixel by pixel.
  static std::shared_ptr<UIImage> paintedImage(int width, int height,
                                               const std::function<UIColor(int x, int y)>& paint,
                                               const std::string& name = "painted") {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const UIColor c = paint(x, y);
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
        cairo_rectangle(cr, x, y, 1, 1);
        cairo_fill(cr);
      }
    }
    cairo_destroy(cr);
    return UIImage::imageWithBitmap(std::make_shared<ImageBitmap>(surface), name);
  }

  static std::shared_ptr<UIImage> solidImage(int width, int height, const UIColor& color) {
    return paintedImage(width, height, [&](int, int) { return color; });
  }

 protected:
  void SetUp() override {
    RunLoop::main().reset(std::make_shared<VirtualClock>(0));
    NSBundle::mainBundle().setResourcePath(bundle_.path());
  }

  Director& director() { return Director::sharedDirector(); }

  // The director attached to the window, in `orientation`.
  void attach(DeviceOrientation orientation) {
    director().attachInView(window);
    director().setDeviceOrientation(orientation);
  }

  // Writes a bundle picture of one colour. Each test uses names of its own: loaded images are cached.
  void writeBundleImage(const std::string& name, int width, int height, const UIColor& color) {
    auto image = solidImage(width, height, color);
    ASSERT_EQ(cairo_surface_write_to_png(image->bitmap()->surface(), bundle_.file(name).c_str()),
              CAIRO_STATUS_SUCCESS);
  }

  // The window composed in one frame buffer.
  FrameBuffer& compose() {
    window->composeInto(frame_);
    return frame_;
  }

  static void expectColor(const FrameBuffer& fb, CGPoint p, const UIColor& expected, float tolerance = 0.03f) {
    const UIColor c = fb.colorAt(p);
    EXPECT_NEAR(c.red, expected.red, tolerance) << "at " << p.x << "," << p.y;
    EXPECT_NEAR(c.green, expected.green, tolerance) << "at " << p.x << "," << p.y;
    EXPECT_NEAR(c.blue, expected.blue, tolerance) << "at " << p.x << "," << p.y;
  }

  std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));

 private:
  TempDir bundle_;
  FrameBuffer frame_;
};
