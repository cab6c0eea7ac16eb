#include "graphics/CairoCanvas.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <pango/pangocairo.h>
#include <unordered_map>
#include <vector>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#include "foundation/LaunchContext.h"
#include "graphics/FontRules.h"
#include "graphics/ImageBitmap.h"
#include "graphics/TextLayout.h"
#include "graphics/TextMetrics.h"
#include "graphics/UIImage.h"

namespace {
// Labels draw the same few texts again and again: their layouts are kept, so that a text drawn again
// costs its glyphs only. Pango lays a kept layout out again by itself when the context's transform
// has changed since.
struct DrawnTexts {
  PangoContext* context = nullptr;  // the drawing context they were laid out in, which they hold
  // The turn and scale of the transform the context was last told. Telling it again, even the same,
  // makes pango lay every layout out again. The targets are image surfaces, whose font options are
  // all alike, and pango leaves the translation out.
  std::optional<std::array<double, 4>> turn;
  std::unordered_map<std::string, std::unique_ptr<TextLayout>> layouts;
};

// The text laid out on this launch's drawing context, which is told `cr`'s transform.
PangoLayout* drawnLayout(cairo_t* cr, const std::string& text, const UIFont& font, CGFloat width,
                         UITextAlignment alignment) {
  constexpr std::size_t kMostKept = 256;
  PangoContext* context = FontRules::drawingContext();
  auto& drawn = LaunchContext::current().part<DrawnTexts>();
  if (drawn.context != context || drawn.layouts.size() >= kMostKept) {
    drawn.layouts.clear();
    drawn.context = context;
    drawn.turn.reset();
  }
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  if (const std::array<double, 4> turn{m.xx, m.yx, m.xy, m.yy}; drawn.turn != turn) {
    pango_cairo_update_context(cr, context);
    drawn.turn = turn;
  }
  auto& layout = drawn.layouts[TextLayout::keyOf(text, font, width, alignment)];
  if (!layout) layout = std::make_unique<TextLayout>(context, text, font, width, alignment);
  return layout->layout();
}

// One band of a stretchable image along one axis: source pixels and where they land.
struct Span {
  double src, srcLength, dst, dstLength;
};

// The caps (`cap` at the start, size - cap - 1 at the end) keep their size and the one pixel between them
// stretches; without a cap the whole length scales. Caps wider than the target shrink together.
std::vector<Span> spans(int size, int cap, double length) {
  // A cap as long as the image leaves no pixel to stretch, so the image scales as one band.
  if (cap <= 0 || cap >= size) return {{0, double(size), 0, length}};
  const double endCap = size - cap - 1;
  // With size 21 and cap 10, a length of 50 gives k = 1 and bands of 10, 30 and 10. A length of 10
  // gives k = 0.5 and bands of 5, 0 and 5; paintSlice skips the empty middle.
  const double k = length < cap + endCap ? length / (cap + endCap) : 1;
  const double middle = length - (cap + endCap) * k;
  return {{0, double(cap), 0, cap * k}, {double(cap), 1, cap * k, middle}, {cap + 1.0, endCap, cap * k + middle, endCap * k}};
}

// Per byte, a + b capped at 255.
std::uint32_t addSaturated(std::uint32_t a, std::uint32_t b) {
  // Adding only the low seven bits of each byte keeps a carry from reaching the next channel.
  const std::uint32_t low = (a & 0x7f7f7f7fu) + (b & 0x7f7f7f7fu);
  // A byte overflows when both top bits are set, or when one is set and the low sum carries into
  // it. For 0xC0 + 0x50 the low sum is 0x90, so the second case applies and the byte becomes 0xFF.
  const std::uint32_t overflow = ((a & b) | ((a | b) & low)) & 0x80808080u;
  return (low ^ ((a ^ b) & 0x80808080u)) | ((overflow >> 7) * 0xffu);
}

// Adds a row of premultiplied pixels into `to`, capping each channel.
void addRow(std::uint32_t* to, const std::uint32_t* from, int count) {
  int i = 0;
#if defined(__SSE2__)
  // Four pixels at a time with the same capping as addSaturated; the loads accept unaligned rows,
  // and the loop below finishes the remaining pixels.
  for (; i + 4 <= count; i += 4) {
    const __m128i sum = _mm_adds_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i)),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), sum);
  }
#endif
  for (; i < count; ++i) to[i] = addSaturated(from[i], to[i]);
}

// Whether a device coordinate or length is whole, but for rounding.
bool isWhole(double v) { return std::abs(v - std::round(v)) < 1e-4; }

// Premultiplied `source` over `target`.
std::uint32_t over(std::uint32_t source, std::uint32_t target) {
  const std::uint32_t keep = 255 - (source >> 24);
  std::uint32_t rb = (target & 0x00ff00ffu) * keep + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
  std::uint32_t ag = ((target >> 8) & 0x00ff00ffu) * keep + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
  return source + (rb | ag);
}

