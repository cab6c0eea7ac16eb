#include "graphics/FrameBuffer.h"
#include <cairo.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include "graphics/CairoCanvas.h"

FrameBuffer::FrameBuffer(int width, int height, int scale)
    : width_(width),
      height_(height),
      scale_(std::max(1, scale)),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale_, height * scale_)) {}

FrameBuffer::~FrameBuffer() { cairo_surface_destroy(surface_); }

void FrameBuffer::compose(const std::function<void(Canvas& canvas)>& draw) { paint({}, draw); }

void FrameBuffer::composeWithin(const std::vector<CGRect>& areas, const std::function<void(Canvas& canvas)>& draw) {
  // Each area grown to whole device pixels: a fractional edge's pixel is drawn again whole.
  std::vector<CairoCanvas::PixelBox> boxes;
  for (const CGRect& area : areas) {
    const CairoCanvas::PixelBox box{
        std::max(0, static_cast<int>(std::floor(area.minX() * scale_))),
        std::max(0, static_cast<int>(std::floor(area.minY() * scale_))),
        std::min(pixelWidth(), static_cast<int>(std::ceil(area.maxX() * scale_))),
        std::min(pixelHeight(), static_cast<int>(std::ceil(area.maxY() * scale_)))};
    if (box.x0 < box.x1 && box.y0 < box.y1) boxes.push_back(box);
  }
  if (!boxes.empty()) return paint(std::move(boxes), draw);
  drawn_.clear();
  ++composes_;
}

void FrameBuffer::paint(std::vector<CairoCanvas::PixelBox> areas, const std::function<void(Canvas& canvas)>& draw) {
  drawn_ = areas.empty() ? std::vector<CairoCanvas::PixelBox>{{0, 0, pixelWidth(), pixelHeight()}} : areas;
  ++composes_;
  cairo_t* cr = cairo_create(surface_);
  cairo_scale(cr, scale_, scale_);
  {
    CairoCanvas canvas(cr, std::move(areas));
    canvas.fillPicture(UIColor::blackColor());
    draw(canvas);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface_);
}

bool FrameBuffer::writePNG(const std::string& path) const {
  return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

const unsigned char* FrameBuffer::data() const { return cairo_image_surface_get_data(surface_); }

int FrameBuffer::stride() const { return cairo_image_surface_get_stride(surface_); }

UIColor FrameBuffer::colorAt(CGPoint point) const {
  const int x = static_cast<int>(std::floor(point.x * scale_)), y = static_cast<int>(std::floor(point.y * scale_));
  if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return UIColor::clearColor();
  const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data() + y * stride() + x * 4);
  const float a = (pixel >> 24) / 255.0f;
  if (a == 0) return UIColor::clearColor();
  const auto channel = [&](int shift) { return std::min(1.0f, ((pixel >> shift) & 0xff) / 255.0f / a); };
  return {channel(16), channel(8), channel(0), a};
}
