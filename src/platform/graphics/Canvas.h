// The drawing surface that views draw through: the operations the application's drawing code uses.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "graphics/Geometry.h"
#include "graphics/UIColor.h"
#include "graphics/UIFont.h"

class UIImage;

enum class UITextAlignment { Left, Center, Right };
enum class CGBlendMode { Normal, Additive };

// A square of premultiplied ARGB pixels (size x size, row by row) to put into the picture as it is.
struct PixelPoint {
  CGPoint topLeft;  // in the canvas' coordinates; its pixels start on the device pixel under it
  int size;         // device pixels a side
  const std::uint32_t* pixels;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual void save() = 0;
  virtual void restore() = 0;
  virtual void concat(const CGAffineTransform& transform) = 0;
  virtual void translate(CGFloat x, CGFloat y) = 0;
  virtual void clipToRect(const CGRect& rect) = 0;
  // Leaves out of what is drawn, until the matching restore, the largest rectangle of whole device
  // pixels that the rectangles cover, one alone or some side by side: the part opaque views over it
  // will hide.
  virtual void clipOutRects(const std::vector<CGRect>& rects) = 0;
  // Everything drawn until the matching endGroup is composited at once with `alpha`.
  virtual void beginGroup() = 0;
  virtual void endGroup(float alpha) = 0;

  virtual void fillRect(const CGRect& rect, const UIColor& color) = 0;
  virtual void strokeRect(const CGRect& rect, const UIColor& color, CGFloat lineWidth) = 0;
  virtual void fillRoundedRect(const CGRect& rect, CGFloat radius, const UIColor& color) = 0;
  virtual void strokeRoundedRect(const CGRect& rect, CGFloat radius, const UIColor& color, CGFloat lineWidth) = 0;
  // A vertical gradient from `top` to `bottom` over the rectangle.
  virtual void fillVerticalGradient(const CGRect& rect, const UIColor& top, const UIColor& bottom) = 0;
  virtual void fillEllipse(const CGRect& rect, const UIColor& color) = 0;
  virtual void strokeEllipse(const CGRect& rect, const UIColor& color, CGFloat lineWidth) = 0;
  // `dash` above 0: dashes that long from `from`, with gaps as long between them.
  virtual void strokeLine(CGPoint from, CGPoint to, const UIColor& color, CGFloat lineWidth, CGFloat dash = 0) = 0;

  // Scales the image into `rect`; a stretchable image keeps its caps and stretches the middle.
  virtual void drawImage(const UIImage& image, const CGRect& rect, float alpha = 1,
                         CGBlendMode mode = CGBlendMode::Normal) = 0;

  // Fills `rect` with copies of the whole image, each `tile` big, repeated from `tile`'s place in both
  // directions: as costly as the pixels filled, however small the copies.
  virtual void drawTiledImage(const UIImage& image, const CGRect& rect, const CGRect& tile) = 0;

  // Puts the points' pixels straight into the picture, unscaled and unturned, later points over
  // earlier ones (`Additive` adds each channel, capped at full): hundreds of small points cost far
  // less this way than as images.
  virtual void addPoints(const std::vector<PixelPoint>& points, CGBlendMode mode) {}

  // Text wrapped at word boundaries into the rectangle's width, from its top.
  virtual void drawText(const std::string& text, const CGRect& rect, const UIFont& font, const UIColor& color,
                        UITextAlignment alignment) = 0;
  // The same, cut at `cut` (text longer than its view).
  virtual void drawClippedText(const std::string& text, const CGRect& rect, const UIFont& font, const UIColor& color,
                               UITextAlignment alignment, const CGRect& cut) {
    save();
    clipToRect(cut);
    drawText(text, rect, font, color, alignment);
    restore();
  }
  // The size the text takes when wrapped at `maxWidth` (0: one line).
  virtual CGSize measureText(const std::string& text, const UIFont& font, CGFloat maxWidth) = 0;

  // Device pixels per point under the current transform, for pictures drawn ahead at that resolution.
  virtual CGFloat deviceScale() const { return 1; }
};
