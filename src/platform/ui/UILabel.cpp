#include "ui/UILabel.h"
#include <algorithm>
#include <cmath>

namespace {
const char* const kEllipsis = "...";

// Byte offsets of the UTF-8 character boundaries of `s`, without 0 and with s.size().
std::vector<std::size_t> characterEnds(const std::string& s) {
  std::vector<std::size_t> ends;
  for (std::size_t i = 1; i <= s.size(); ++i) {
    if (i == s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ends.push_back(i);
  }
  return ends;
}
}  // namespace

UILabel::UILabel(const CGRect& frame) : TextContentView(frame, UIFont::systemFontOfSize(17)) {
  setUserInteractionEnabled(false);
}

std::string UILabel::truncatedToWidth(const std::string& text, const UIFont& font, CGFloat width, Canvas& canvas) {
  const std::size_t newline = text.find('\n');
  const std::string line = text.substr(0, newline);
  const bool cut = newline != std::string::npos;
  if (!cut && canvas.measureText(line, font, 0).width <= width) return line;
  // Binary search for the longest head that still fits with the ellipsis.
  const auto ends = characterEnds(line);
  std::size_t lo = 0, hi = ends.size();  // heads of `lo` characters fit; more than `hi` do not
  while (lo < hi) {
    const std::size_t mid = (lo + hi + 1) / 2;
    if (canvas.measureText(line.substr(0, ends[mid - 1]) + kEllipsis, font, 0).width <= width) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  std::string head = lo == 0 ? std::string() : line.substr(0, ends[lo - 1]);
  while (!head.empty() && head.back() == ' ') head.pop_back();
  return head + kEllipsis;
}

UIFont UILabel::fontToFit(Canvas& canvas) const {
  UIFont fitted = font();
  if (!adjustsFontSizeToFitWidth_ || numberOfLines_ != 1 || text().empty()) return fitted;
  const CGFloat width = bounds().size.width;
  const std::string line = text().substr(0, text().find('\n'));
  // Text width grows with the size, but not exactly in proportion: step down until it fits.
  const float smallest = std::max(minimumFontSize_, 1.0f);
  for (CGFloat measured = canvas.measureText(line, fitted, 0).width; measured > width && fitted.pointSize > smallest;
       measured = canvas.measureText(line, fitted, 0).width) {
    fitted.pointSize = std::max(smallest, std::min(fitted.pointSize - 0.5f,
                                                   std::floor(fitted.pointSize * float(width / measured) * 2) / 2));
  }
  return fitted;
}

void UILabel::drawRect(Canvas& canvas, const CGRect& rect) {
  if (text().empty()) return;
  const CGRect b = bounds();
  const UIFont shownFont = fontToFit(canvas);
  const std::string shown = numberOfLines_ == 1 ? truncatedToWidth(text(), shownFont, b.size.width, canvas) : text();
  const CGFloat wrapWidth = numberOfLines_ == 1 ? 0 : b.size.width;
  // Labels centre their text vertically; text taller than the label is cut at the bounds.
  const CGFloat height = std::min(canvas.measureText(shown, shownFont, wrapWidth).height, b.size.height);
  const CGRect textRect = CGRectMake(b.origin.x, b.origin.y + (b.size.height - height) / 2, b.size.width, height);
  const UIColor& color = highlighted_ && highlightedTextColor_ ? *highlightedTextColor_ : textColor();
  canvas.drawClippedText(shown, textRect, shownFont, color, textAlignment(), b);
}