// A point and the target pixel its first pixel lands on.
struct PlacedPoint {
  int left, top;
  const PixelPoint* point;
};

// The points by their top rows, from the bottom of a picture `height` pixels high upwards; a top
// outside the picture counts as its nearest row.
std::vector<PlacedPoint> bottomUp(const std::vector<PlacedPoint>& placed, int height) {
  const auto row = [&](const PlacedPoint& at) {
    return static_cast<std::size_t>(std::clamp(height - 1 - at.top, 0, height - 1));
  };
  std::vector<std::size_t> starts(static_cast<std::size_t>(height) + 1, 0);
  for (const PlacedPoint& at : placed) ++starts[row(at) + 1];
  for (std::size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
  std::vector<PlacedPoint> sorted(placed.size());
  for (const PlacedPoint& at : placed) sorted[starts[row(at)]++] = at;
  return sorted;
}

// Puts the points' rows that lie within the boxes into the target with `putRow(to, from, count)`.
template <typename PutRow>
void putPoints(const std::vector<PlacedPoint>& placed, const std::vector<CairoCanvas::PixelBox>& boxes,
               unsigned char* data, int stride, PutRow putRow) {
  for (const PlacedPoint& at : placed) {
    const PixelPoint& point = *at.point;
    for (const auto& box : boxes) {
      const int x0 = std::max(at.left, box.x0), x1 = std::min(at.left + point.size, box.x1);
      const int y0 = std::max(at.top, box.y0), y1 = std::min(at.top + point.size, box.y1);
      if (x0 >= x1 || y0 >= y1) continue;
      const int count = x1 - x0;
      const std::uint32_t* from = point.pixels + static_cast<std::ptrdiff_t>(y0 - at.top) * point.size + (x0 - at.left);
      unsigned char* to = data + static_cast<std::ptrdiff_t>(y0) * stride + static_cast<std::ptrdiff_t>(x0) * 4;
      for (int y = y0; y < y1; ++y, from += point.size, to += stride) {
        putRow(reinterpret_cast<std::uint32_t*>(to), from, count);
      }
    }
  }
}

void addPlacedPoints(const std::vector<PlacedPoint>& placed, const std::vector<CairoCanvas::PixelBox>& boxes,
               unsigned char* data, int stride) {
  putPoints(placed, boxes, data, stride, [](std::uint32_t* to, const std::uint32_t* from, int count) {
    addRow(to, from, count);
  });
}

#if defined(__x86_64__) || defined(__i386__)
// addRow 32 bytes at a time.
struct AddRowAvx2 {
  __attribute__((target("avx2"))) void operator()(std::uint32_t* to, const std::uint32_t* from, int count) const {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
      const __m256i sum = _mm256_adds_epu8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + i)),
                                           _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i)));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), sum);
    }
    addRow(to + i, from + i, count - i);
  }
};

// addPlacedPoints where the processor has AVX2: the points' rows are most of a busy frame's work.
__attribute__((target("avx2"), flatten)) void addPlacedPointsAvx2(const std::vector<PlacedPoint>& placed,
                                                                const std::vector<CairoCanvas::PixelBox>& boxes,
                                                                unsigned char* data, int stride) {
  putPoints(placed, boxes, data, stride, AddRowAvx2());
}
#endif
}  // namespace

CairoCanvas::CairoCanvas(cairo_t* cr, std::vector<PixelBox> areas)
    : cr_(cr), areas_(std::move(areas)), cut_(!areas_.empty()) {
  if (areas_.empty()) return;
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  cairo_identity_matrix(cr_);
  clipToAreas();
  cairo_set_matrix(cr_, &m);
}

