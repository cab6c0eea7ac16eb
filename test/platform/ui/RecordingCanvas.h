// A canvas for view tests: records the texts, pictures and holes drawn, and measures text as if every
// character were 10 points wide and every line 20 points high.
#pragma once
#include <string>
#include <vector>
#include "graphics/Canvas.h"
#include "graphics/UIImage.h"

class RecordingCanvas : public Canvas {
 public:
  struct Text {
    std::string text;
    CGRect rect;
    UIColor color;
  };
  struct Image {
    const UIImage* image;
    CGRect rect;
  };
  struct Tiled {
    const UIImage* image;
    CGRect rect, tile;
  };
  std::vector<Text> texts;
  std::vector<Image> images;
  std::vector<Tiled> tiled;
  struct Line {
    CGPoint from, to;
    CGFloat width, dash;
  };
  std::vector<Line> lines;
  int holes = 0;  // clipOutRects calls

  void save() override {}
  void restore() override {}
  void concat(const CGAffineTransform&) override {}
  void translate(CGFloat, CGFloat) override {}
  void clipToRect(const CGRect&) override {}
  void clipOutRects(const std::vector<CGRect>&) override { ++holes; }
  void beginGroup() override {}
  void endGroup(float) override {}
  void fillRect(const CGRect&, const UIColor&) override {}
  void strokeRect(const CGRect&, const UIColor&, CGFloat) override {}
  void fillRoundedRect(const CGRect&, CGFloat, const UIColor&) override {}
  void strokeRoundedRect(const CGRect&, CGFloat, const UIColor&, CGFloat) override {}
  void fillVerticalGradient(const CGRect&, const UIColor&, const UIColor&) override {}
  void fillEllipse(const CGRect&, const UIColor&) override {}
  void strokeEllipse(const CGRect&, const UIColor&, CGFloat) override {}
  void strokeLine(CGPoint from, CGPoint to, const UIColor&, CGFloat lineWidth, CGFloat dash) override {
    lines.push_back({from, to, lineWidth, dash});
  }
  void drawImage(const UIImage& image, const CGRect& rect, float, CGBlendMode) override {
    images.push_back({&image, rect});
  }
  void drawTiledImage(const UIImage& image, const CGRect& rect, const CGRect& tile) override {
    tiled.push_back({&image, rect, tile});
  }
  void drawText(const std::string& text, const CGRect& rect, const UIFont&, const UIColor& color,
                UITextAlignment) override {
    texts.push_back({text, rect, color});
  }
  CGSize measureText(const std::string& text, const UIFont&, CGFloat maxWidth) override {
    CGFloat width = 0;
    for (unsigned char c : text) width += (c & 0xC0) == 0x80 ? 0 : 10;
    if (maxWidth <= 0 || width <= maxWidth) return {width, 20};
    return {maxWidth, 20 * std::ceil(width / maxWidth)};
  }
};
