// The Canvas on a cairo context, with pango for text. The host or frame buffer owns the context.
#pragma once
#include <memory>
#include <optional>
#include <vector>
#include "graphics/Canvas.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
struct ImageBitmap;

class CairoCanvas : public Canvas {
 public:
  // A rectangle of whole device pixels, ends excluded.
  struct PixelBox {
    int x0, y0, x1, y1;
  };

  // With `areas` (device pixels, on a context without a clip), draws only within them: what lies
  // outside keeps its pixels, also under the deferred fill.
  explicit CairoCanvas(cairo_t* cr, std::vector<PixelBox> areas = {});
  // Paints a fill still deferred.
  ~CairoCanvas() override;
  CairoCanvas(const CairoCanvas&) = delete;
  CairoCanvas& operator=(const CairoCanvas&) = delete;

  void save() override;
  void restore() override;
  void concat(const CGAffineTransform& transform) override;
  void translate(CGFloat x, CGFloat y) override;
  void clipToRect(const CGRect& rect) override;
  void clipOutRects(const std::vector<CGRect>& rects) override;
  void beginGroup() override;
  void endGroup(float alpha) override;

  void fillRect(const CGRect& rect, const UIColor& color) override;
  void strokeRect(const CGRect& rect, const UIColor& color, CGFloat lineWidth) override;
  void fillRoundedRect(const CGRect& rect, CGFloat radius, const UIColor& color) override;
  void strokeRoundedRect(const CGRect& rect, CGFloat radius, const UIColor& color, CGFloat lineWidth) override;
  void fillVerticalGradient(const CGRect& rect, const UIColor& top, const UIColor& bottom) override;
  void fillEllipse(const CGRect& rect, const UIColor& color) override;
  void strokeEllipse(const CGRect& rect, const UIColor& color, CGFloat lineWidth) override;
  void strokeLine(CGPoint from, CGPoint to, const UIColor& color, CGFloat lineWidth, CGFloat dash = 0) override;

  void drawImage(const UIImage& image, const CGRect& rect, float alpha = 1,
                 CGBlendMode mode = CGBlendMode::Normal) override;
  void drawTiledImage(const UIImage& image, const CGRect& rect, const CGRect& tile) override;

  void addPoints(const std::vector<PixelPoint>& points, CGBlendMode mode) override;

  void drawText(const std::string& text, const CGRect& rect, const UIFont& font, const UIColor& color,
                UITextAlignment alignment) override;
  void drawClippedText(const std::string& text, const CGRect& rect, const UIFont& font, const UIColor& color,
                       UITextAlignment alignment, const CGRect& cut) override;
  CGSize measureText(const std::string& text, const UIFont& font, CGFloat maxWidth) override;
  CGFloat deviceScale() const override;

  // Fills the whole picture with the opaque `color`, as late as it can: drawing that covers the
  // picture with opaque paint first (a background, an opaque picture) leaves less or nothing to fill.
  void fillPicture(const UIColor& color);
  // Paints the deferred fill now, before the picture is read.
  void paintDeferredFill() { paintDeferredFill(nullptr); }
  // The context drawn into, for pictures drawn ahead at its transform (CachedPicture). Before drawing
  // on it directly, paint the deferred fill, or the part of it that the drawing does not cover.
  cairo_t* context() const { return cr_; }
  // Paints the deferred fill, except over the device pixels that opaque paint over `rect` (in the
  // current coordinates) is about to cover.
  void paintDeferredFillBeneath(const CGRect& rect);
  // Whether the clip leaves nothing of the device pixels (x, y, width, height) to draw on: an opaque
  // view over them hides them all.
  bool clipHides(int x, int y, int width, int height) const;

 private:
  void drawLaidOutText(const std::string& text, const CGRect& rect, const UIFont& font, const UIColor& color,
                       UITextAlignment alignment, const CGRect* cut);
  // Clips to areas_ (in device space).
  void clipToAreas();
  // The device pixels that opaque paint over `rect` surely covers, when it reaches the picture
  // directly: within the clip, no group, not turned by less than a quarter.
  std::optional<PixelBox> opaqueCover(const CGRect& rect) const;
  // Whether the box holds all that this canvas draws on: its areas, or else the whole picture.
  bool coversPicture(const PixelBox& box) const;
  // Paints the deferred fill, except over `keep`, which an opaque picture is about to cover.
  void paintDeferredFill(const PixelBox* keep);
  void setColor(const UIColor& color);
  void roundedRectPath(const CGRect& rect, CGFloat radius);
  void ellipsePath(const CGRect& rect);
  void stroke(const UIColor& color, CGFloat lineWidth);
  // Where `rect` lands in device pixels (left, top, width, height) when the current transform only
  // moves it and scales it up or down.
  struct DeviceRect {
    double left, top, width, height;
  };
  std::optional<DeviceRect> deviceRect(const CGRect& rect) const;
  // Whether the current transform puts each pixel of a picture on one whole device pixel.
  bool pixelExact() const;
  // When the current transform only scales `bitmap` filling `rect` onto whole device pixels, and not
  // one for one: the bitmap kept at that device size, if it is kept, and where it goes (x, y).
  std::shared_ptr<ImageBitmap> deviceSized(const ImageBitmap& bitmap, const CGRect& rect, int& x, int& y) const;
  // When it only moves and scales `bitmap` filling `rect` to whole device pixels of size but not of place:
  // the bitmap drawn so at its place within a device pixel, if kept, and the whole pixel it starts on.
  std::shared_ptr<ImageBitmap> placed(const ImageBitmap& bitmap, const CGRect& rect, int& x, int& y) const;
  // Paints the pixels (sx, sy, sw, sh) of `bitmap` scaled into (dx, dy, dw, dh).
  void paintSlice(const ImageBitmap& bitmap, double sx, double sy, double sw, double sh, double dx, double dy,
                  double dw, double dh, float alpha);

  // addPoints through cairo, for a target or clip whose pixels cannot be written directly.
  void paintPoints(const std::vector<PixelPoint>& points, CGBlendMode mode);

  cairo_t* cr_;
  std::optional<UIColor> deferredFill_;
  std::vector<PixelBox> areas_;  // the only parts drawn, when not empty
  // Whether a clip may cut what is drawn, beyond clipOutRects' holes (which opaque views paint later).
  bool cut_ = false;
  std::vector<PixelBox> holes_;  // the holes now left out, in device pixels
  // What cut_ was and how many holes there were at each save.
  struct Saved {
    bool cut;
    std::size_t holes;
  };
  std::vector<Saved> saved_;
};