void CairoCanvas::clipToAreas() {
  cairo_new_path(cr_);
  for (const PixelBox& box : areas_) cairo_rectangle(cr_, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
  cairo_clip(cr_);
}

CairoCanvas::~CairoCanvas() {
  holes_.clear();  // nothing is painted over them any more
  paintDeferredFill();
}

// A fill already waiting is replaced without being painted, because the new one would hide it. The
// colour must be opaque for that to hold.
void CairoCanvas::fillPicture(const UIColor& color) { deferredFill_ = color; }

std::optional<CairoCanvas::PixelBox> CairoCanvas::opaqueCover(const CGRect& rect) const {
  cairo_surface_t* target = cairo_get_target(cr_);
  if (cairo_get_group_target(cr_) != target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return {};
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  if (!((m.xy == 0 && m.yx == 0) || (m.xx == 0 && m.yy == 0))) return {};
  const auto device = [&](double x, double y) {
    cairo_user_to_device(cr_, &x, &y);
    return CGPointMake(static_cast<CGFloat>(x), static_cast<CGFloat>(y));
  };
  const auto box = [&](CGPoint a, CGPoint b) {
    // Only the pixels wholly inside: a fractional edge is blended.
    return PixelBox{static_cast<int>(std::ceil(std::min(a.x, b.x) - 1e-3f)),
                    static_cast<int>(std::ceil(std::min(a.y, b.y) - 1e-3f)),
                    static_cast<int>(std::floor(std::max(a.x, b.x) + 1e-3f)),
                    static_cast<int>(std::floor(std::max(a.y, b.y) + 1e-3f))};
  };
  PixelBox reach{0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)};
  // The paint reaches no further than the span of the clip's rectangles. Within that span, what the clip
  // leaves out is only holes over what an opaque view will paint (clipOutRects).
  if (cut_) {
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr_);
    const bool spanned = clip->status == CAIRO_STATUS_SUCCESS && clip->num_rectangles > 0;
    PixelBox span{reach.x1, reach.y1, 0, 0};
    for (int i = 0; spanned && i < clip->num_rectangles; ++i) {
      const cairo_rectangle_t& r = clip->rectangles[i];
      const PixelBox b = box(device(r.x, r.y), device(r.x + r.width, r.y + r.height));
      span = {std::min(span.x0, b.x0), std::min(span.y0, b.y0), std::max(span.x1, b.x1), std::max(span.y1, b.y1)};
    }
    cairo_rectangle_list_destroy(clip);
    if (!spanned) return {};
    reach = span;
  }
  PixelBox cover = box(device(rect.minX(), rect.minY()), device(rect.maxX(), rect.maxY()));
  cover.x0 = std::max(cover.x0, reach.x0), cover.y0 = std::max(cover.y0, reach.y0);
  cover.x1 = std::min(cover.x1, reach.x1), cover.y1 = std::min(cover.y1, reach.y1);
  if (cover.x0 >= cover.x1 || cover.y0 >= cover.y1) return {};
  return cover;
}

bool CairoCanvas::coversPicture(const PixelBox& box) const {
  const auto holds = [&](const PixelBox& area) {
    return box.x0 <= area.x0 && box.y0 <= area.y0 && box.x1 >= area.x1 && box.y1 >= area.y1;
  };
  if (!areas_.empty()) return std::all_of(areas_.begin(), areas_.end(), holds);
  cairo_surface_t* target = cairo_get_target(cr_);
  return holds({0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)});
}

bool CairoCanvas::clipHides(int x, int y, int width, int height) const {
  // The clip lies within the areas: a box that misses them all is hidden without asking cairo.
  if (!areas_.empty() && std::none_of(areas_.begin(), areas_.end(), [&](const PixelBox& area) {
        return area.x0 < x + width && area.y0 < y + height && area.x1 > x && area.y1 > y;
      })) {
    return true;
  }
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  cairo_identity_matrix(cr_);
  cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr_);
  cairo_set_matrix(cr_, &m);
  bool hidden = clip->status == CAIRO_STATUS_SUCCESS;
  for (int i = 0; hidden && i < clip->num_rectangles; ++i) {
    const cairo_rectangle_t& r = clip->rectangles[i];
    hidden = r.x >= x + width || r.y >= y + height || r.x + r.width <= x || r.y + r.height <= y;
  }
  cairo_rectangle_list_destroy(clip);
  return hidden;
}

void CairoCanvas::paintDeferredFillBeneath(const CGRect& rect) {
  if (!deferredFill_) return;
  const auto cover = opaqueCover(rect);
  paintDeferredFill(cover ? &*cover : nullptr);
}

