/*
 * Shows content through a kept image of it when the cairo target is an image surface, and draws it
 * directly otherwise. Each draw builds a key from the transform, rectangles, generation and target
 * size, and compares it with the kept picture's key. On a mismatch it takes back an earlier
 * picture, makes a new one, or draws directly and remembers the key for the next frame. A new
 * picture is rendered at device pixels, cropped to what shows and searched for an opaque part,
 * which can then be copied rather than blended.
 */
#include "graphics/CachedPicture.h"
#include <cairo.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include "graphics/CairoCanvas.h"

void CachedPicture::SurfaceDestroy::operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }

// Evens out the generation and compares whole keys, so a field added to Key counts as part of the
// place by itself.
bool CachedPicture::Key::samePlace(const Key& other) const {
  Key same = other;
  same.generation = generation;
  return same == *this;
}

void CachedPicture::draw(Canvas& canvas, const CGRect& bounds, const CGRect& extent, std::uint64_t generation,
                         float alpha, const Content& content) {
  auto* cairoCanvas = dynamic_cast<CairoCanvas*>(&canvas);
  cairo_t* cr = cairoCanvas ? cairoCanvas->context() : nullptr;
  cairo_surface_t* target = cr ? cairo_get_target(cr) : nullptr;
  if (!target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return content(canvas, alpha);

  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  const Key key{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0, bounds, extent, generation,
                cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)};

  // The whole device pixels under the extent, within the target.
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (const CGPoint corner : {CGPointMake(extent.minX(), extent.minY()), CGPointMake(extent.maxX(), extent.minY()),
                               CGPointMake(extent.minX(), extent.maxY()), CGPointMake(extent.maxX(), extent.maxY())}) {
    double x = corner.x, y = corner.y;
    cairo_user_to_device(cr, &x, &y);
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  // Converting an infinite or NaN value to int is undefined, so this must come before the casts
  // below.
  if (!(std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY))) {
    return content(canvas, alpha);
  }
  // Rounding outwards keeps partly covered pixels: an extent from 10.4 to 20.2 gives 10 to 21, a
  // width of 11.
  const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
  const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
  const int x1 = std::min(key.targetWidth, static_cast<int>(std::ceil(maxX)));
  const int y1 = std::min(key.targetHeight, static_cast<int>(std::ceil(maxY)));
  if (x1 <= x0 || y1 <= y0) return;  // nothing of it is on the target

  const Box covered{x0, y0, x1 - x0, y1 - y0};
  if (!shown_ || key != shown_->key) {
    const bool inPlace = shown_ && shown_->key.samePlace(key);
    const bool small = covered.width * covered.height <= kSmallPixels;
    if (!inPlace) {
      earlier_.clear();
    } else if (small) {
      // The move leaves shown_ engaged but without its surface, hence the reset below on every
      // path.
      earlier_.insert(earlier_.begin(), std::move(*shown_));
      if (earlier_.size() > kEarlierKept) earlier_.pop_back();
    }
    shown_.reset();
    // Content drawn anew where it stood (a label's new text) is drawn once, into its new picture, when it
    // had stood still a while or its picture is small.
    const bool steady = key == seen_ || (inPlace && (shownSinceMade_ >= 2 || small));
    seen_ = key;
    // Asked before steadiness matters, since an earlier picture costs no drawing.
    if (!takeEarlier(key)) {
      if (!steady) return content(canvas, alpha);
      make(key, covered, content);
    }
  }
  ++shownSinceMade_;
  const Picture& picture = *shown_;
  const Box& box = picture.box;
  if (!picture.surface || cairoCanvas->clipHides(box.x, box.y, box.width, box.height)) return;

  const Box& opaque = picture.opaque;
  const bool whole = opaque.width == box.width && opaque.height == box.height;
  // The picture's opaque part, when it is most of it (a row with rounded corners), is copied and only
  // the rest around it blended.
  const bool copied = alpha >= 1 && 2 * opaque.width * opaque.height >= box.width * box.height;
  if (copied && whole) {
    cairoCanvas->paintDeferredFillBeneath(extent);  // the picture covers what it is drawn over
  } else {
    cairoCanvas->paintDeferredFill();
  }
  // Device space: the picture's pixels land on the target's pixels one for one.
  cairo_save(cr);
  // The fills above had to come first: extent is in canvas coordinates, which this matrix
  // replaces.
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, picture.surface.get(), box.x, box.y);
  cairo_new_path(cr);
  cairo_rectangle(cr, box.x, box.y, box.width, box.height);
  if (alpha < 1) {
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
  } else if (!copied) {
    cairo_fill(cr);
  } else {
    if (!whole) {
      // Two nested rectangles under the even-odd rule fill only the ring between them. The fill
      // consumes the path, so the inner rectangle is added again for the copy.
      cairo_rectangle(cr, box.x + opaque.x, box.y + opaque.y, opaque.width, opaque.height);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_fill(cr);
      cairo_rectangle(cr, box.x + opaque.x, box.y + opaque.y, opaque.width, opaque.height);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

bool CachedPicture::takeEarlier(const Key& key) {
  const auto found = std::find_if(earlier_.begin(), earlier_.end(), [&](const Picture& p) { return p.key == key; });
  if (found == earlier_.end()) return false;
  shown_ = std::move(*found);
  earlier_.erase(found);
  shownSinceMade_ = 0;
  return true;
}

void CachedPicture::make(const Key& key, const Box& box, const Content& content) {
  Picture picture{key, box, Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.width, box.height)), {}};
  cairo_t* cr = cairo_create(picture.surface.get());
  // Moves the box's corner to the picture's origin but keeps the fraction: x0 of 30.5 with box.x
  // of 30 becomes 0.5, so antialiasing matches a direct draw.
  const cairo_matrix_t m{key.xx, key.yx, key.xy, key.yy, key.x0 - box.x, key.y0 - box.y};
  cairo_set_matrix(cr, &m);
  {
    // The canvas must end before cr is destroyed, because its destructor may still paint a
    // deferred fill. Alpha is 1 here since fading is applied when the picture is painted, and the
    // key leaves it out.
    CairoCanvas canvas(cr);
    content(canvas, 1);
  }
  cairo_destroy(cr);
  cairo_surface_flush(picture.surface.get());
  // Cropping changes the box and may drop the surface, so the opaque part is sought only
  // afterwards.
  crop(picture);
  if (picture.surface) picture.opaque = opaquePart(picture);
  shown_ = std::move(picture);
  shownSinceMade_ = 0;
}

