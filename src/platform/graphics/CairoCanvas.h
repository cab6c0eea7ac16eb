// The Canvas on a cairo context, with pango for text. The host or frame buffer owns the context.
#pragma once
#include "graphics/Canvas.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _PangoContext PangoContext;

class CairoCanvas : public Canvas {
 public:
  explicit CairoCanvas(cairo_t* cr);
  ~CairoCanvas() override;
  CairoCanvas(const CairoCanvas&) = delete;
  CairoCanvas& operator=(const CairoCanvas&) = delete;

  void save() override;
  void restore() override;
  void concat(const CGAffineTransform& transform) override;
  void translate(CGFloat x, CGFloat y) override;
  void clipToRect(const CGRect& rect) override;
  void beginGroup() override;
  void endGroup(float alpha) override;

  void fillRect(const CGRect& rect, const UIColor& color) override;
  void strokeRect(const CGRect& rect, const UIColor& color, CGFloat lineWidth) override;
  void fillRoundedRect(const CGRect& rect, CGFloat radius, const UIColor& color) override;
  void strokeRoundedRect(const CGRect& rect, CGFloat radius, const UIColor& color, CGFloat lineWidth) override;
  void fillVerticalGradient(const CGRect& rect, const UIColor& top, const UIColor& bottom) override;
  void fillEllipse(const CGRect& rect, const UIColor& color) override;
  void strokeEllipse(const CGRect& rect, const UIColor& color, CGFloat lineWidth) override;
  void strokeLine(CGPoint from, CGPoint to, const UIColor& color, CGFloat lineWidth) override;

  void drawImage(const UIImage& image, const CGRect& rect, float alpha = 1,
                 CGBlendMode mode = CGBlendMode::Normal) override;

  void drawText(const std::string& text, const CGRect& rect, const UIFont& font, const UIColor& color,
                UITextAlignment alignment) override;
  CGSize measureText(const std::string& text, const UIFont& font, CGFloat maxWidth) override;
  CGFloat deviceScale() const override;

  // The context drawn into, for pictures drawn ahead at its transform (CachedPicture).
  cairo_t* context() const { return cr_; }

 private:
  void setColor(const UIColor& color);
  void roundedRectPath(const CGRect& rect, CGFloat radius);
  void ellipsePath(const CGRect& rect);
  void stroke(const UIColor& color, CGFloat lineWidth);
  // Paints the pixels (sx, sy, sw, sh) of `surface` scaled into (dx, dy, dw, dh).
  void paintSlice(cairo_surface_t* surface, double sx, double sy, double sw, double sh, double dx, double dy,
                  double dw, double dh, float alpha);

  cairo_t* cr_;
  PangoContext* text_;
};