void CairoCanvas::paintDeferredFill(const PixelBox* keep) {
  if (!deferredFill_) return;
  const UIColor color = *deferredFill_;
  deferredFill_.reset();
  if (keep && coversPicture(*keep)) return;  // what is kept hides all of it
  cairo_surface_t* target = cairo_get_target(cr_);
  const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
  cairo_save(cr_);
  cairo_identity_matrix(cr_);
  cairo_reset_clip(cr_);
  if (!areas_.empty()) clipToAreas();
  // Nor under the holes clipOutRects left, which opaque views paint later.
  const cairo_rectangle_int_t whole{0, 0, width, height};
  cairo_region_t* filled = cairo_region_create_rectangle(&whole);
  const auto leaveOut = [&](const PixelBox& box) {
    const cairo_rectangle_int_t out{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
    cairo_region_subtract_rectangle(filled, &out);
  };
  if (keep) leaveOut(*keep);
  for (const PixelBox& hole : holes_) leaveOut(hole);
  cairo_new_path(cr_);
  for (int i = 0; i < cairo_region_num_rectangles(filled); ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(filled, i, &r);
    cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
  }
  cairo_region_destroy(filled);
  setColor(color);
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  cairo_fill(cr_);
  cairo_restore(cr_);
}

void CairoCanvas::save() {
  cairo_save(cr_);
  saved_.push_back({cut_, holes_.size()});
}

void CairoCanvas::restore() {
  cairo_restore(cr_);
  if (saved_.empty()) return;
  cut_ = saved_.back().cut;
  holes_.resize(saved_.back().holes);
  saved_.pop_back();
}

void CairoCanvas::concat(const CGAffineTransform& t) {
  const double det = double(t.a) * t.d - double(t.b) * t.c;
  if (!(std::abs(det) > 1e-12) || !std::isfinite(t.tx) || !std::isfinite(t.ty)) {
    // A flattened view (scale 0) shows nothing; cairo would refuse the matrix for good.
    cairo_new_path(cr_);
    cairo_clip(cr_);
    cut_ = true;
    return;
  }
  cairo_matrix_t m;
  cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
  cairo_transform(cr_, &m);
}

void CairoCanvas::translate(CGFloat x, CGFloat y) { cairo_translate(cr_, x, y); }

void CairoCanvas::clipToRect(const CGRect& rect) {
  cut_ = true;
  cairo_new_path(cr_);
  cairo_rectangle(cr_, rect.minX(), rect.minY(), rect.size.width, rect.size.height);
  cairo_clip(cr_);
}

void CairoCanvas::clipOutRects(const std::vector<CGRect>& rects) {
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  if (m.xy != 0 || m.yx != 0) return;  // only rectangles on the device's axes are left out
  // The pixels each rectangle covers whole: its edges' pixels may still show what lies under them.
  std::vector<PixelBox> boxes;
  for (const CGRect& rect : rects) {
    double x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
    cairo_user_to_device(cr_, &x0, &y0);
    cairo_user_to_device(cr_, &x1, &y1);
    const PixelBox box{static_cast<int>(std::ceil(std::min(x0, x1))), static_cast<int>(std::ceil(std::min(y0, y1))),
                       static_cast<int>(std::floor(std::max(x0, x1))), static_cast<int>(std::floor(std::max(y0, y1)))};
    if (box.x1 > box.x0 && box.y1 > box.y0) boxes.push_back(box);
  }
  // Boxes as wide that meet or overlap make one (a table's rows), and so do boxes as tall.
  const auto joins = [](const PixelBox& a, const PixelBox& b) {
    return (a.x0 == b.x0 && a.x1 == b.x1 && a.y0 <= b.y1 && b.y0 <= a.y1) ||
           (a.y0 == b.y0 && a.y1 == b.y1 && a.x0 <= b.x1 && b.x0 <= a.x1);
  };
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      if (!joins(boxes[i], boxes[j])) continue;
      const PixelBox& b = boxes[j];
      boxes[i] = {std::min(boxes[i].x0, b.x0), std::min(boxes[i].y0, b.y0), std::max(boxes[i].x1, b.x1),
                  std::max(boxes[i].y1, b.y1)};
      boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
      j = i;  // the grown box may join those it did not
    }
  }
  const auto area = [](const PixelBox& b) { return static_cast<long>(b.x1 - b.x0) * (b.y1 - b.y0); };
  const auto largest =
      std::max_element(boxes.begin(), boxes.end(), [&](const PixelBox& a, const PixelBox& b) { return area(a) < area(b); });
  if (largest == boxes.end()) return;
  cairo_surface_t* target = cairo_get_target(cr_);
  // In device space, without a save: the clip must outlast the matrix put back.
  cairo_identity_matrix(cr_);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, 0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target));
  cairo_rectangle(cr_, largest->x0, largest->y0, largest->x1 - largest->x0, largest->y1 - largest->y0);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(cr_);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  cairo_set_matrix(cr_, &m);
  holes_.push_back(*largest);
}

void CairoCanvas::beginGroup() {
  // The waiting fill belongs beneath the group, so it goes down before drawing is redirected.
  paintDeferredFill();
  cairo_push_group(cr_);
}

void CairoCanvas::endGroup(float alpha) {
  // The finished group is faded as one image, so overlapping shapes inside it do not show through
  // each other.
  cairo_pop_group_to_source(cr_);
  cairo_paint_with_alpha(cr_, alpha);
}

void CairoCanvas::setColor(const UIColor& c) { cairo_set_source_rgba(cr_, c.red, c.green, c.blue, c.alpha); }

// Strokes and uses up the current path, which the caller must have built; the width is measured
// under the transform in force now.
void CairoCanvas::stroke(const UIColor& color, CGFloat lineWidth) {
  setColor(color);
  cairo_set_line_width(cr_, lineWidth);
  cairo_stroke(cr_);
}

void CairoCanvas::fillRect(const CGRect& rect, const UIColor& color) {
  if (color.alpha >= 1) {
    // The whole picture is still to be filled with this colour: filling a part of it changes nothing.
    if (deferredFill_ == color) return;
    // What is under a fill of the whole picture no longer shows: the fill can wait like the first.
    if (auto cover = opaqueCover(rect); cover && coversPicture(*cover)) return fillPicture(color);
  }
  paintDeferredFill();
  cairo_new_path(cr_);
  cairo_rectangle(cr_, rect.minX(), rect.minY(), rect.size.width, rect.size.height);
  setColor(color);
  cairo_fill(cr_);
}

