#include "ads/AdCreativeView.h"
#include <algorithm>
#include "graphics/UIImage.h"
#include "ui/UIApplication.h"
#include "ui/UIImageView.h"
#include "ui/UILabel.h"

namespace {
std::shared_ptr<UILabel> label(const CGRect& frame, const std::string& text, const UIFont& font, const UIColor& color) {
  auto view = std::make_shared<UILabel>(frame);
  view->setText(text);
  view->setFont(font);
  view->setTextColor(color);
  view->setBackgroundColor(UIColor::clearColor());
  return view;
}
}  // namespace

AdCreativeView::AdCreativeView(const CGRect& frame) : UIControl(frame) {
  setBackgroundColor(UIColor::colorWithRed(0.12f, 0.13f, 0.16f, 1));
  addTarget([this] {
    if (creative_) adTapped(*creative_);
  }, UIControlEvents::TouchUpInside);
}

void AdCreativeView::showCreative(const AdCreative& creative) {
  while (!subviews().empty()) subviews().back()->removeFromSuperview();
  creative_ = creative;
  const CGSize size = bounds().size;
  if (creative.kind == AdCreative::Kind::Image && creative.image) {
    // Fitted inside the view, never stretched.
    const CGSize picture = creative.image->size();
    const CGFloat scale = std::min({CGFloat(1), size.width / picture.width, size.height / picture.height});
    const CGFloat w = picture.width * scale, h = picture.height * scale;
    auto image = std::make_shared<UIImageView>(CGRectMake((size.width - w) / 2, (size.height - h) / 2, w, h));
    image->setImage(creative.image);
    addPart(image);
    return;
  }
  const CGFloat width = size.width - 16;
  addPart(label(CGRectMake(8, 3, width, 19), creative.headline, UIFont::boldSystemFontOfSize(16),
                UIColor::whiteColor()));
  addPart(label(CGRectMake(8, 21, width, 15), creative.line, UIFont::systemFontOfSize(12),
                UIColor::colorWithWhite(0.85f, 1)));
  addPart(label(CGRectMake(8, 35, width, 13), creative.displayUrl, UIFont::systemFontOfSize(11),
                UIColor::colorWithRed(0.55f, 0.78f, 1, 1)));
}

void AdCreativeView::addPart(const std::shared_ptr<UIView>& part) {
  part->setUserInteractionEnabled(false);  // the whole ad takes the tap
  addSubview(part);
}

void AdCreativeView::adTapped(const AdCreative& creative) { UIApplication::sharedApplication().openURL(creative.clickUrl); }
