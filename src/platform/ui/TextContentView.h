// The text, font, colour and alignment that labels and text views share.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include "graphics/Canvas.h"
#include "graphics/UIFont.h"
#include "ui/UIView.h"

class TextContentView : public UIView {
 public:
  TextContentView(const CGRect& frame, const UIFont& defaultFont) : UIView(frame), font_(defaultFont) {
    setBackgroundColor(UIColor::whiteColor());
  }
  std::string describedText() const override { return text_; }

  const std::string& text() const { return text_; }
  // The text is not counted as a change: it is part of what the view draws, so coming back to an earlier
  // text comes back to its drawing (and to a picture kept of it).
  void setText(std::string text) { text_ = std::move(text); }
  const UIFont& font() const { return font_; }
  void setFont(const UIFont& font) { change(font_, font); }
  const UIColor& textColor() const { return textColor_; }
  void setTextColor(const UIColor& color) { change(textColor_, color); }
  UITextAlignment textAlignment() const { return textAlignment_; }
  void setTextAlignment(UITextAlignment alignment) { change(textAlignment_, alignment); }

  // Text drawn inside the bounds (the model's while they animate), from the view's own state only.
  std::optional<CGRect> pictureRect(const CGRect& bounds) const override { return CGRectUnion(bounds, this->bounds()); }
  std::uint64_t displayGeneration() const override {
    return UIView::displayGeneration() ^ std::hash<std::string>{}(text_);
  }

 private:
  std::string text_;
  UIFont font_;
  UIColor textColor_ = UIColor::blackColor();
  UITextAlignment textAlignment_ = UITextAlignment::Left;
};