void CairoCanvas::strokeRect(const CGRect& rect, const UIColor& color, CGFloat lineWidth) {
  paintDeferredFill();
  cairo_new_path(cr_);
  cairo_rectangle(cr_, rect.minX(), rect.minY(), rect.size.width, rect.size.height);
  stroke(color, lineWidth);
}

void CairoCanvas::roundedRectPath(const CGRect& rect, CGFloat radius) {
  // The corners can take at most half the shorter side: radius 30 on a 100 by 40 rectangle becomes
  // 20, giving round ends.
  const double r = std::clamp<double>(radius, 0, std::min(rect.size.width, rect.size.height) / 2);
  const double x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
  cairo_new_path(cr_);
  // Cairo joins each arc to the end of the previous one with a straight line, so the sides need no
  // calls of their own; closing the path adds the last.
  cairo_arc(cr_, x1 - r, y0 + r, r, -M_PI / 2, 0);
  cairo_arc(cr_, x1 - r, y1 - r, r, 0, M_PI / 2);
  cairo_arc(cr_, x0 + r, y1 - r, r, M_PI / 2, M_PI);
  cairo_arc(cr_, x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr_);
}

void CairoCanvas::fillRoundedRect(const CGRect& rect, CGFloat radius, const UIColor& color) {
  paintDeferredFill();
  roundedRectPath(rect, radius);
  setColor(color);
  cairo_fill(cr_);
}

void CairoCanvas::strokeRoundedRect(const CGRect& rect, CGFloat radius, const UIColor& color, CGFloat lineWidth) {
  paintDeferredFill();
  roundedRectPath(rect, radius);
  stroke(color, lineWidth);
}

void CairoCanvas::fillVerticalGradient(const CGRect& rect, const UIColor& top, const UIColor& bottom) {
  paintDeferredFill();
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, rect.minY(), 0, rect.maxY());
  cairo_pattern_add_color_stop_rgba(gradient, 0, top.red, top.green, top.blue, top.alpha);
  cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.red, bottom.green, bottom.blue, bottom.alpha);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, rect.minX(), rect.minY(), rect.size.width, rect.size.height);
  cairo_set_source(cr_, gradient);
  cairo_fill(cr_);
  // The context holds its own reference to the gradient, so this gives up only the one from
  // creation.
  cairo_pattern_destroy(gradient);
}

void CairoCanvas::ellipsePath(const CGRect& rect) {
  cairo_new_path(cr_);
  // An empty rectangle leaves an empty path, so the fill or stroke after it draws nothing; a scale
  // of 0 would put the context into an error state.
  if (rect.size.width <= 0 || rect.size.height <= 0) return;
  cairo_save(cr_);
  cairo_translate(cr_, rect.midX(), rect.midY());
  cairo_scale(cr_, rect.size.width / 2, rect.size.height / 2);
  cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr_);
  cairo_restore(cr_);  // the path stays; the stroke width is in unscaled points
}

void CairoCanvas::fillEllipse(const CGRect& rect, const UIColor& color) {
  paintDeferredFill();
  ellipsePath(rect);
  setColor(color);
  cairo_fill(cr_);
}

void CairoCanvas::strokeEllipse(const CGRect& rect, const UIColor& color, CGFloat lineWidth) {
  paintDeferredFill();
  ellipsePath(rect);
  stroke(color, lineWidth);
}

void CairoCanvas::strokeLine(CGPoint from, CGPoint to, const UIColor& color, CGFloat lineWidth, CGFloat dash) {
  paintDeferredFill();
  cairo_new_path(cr_);
  cairo_move_to(cr_, from.x, from.y);
  cairo_line_to(cr_, to.x, to.y);
  const double length = dash;
  cairo_set_dash(cr_, &length, dash > 0 ? 1 : 0, 0);
  stroke(color, lineWidth);
  cairo_set_dash(cr_, nullptr, 0, 0);
}

void CairoCanvas::drawTiledImage(const UIImage& image, const CGRect& rect, const CGRect& tile) {
  const auto& bitmap = image.bitmap();
  if (!bitmap || rect.size.width <= 0 || rect.size.height <= 0 || tile.size.width <= 0 || tile.size.height <= 0) return;
  paintDeferredFill();
  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, rect.minX(), rect.minY(), rect.size.width, rect.size.height);
  cairo_clip(cr_);
  cairo_translate(cr_, tile.minX(), tile.minY());
  cairo_scale(cr_, tile.size.width / bitmap->width(), tile.size.height / bitmap->height());
  cairo_set_source_surface(cr_, bitmap->paintSource(), 0, 0);
  cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_REPEAT);
  // Cairo's better filters average over every pixel a copy shrinks from: copies drawn far smaller than
  // their pixels would cost as much as drawing them one by one.
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_BILINEAR);
  cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

