#include "tests/FieldLabel.h"

std::shared_ptr<UILabel> fieldLabelWithFrame(const CGRect& frame, const std::string& title, const UIColor& color,
                                             float fontSize) {
  auto label = std::make_shared<UILabel>(frame);
  label->setTextAlignment(UITextAlignment::Left);
  label->setText(title);
  label->setFont(UIFont::boldSystemFontOfSize(fontSize));
  label->setTextColor(color);
  label->setBackgroundColor(UIColor::clearColor());
  return label;
}
