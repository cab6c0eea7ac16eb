#include "graphics/CairoCanvas.h"
#include <cmath>
#include <pango/pangocairo.h>
#include <vector>
#include "graphics/FontRules.h"
#include "graphics/ImageBitmap.h"
#include "graphics/TextLayout.h"
#include "graphics/TextMetrics.h"
#include "graphics/UIImage.h"

namespace {
// One band of a stretchable image along one axis: source pixels and where they land.
struct Span {
  double src, srcLength, dst, dstLength;
};

// The caps (`cap` at the start, size - cap - 1 at the end) keep their size and the one pixel between them
// stretches; without a cap the whole length scales. Caps wider than the target shrink together.
std::vector<Span> spans(int size, int cap, double length) {
  if (cap <= 0 || cap >= size) return {{0, double(size), 0, length}};
  const double endCap = size - cap - 1;
  const double k = length < cap + endCap ? length / (cap + endCap) : 1;
  const double middle = length - (cap + endCap) * k;
  return {{0, double(cap), 0, cap * k}, {double(cap), 1, cap * k, middle}, {cap + 1.0, endCap, cap * k + middle, endCap * k}};
}
}  // namespace

CairoCanvas::CairoCanvas(cairo_t* cr) : cr_(cr), text_(FontRules::createContext()) {}

CairoCanvas::~CairoCanvas() { g_object_unref(text_); }

void CairoCanvas::save() { cairo_save(cr_); }

void CairoCanvas::restore() { cairo_restore(cr_); }

void CairoCanvas::concat(const CGAffineTransform& t) {
  const double det = double(t.a) * t.d - double(t.b) * t.c;
  if (!(std::abs(det) > 1e-12) || !std::isfinite(t.tx) || !std::isfinite(t.ty)) {
    // A flattened view (scale 0) shows nothing; cairo would refuse the matrix for good.
    cairo_new_path(cr_);
    cairo_clip(cr_);
    return;
  }
  cairo_matrix_t m;
  cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
  cairo_transform(cr_, &m);
}

void CairoCanvas::translate(CGFloat x, CGFloat y) { cairo_translate(cr_, x, y); }

void CairoCanvas::clipToRect(const CGRect& rect) {
  cairo_new_path(cr_);
  cairo_rectangle(cr_, rect.minX(), rect.minY(), rect.size.width, rect.size.height);
  cairo_clip(cr_);
}

void CairoCanvas::beginGroup() { cairo_push_group(cr_); }

void CairoCanvas::endGroup(float alpha) {
  cairo_pop_group_to_source(cr_);
  cairo_paint_with_alpha(cr_, alpha);
}

void CairoCanvas::setColor(const UIColor& c) { cairo_set_source_rgba(cr_, c.red, c.green, c.blue, c.alpha); }

void CairoCanvas::stroke(const UIColor& color, CGFloat lineWidth) {
  setColor(color);
  cairo_set_line_width(cr_, lineWidth);
  cairo_stroke(cr_);
}

void CairoCanvas::fillRect(const CGRect& rect, const UIColor& color) {
  cairo_new_path(cr_);
  cairo_rectangle(cr_, rect.minX(), rect.minY(), rect.size.width, rect.size.height);
  setColor(color);
  cairo_fill(cr_);
}

void CairoCanvas::strokeRect(const CGRect& rect, const UIColor& color, CGFloat lineWidth) {
  cairo_new_path(cr_);
  cairo_rectangle(cr_, rect.minX(), rect.minY(), rect.size.width, rect.size.height);
  stroke(color, lineWidth);
}

void CairoCanvas::roundedRectPath(const CGRect& rect, CGFloat radius) {
  const double r = std::clamp<double>(radius, 0, std::min(rect.size.width, rect.size.height) / 2);
  const double x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
  cairo_new_path(cr_);
  cairo_arc(cr_, x1 - r, y0 + r, r, -M_PI / 2, 0);
  cairo_arc(cr_, x1 - r, y1 - r, r, 0, M_PI / 2);
  cairo_arc(cr_, x0 + r, y1 - r, r, M_PI / 2, M_PI);
  cairo_arc(cr_, x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr_);
}

void CairoCanvas::fillRoundedRect(const CGRect& rect, CGFloat radius, const UIColor& color) {
  roundedRectPath(rect, radius);
  setColor(color);
  cairo_fill(cr_);
}

void CairoCanvas::strokeRoundedRect(const CGRect& rect, CGFloat radius, const UIColor& color, CGFloat lineWidth) {
  roundedRectPath(rect, radius);
  stroke(color, lineWidth);
}

void CairoCanvas::fillVerticalGradient(const CGRect& rect, const UIColor& top, const UIColor& bottom) {
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, rect.minY(), 0, rect.maxY());
  cairo_pattern_add_color_stop_rgba(gradient, 0, top.red, top.green, top.blue, top.alpha);
  cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.red, bottom.green, bottom.blue, bottom.alpha);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, rect.minX(), rect.minY(), rect.size.width, rect.size.height);
  cairo_set_source(cr_, gradient);
  cairo_fill(cr_);
  cairo_pattern_destroy(gradient);
}