bool CairoCanvas::pixelExact() const {
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  const auto unit = [](double v) { return v == 0 || v == 1 || v == -1; };
  const bool straight = m.xy == 0 && m.yx == 0 && m.xx != 0 && m.yy != 0;
  const bool quarter = m.xx == 0 && m.yy == 0 && m.xy != 0 && m.yx != 0;
  return (straight || quarter) && unit(m.xx) && unit(m.xy) && unit(m.yx) && unit(m.yy) && isWhole(m.x0) && isWhole(m.y0);
}

void CairoCanvas::paintSlice(const ImageBitmap& bitmap, double sx, double sy, double sw, double sh, double dx,
                             double dy, double dw, double dh, float alpha) {
  // Empty bands from spans end here, before a division by zero or a zero scale can arise.
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  cairo_surface_t* surface = bitmap.paintSource();
  const bool whole = sx == 0 && sy == 0 && sw == bitmap.width() && sh == bitmap.height();
  cairo_save(cr_);
  cairo_translate(cr_, dx, dy);
  cairo_scale(cr_, dw / sw, dh / sh);
  // Asked after the translate and scale, so the answer covers the slice's full mapping to the
  // device and not just the caller's transform.
  const bool exact = whole && pixelExact();
  if (exact || (whole && dw == sw && dh == sh)) {
    // A whole picture at its own size is painted as it is, no padding needed; one whose pixels land
    // on whole device pixels (turned a quarter or not) takes pixman's copying paths.
    cairo_set_source_surface(cr_, surface, 0, 0);
    // On whole pixels nothing needs interpolating. A picture at its own size but at a fractional
    // position keeps the default filter.
    if (exact) cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
    return;
  }
  // A sub-surface, so that edge padding repeats the slice's own border and not its neighbour's pixels.
  cairo_surface_t* slice = cairo_surface_create_for_rectangle(surface, sx, sy, sw, sh);
  // Padding extends the slice without end, so the clip is what limits the paint to the
  // destination.
  cairo_new_path(cr_);
  cairo_rectangle(cr_, 0, 0, sw, sh);
  cairo_clip(cr_);
  cairo_set_source_surface(cr_, slice, 0, 0);
  cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
  cairo_paint_with_alpha(cr_, alpha);
  cairo_restore(cr_);
  cairo_surface_destroy(slice);
}

std::optional<CairoCanvas::DeviceRect> CairoCanvas::deviceRect(const CGRect& rect) const {
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  if (m.xy != 0 || m.yx != 0 || !(m.xx > 0) || !(m.yy > 0)) return std::nullopt;
  return DeviceRect{m.xx * rect.minX() + m.x0, m.yy * rect.minY() + m.y0, m.xx * rect.size.width,
                    m.yy * rect.size.height};
}

std::shared_ptr<ImageBitmap> CairoCanvas::deviceSized(const ImageBitmap& bitmap, const CGRect& rect, int& x,
                                                      int& y) const {
  const auto at = deviceRect(rect);
  if (!at) return nullptr;
  const double left = at->left, top = at->top, width = at->width, height = at->height;
  if (!isWhole(left) || !isWhole(top) || !isWhole(width) || !isWhole(height)) return nullptr;
  const int w = static_cast<int>(std::round(width)), h = static_cast<int>(std::round(height));
  if (w == bitmap.width() && h == bitmap.height()) return nullptr;  // copied as it is already
  x = static_cast<int>(std::round(left)), y = static_cast<int>(std::round(top));
  return bitmap.atSize(w, h);
}

std::shared_ptr<ImageBitmap> CairoCanvas::placed(const ImageBitmap& bitmap, const CGRect& rect, int& x, int& y) const {
  const auto at = deviceRect(rect);
  if (!at) return nullptr;
  const double left = at->left, top = at->top, width = at->width, height = at->height;
  if (!isWhole(width) || !isWhole(height) || (isWhole(left) && isWhole(top))) return nullptr;
  // To a 64th of a pixel: a picture that steps by a fraction of a point comes back to the same places
  // but for its steps' rounding.
  const auto phase = [](double v) { return std::round((v - std::floor(v)) * 64) / 64; };
  const double phaseX = phase(left), phaseY = phase(top);
  x = static_cast<int>(std::floor(left)), y = static_cast<int>(std::floor(top));
  // A pixel more each way holds the edges that fall on a fraction of a pixel.
  const int w = static_cast<int>(std::round(width)) + 1, h = static_cast<int>(std::round(height)) + 1;
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  return bitmap.atPlace(w, h, phaseX, phaseY, [&](cairo_t* cr) {
    m.x0 += phaseX - left, m.y0 += phaseY - top;
    cairo_set_matrix(cr, &m);
    CairoCanvas copy(cr);
    copy.paintSlice(bitmap, 0, 0, bitmap.width(), bitmap.height(), rect.minX(), rect.minY(), rect.size.width,
                    rect.size.height, 1);
  });
}

