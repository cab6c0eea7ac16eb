#include "ui/UINavigationBackButton.h"

namespace {
constexpr CGFloat kPointWidth = 11;  // the arrow head on the left
}  // namespace

UINavigationBackButton::UINavigationBackButton() : UINavigationButton(kPointWidth) {}

void UINavigationBackButton::setPreviousTitle(const std::string& previousTitle) {
  const bool fits = !previousTitle.empty() && titleWidth(previousTitle) <= kMaxTitleWidth;
  setTitle(fits ? previousTitle : "Back");
}