void CairoCanvas::ellipsePath(const CGRect& rect) {
  cairo_new_path(cr_);
  if (rect.size.width <= 0 || rect.size.height <= 0) return;
  cairo_save(cr_);
  cairo_translate(cr_, rect.midX(), rect.midY());
  cairo_scale(cr_, rect.size.width / 2, rect.size.height / 2);
  cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr_);
  cairo_restore(cr_);  // the path stays; the stroke width is in unscaled points
}

void CairoCanvas::fillEllipse(const CGRect& rect, const UIColor& color) {
  ellipsePath(rect);
  setColor(color);
  cairo_fill(cr_);
}

void CairoCanvas::strokeEllipse(const CGRect& rect, const UIColor& color, CGFloat lineWidth) {
  ellipsePath(rect);
  stroke(color, lineWidth);
}

void CairoCanvas::strokeLine(CGPoint from, CGPoint to, const UIColor& color, CGFloat lineWidth) {
  cairo_new_path(cr_);
  cairo_move_to(cr_, from.x, from.y);
  cairo_line_to(cr_, to.x, to.y);
  stroke(color, lineWidth);
}

void CairoCanvas::paintSlice(cairo_surface_t* surface, double sx, double sy, double sw, double sh, double dx,
                             double dy, double dw, double dh, float alpha) {
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  const bool whole = sx == 0 && sy == 0 && sw == cairo_image_surface_get_width(surface) &&
                     sh == cairo_image_surface_get_height(surface);
  if (whole && dw == sw && dh == sh) {
    // A whole picture at its own size is painted as it is: pixman's fastest path, no padding needed.
    cairo_save(cr_);
    cairo_set_source_surface(cr_, surface, dx, dy);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
    return;
  }
  // A sub-surface, so that edge padding repeats the slice's own border and not its neighbour's pixels.
  cairo_surface_t* slice = cairo_surface_create_for_rectangle(surface, sx, sy, sw, sh);
  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, dx, dy, dw, dh);
  cairo_clip(cr_);
  cairo_translate(cr_, dx, dy);
  cairo_scale(cr_, dw / sw, dh / sh);
  cairo_set_source_surface(cr_, slice, 0, 0);
  cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
  cairo_paint_with_alpha(cr_, alpha);
  cairo_restore(cr_);
  cairo_surface_destroy(slice);
}

void CairoCanvas::drawImage(const UIImage& image, const CGRect& rect, float alpha, CGBlendMode mode) {
  const auto& bitmap = image.bitmap();
  if (!bitmap || rect.size.width <= 0 || rect.size.height <= 0) return;
  const cairo_operator_t op = mode == CGBlendMode::Additive ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER;
  cairo_save(cr_);
  // Caps change nothing when the picture is drawn at its own size.
  const bool unstretched = rect.size.width == bitmap->width() && rect.size.height == bitmap->height();
  if (unstretched || (image.leftCapWidth() == 0 && image.topCapHeight() == 0)) {
    cairo_set_operator(cr_, op);
    paintSlice(bitmap->surface(), 0, 0, bitmap->width(), bitmap->height(), rect.minX(), rect.minY(),
               rect.size.width, rect.size.height, alpha);
  } else {
    // The slices are added into one group so that their shared edges leave no seam, then composited once.
    cairo_new_path(cr_);
    cairo_rectangle(cr_, rect.minX(), rect.minY(), rect.size.width, rect.size.height);
    cairo_clip(cr_);
    cairo_push_group(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_ADD);
    for (const Span& row : spans(bitmap->height(), image.topCapHeight(), rect.size.height)) {
      for (const Span& column : spans(bitmap->width(), image.leftCapWidth(), rect.size.width)) {
        paintSlice(bitmap->surface(), column.src, row.src, column.srcLength, row.srcLength,
                   rect.minX() + column.dst, rect.minY() + row.dst, column.dstLength, row.dstLength, 1);
      }
    }
    cairo_pop_group_to_source(cr_);
    cairo_set_operator(cr_, op);
    cairo_paint_with_alpha(cr_, alpha);
  }
  cairo_restore(cr_);
}

void CairoCanvas::drawText(const std::string& text, const CGRect& rect, const UIFont& font, const UIColor& color,
                           UITextAlignment alignment) {
  if (text.empty()) return;
  pango_cairo_update_context(cr_, text_);
  TextLayout layout(text_, text, font, rect.size.width, alignment);
  cairo_new_path(cr_);
  cairo_move_to(cr_, rect.minX(), rect.minY());
  setColor(color);
  pango_cairo_show_layout(cr_, layout.layout());
}

CGSize CairoCanvas::measureText(const std::string& text, const UIFont& font, CGFloat maxWidth) {
  return TextMetrics::sizeOf(text, font, maxWidth);
}

CGFloat CairoCanvas::deviceScale() const {
  double dx = 0, dy = 1;
  cairo_user_to_device_distance(cr_, &dx, &dy);
  return static_cast<CGFloat>(std::hypot(dx, dy));
}