// For a 100 by 40 box whose top and bottom 8 rows have clear corners, the middle row gives x 0 to
// 100 and the rows grow to 8 and 32. The result {0, 8, 100, 24} is 2400 of 4000 pixels, enough for
// draw to copy it.
CachedPicture::Box CachedPicture::opaquePart(const Picture& picture) {
  const Box& box = picture.box;
  const unsigned char* data = cairo_image_surface_get_data(picture.surface.get());
  const int stride = cairo_image_surface_get_stride(picture.surface.get());
  const auto opaqueAt = [&](int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] >> 24 == 0xff;
  };
  const int midX = box.width / 2, midY = box.height / 2;
  if (!opaqueAt(midX, midY)) return {};
  int x0 = midX, x1 = midX + 1, y0 = midY, y1 = midY + 1;
  while (x0 > 0 && opaqueAt(x0 - 1, midY)) --x0;
  while (x1 < box.width && opaqueAt(x1, midY)) ++x1;
  const auto rowOpaque = [&](int y) {
    for (int x = x0; x < x1; ++x) {
      if (!opaqueAt(x, y)) return false;
    }
    return true;
  };
  while (y0 > 0 && rowOpaque(y0 - 1)) --y0;
  while (y1 < box.height && rowOpaque(y1)) ++y1;
  return {x0, y0, x1 - x0, y1 - y0};
}

void CachedPicture::crop(Picture& picture) {
  Box& box = picture.box;
  const unsigned char* data = cairo_image_surface_get_data(picture.surface.get());
  const int stride = cairo_image_surface_get_stride(picture.surface.get());
  const auto alphaAt = [&](int x, int y) { return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] >> 24; };
  int left = box.width, top = box.height, right = 0, bottom = 0;
  for (int y = 0; y < box.height; ++y) {
    for (int x = 0; x < box.width; ++x) {
      if (alphaAt(x, y) == 0) continue;
      left = std::min(left, x), right = std::max(right, x + 1);
      top = std::min(top, y), bottom = std::max(bottom, y + 1);
    }
  }
  // No visible pixel leaves right at 0. The picture is still kept, without a surface, so blank
  // content is not drawn again each frame.
  if (right <= left) return picture.surface.reset();
  if (left == 0 && top == 0 && right == box.width && bottom == box.height) return;
  cairo_surface_t* cropped = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, right - left, bottom - top);
  unsigned char* to = cairo_image_surface_get_data(cropped);
  const int toStride = cairo_image_surface_get_stride(cropped);
  for (int y = top; y < bottom; ++y) {
    std::memcpy(to + (y - top) * toStride, data + y * stride + left * 4, static_cast<std::size_t>(right - left) * 4);
  }
  cairo_surface_mark_dirty(cropped);
  // This frees the old surface that data points into, so the rows must be copied by now.
  picture.surface.reset(cropped);
  box = {box.x + left, box.y + top, right - left, bottom - top};
}