void CairoCanvas::drawImage(const UIImage& image, const CGRect& rect, float alpha, CGBlendMode mode) {
  const auto& bitmap = image.bitmap();
  if (!bitmap || rect.size.width <= 0 || rect.size.height <= 0) return;
  const cairo_operator_t op = mode == CGBlendMode::Additive ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER;
  // Caps change nothing when the picture is drawn at its own size.
  const bool unstretched = rect.size.width == bitmap->width() && rect.size.height == bitmap->height();
  const bool whole = unstretched || (image.leftCapWidth() == 0 && image.topCapHeight() == 0);
  // A whole picture scaled onto whole device pixels is copied from a copy kept at that size.
  int x = 0, y = 0;
  auto sized = whole ? deviceSized(*bitmap, rect, x, y) : nullptr;
  // One that moves by fractions of a pixel is copied from a copy kept at each place it comes back to.
  const bool exact = sized != nullptr;
  if (whole && !sized) sized = placed(*bitmap, rect, x, y);
  if (deferredFill_) {
    // An opaque picture copied in pixel for pixel leaves its pixels out of the fill.
    std::optional<PixelBox> cover;
    if (whole && alpha >= 1 && mode == CGBlendMode::Normal && bitmap->isOpaque()) {
      cairo_save(cr_);
      cairo_translate(cr_, rect.minX(), rect.minY());
      cairo_scale(cr_, rect.size.width / bitmap->width(), rect.size.height / bitmap->height());
      const bool copied = exact || pixelExact();
      cairo_restore(cr_);
      if (copied) cover = opaqueCover(rect);
    }
    paintDeferredFill(cover ? &*cover : nullptr);
  }
  cairo_save(cr_);
  if (sized) {
    cairo_identity_matrix(cr_);
    cairo_set_operator(cr_, op);
    cairo_set_source_surface(cr_, sized->paintSource(), x, y);
    cairo_paint_with_alpha(cr_, alpha);
  } else if (whole) {
    cairo_set_operator(cr_, op);
    paintSlice(*bitmap, 0, 0, bitmap->width(), bitmap->height(), rect.minX(), rect.minY(),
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
        paintSlice(*bitmap, column.src, row.src, column.srcLength, row.srcLength,
                   rect.minX() + column.dst, rect.minY() + row.dst, column.dstLength, row.dstLength, 1);
      }
    }
    cairo_pop_group_to_source(cr_);
    cairo_set_operator(cr_, op);
    cairo_paint_with_alpha(cr_, alpha);
  }
  cairo_restore(cr_);
}

void CairoCanvas::addPoints(const std::vector<PixelPoint>& points, CGBlendMode mode) {
  if (points.empty()) return;
  paintDeferredFill();
  cairo_surface_t* target = cairo_get_group_target(cr_);
  cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr_);
  const bool direct = cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE &&
                      cairo_image_surface_get_format(target) == CAIRO_FORMAT_ARGB32 &&
                      clip->status == CAIRO_STATUS_SUCCESS;
  if (!direct) {
    cairo_rectangle_list_destroy(clip);
    paintPoints(points, mode);
    return;
  }
  // Canvas coordinates to the target's pixels: the transform, then the surface's own offset and
  // scale (a group's surface starts where its clip does).
  double offsetX = 0, offsetY = 0, scaleX = 1, scaleY = 1;
  cairo_surface_get_device_offset(target, &offsetX, &offsetY);
  cairo_surface_get_device_scale(target, &scaleX, &scaleY);
  cairo_matrix_t toDevice;
  cairo_get_matrix(cr_, &toDevice);
  const auto pixel = [&](double x, double y) {
    cairo_matrix_transform_point(&toDevice, &x, &y);
    return CGPointMake(static_cast<CGFloat>(x * scaleX + offsetX), static_cast<CGFloat>(y * scaleY + offsetY));
  };
  const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
  std::vector<PixelBox> boxes;
  for (int i = 0; i < clip->num_rectangles; ++i) {
    const cairo_rectangle_t& r = clip->rectangles[i];
    const CGPoint a = pixel(r.x, r.y), b = pixel(r.x + r.width, r.y + r.height);
    const PixelBox box{std::max(0, static_cast<int>(std::lround(std::min(a.x, b.x)))),
                       std::max(0, static_cast<int>(std::lround(std::min(a.y, b.y)))),
                       std::min(width, static_cast<int>(std::lround(std::max(a.x, b.x)))),
                       std::min(height, static_cast<int>(std::lround(std::max(a.y, b.y))))};
    if (box.x0 < box.x1 && box.y0 < box.y1) boxes.push_back(box);
  }
  cairo_rectangle_list_destroy(clip);
  if (boxes.empty()) return;
  // Added points come out the same in any order (each channel is the capped sum of what is added), so
  // they are taken row by row: neighbours share rows while those are in the cache. From the bottom up,
  // as what was drawn before them went in from the top down and left its last rows in the cache.
  std::vector<PlacedPoint> placed;
  placed.reserve(points.size());
  for (const PixelPoint& point : points) {
    const CGPoint at = pixel(point.topLeft.x, point.topLeft.y);
    placed.push_back({static_cast<int>(std::floor(at.x + 0.5f)), static_cast<int>(std::floor(at.y + 0.5f)), &point});
  }
  if (mode == CGBlendMode::Additive) placed = bottomUp(placed, height);
  cairo_surface_flush(target);
  unsigned char* data = cairo_image_surface_get_data(target);
  const int stride = cairo_image_surface_get_stride(target);
  if (mode != CGBlendMode::Additive) {
    putPoints(placed, boxes, data, stride, [](std::uint32_t* to, const std::uint32_t* from, int count) {
      for (int i = 0; i < count; ++i) to[i] = over(from[i], to[i]);
    });
#if defined(__x86_64__) || defined(__i386__)
  } else if (__builtin_cpu_supports("avx2")) {
    addPlacedPointsAvx2(placed, boxes, data, stride);
#endif
  } else {
    addPlacedPoints(placed, boxes, data, stride);
  }
  cairo_surface_mark_dirty(target);
}

