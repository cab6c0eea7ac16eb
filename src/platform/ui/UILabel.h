// A line (or a few lines) of read-only text drawn in the label's bounds.
#pragma once
#include <optional>
#include "ui/TextContentView.h"

class UILabel : public TextContentView {
 public:
  explicit UILabel(const CGRect& frame = {});
  const char* className() const override { return "UILabel"; }

  // 1: one line cut with "..." at the end; 0: as many lines as the text needs.
  int numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(int lines) { change(numberOfLines_, lines); }

  // A one-line label whose text is too wide draws it in a smaller size, down to minimumFontSize
  // (0: as small as needed), before it cuts it.
  bool adjustsFontSizeToFitWidth() const { return adjustsFontSizeToFitWidth_; }
  void setAdjustsFontSizeToFitWidth(bool adjusts) { change(adjustsFontSizeToFitWidth_, adjusts); }
  float minimumFontSize() const { return minimumFontSize_; }
  void setMinimumFontSize(float size) { change(minimumFontSize_, size); }
  // A selected table cell highlights its labels; a label without a highlighted colour keeps its own.
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted) { change(highlighted_, highlighted); }
  const std::optional<UIColor>& highlightedTextColor() const { return highlightedTextColor_; }
  void setHighlightedTextColor(std::optional<UIColor> color) { change(highlightedTextColor_, color); }

  void drawRect(Canvas& canvas, const CGRect& rect) override;
  // The font the text is drawn in: the label's own, or smaller when it shrinks to fit.
  UIFont fontToFit(Canvas& canvas) const;

  // The longest head of `text`'s first line that fits `width`, ending in "..." when anything was cut.
  static std::string truncatedToWidth(const std::string& text, const UIFont& font, CGFloat width, Canvas& canvas);

 private:
  int numberOfLines_ = 1;
  bool adjustsFontSizeToFitWidth_ = false;
  float minimumFontSize_ = 0;
  bool highlighted_ = false;
  std::optional<UIColor> highlightedTextColor_;
};