void CairoCanvas::paintPoints(const std::vector<PixelPoint>& points, CGBlendMode mode) {
  cairo_matrix_t toDevice;
  // Read before the transform is reset: positions go through it by hand, while the pixels are
  // painted unscaled in device space.
  cairo_get_matrix(cr_, &toDevice);
  cairo_save(cr_);
  cairo_identity_matrix(cr_);
  cairo_set_operator(cr_, mode == CGBlendMode::Additive ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER);
  for (const PixelPoint& point : points) {
    double x = point.topLeft.x, y = point.topLeft.y;
    cairo_matrix_transform_point(&toDevice, &x, &y);
    // The surface borrows the point's memory and is only read as a source, hence the const_cast.
    // That memory must last until the restore, as the context still refers to the last surface
    // after it is destroyed here.
    cairo_surface_t* pixels = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(point.pixels)), CAIRO_FORMAT_ARGB32, point.size,
        point.size, point.size * 4);
    cairo_set_source_surface(cr_, pixels, std::floor(x + 0.5), std::floor(y + 0.5));
    cairo_paint(cr_);
    cairo_surface_destroy(pixels);
  }
  cairo_restore(cr_);
}

void CairoCanvas::drawText(const std::string& text, const CGRect& rect, const UIFont& font, const UIColor& color,
                           UITextAlignment alignment) {
  drawLaidOutText(text, rect, font, color, alignment, nullptr);
}

void CairoCanvas::drawClippedText(const std::string& text, const CGRect& rect, const UIFont& font,
                                  const UIColor& color, UITextAlignment alignment, const CGRect& cut) {
  drawLaidOutText(text, rect, font, color, alignment, &cut);
}

void CairoCanvas::drawLaidOutText(const std::string& text, const CGRect& rect, const UIFont& font,
                                  const UIColor& color, UITextAlignment alignment, const CGRect* cut) {
  if (text.empty()) return;
  paintDeferredFill();
  PangoLayout* layout = drawnLayout(cr_, text, font, rect.size.width, alignment);
  if (cut) {
    PangoRectangle ink;
    pango_layout_get_extents(layout, &ink, nullptr);
    const CGRect inked = CGRectMake(rect.minX() + static_cast<CGFloat>(ink.x) / PANGO_SCALE,
                                    rect.minY() + static_cast<CGFloat>(ink.y) / PANGO_SCALE,
                                    static_cast<CGFloat>(ink.width) / PANGO_SCALE,
                                    static_cast<CGFloat>(ink.height) / PANGO_SCALE);
    // A cut that the ink stays a point inside of changes no pixel; its mask would cost more than the text.
    if (CGRectInset(*cut, 1, 1).contains(inked)) cut = nullptr;
  }
  if (cut) {
    save();
    clipToRect(*cut);
  }
  cairo_new_path(cr_);
  cairo_move_to(cr_, rect.minX(), rect.minY());
  setColor(color);
  pango_cairo_show_layout(cr_, layout);
  if (cut) restore();
}

// Uses none of the canvas's state, so a transform or clip set here does not affect the size.
CGSize CairoCanvas::measureText(const std::string& text, const UIFont& font, CGFloat maxWidth) {
  return TextMetrics::sizeOf(text, font, maxWidth);
}

CGFloat CairoCanvas::deviceScale() const {
  // Maps a vertical unit vector without the translation and takes its length, so turning has no
  // effect: scale 2 with a quarter turn gives (-2, 0) and still 2. With unequal scales this is the
  // vertical one.
  double dx = 0, dy = 1;
  cairo_user_to_device_distance(cr_, &dx, &dy);
  return static_cast<CGFloat>(std::hypot(dx, dy));
}
