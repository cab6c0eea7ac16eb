#include "ui/UINavigationBar.h"
#include "graphics/TextMetrics.h"
#include "ui/UILabel.h"
#include "ui/UIBarButtonItem.h"
#include "ui/UINavigationBackButton.h"
#include "ui/UINavigationItem.h"

namespace {
constexpr CGFloat kEdgeMargin = 10;
}  // namespace

UINavigationBar::UINavigationBar(const CGRect& frame)
    : UIView(frame), titleLabel_(std::make_shared<UILabel>()), backButton_(std::make_shared<UINavigationBackButton>()) {
  setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
  titleLabel_->setFont(UIFont::boldSystemFontOfSize(20));
  titleLabel_->setTextColor(UIColor::whiteColor());
  titleLabel_->setTextAlignment(UITextAlignment::Center);
  titleLabel_->setBackgroundColor(UIColor::clearColor());
  addSubview(titleLabel_);
  backButton_->setHidden(true);
  addSubview(backButton_);
  rightButton_ = std::make_shared<UINavigationButton>();
  rightButton_->setHidden(true);
  rightButton_->addTarget([this] {
    if (auto item = rightItem_.lock()) item->sendAction();
  }, UIControlEvents::TouchUpInside);
  addSubview(rightButton_);
  layoutTitle();
}

void UINavigationBar::setItems(const std::string& title, const std::optional<std::string>& previousTitle,
                               const UINavigationItem* item) {
  titleLabel_->setText(title);
  backButton_->setHidden(!previousTitle);
  if (previousTitle) backButton_->setPreviousTitle(*previousTitle);
  auto titleView = item ? item->titleView() : nullptr;
  if (titleView_ != titleView) {
    if (titleView_ && titleView_->superview().get() == this) titleView_->removeFromSuperview();
    titleView_ = titleView;
    if (titleView_) addSubview(titleView_);
  }
  titleLabel_->setHidden(titleView_ != nullptr);
  auto right = item ? item->rightBarButtonItem() : nullptr;
  rightItem_ = right;
  rightButton_->setHidden(!right);
  if (right) rightButton_->setTitle(right->title());
  layoutTitle();
}

std::string UINavigationBar::title() const { return titleLabel_->text(); }

void UINavigationBar::setBackAction(std::function<void()> action) {
  backButton_->addTarget(std::move(action), UIControlEvents::TouchUpInside);
}

void UINavigationBar::setFrame(const CGRect& frame) {
  UIView::setFrame(frame);
  if (titleLabel_) layoutTitle();
}

void UINavigationBar::layoutTitle() {
  // Centred on the bar when it fits clear of the back button, else centred in the room right of it
  // (and cut short only when even that is too narrow).
  const CGFloat width = bounds().size.width;
  if (rightButton_ && !rightButton_->isHidden()) {
    rightButton_->setCenter(CGPointMake(width - 5 - rightButton_->bounds().size.width / 2, kHeight / 2));
  }
  if (titleView_) titleView_->setCenter(CGPointMake(width / 2, kHeight / 2));
  const CGFloat margin = backButton_->isHidden() ? kEdgeMargin : backButton_->frame().maxX() + 6;
  const CGFloat titleWidth = TextMetrics::sizeOf(titleLabel_->text(), titleLabel_->font()).width;
  const bool centred = titleWidth <= width - 2 * margin;
  const CGFloat right = centred ? width - margin : width - kEdgeMargin;
  titleLabel_->setFrame(CGRectMake(margin, 0, std::max<CGFloat>(0, right - margin), kHeight));
}

void UINavigationBar::drawRect(Canvas& canvas, const CGRect& rect) {
  const CGRect b = bounds();
  const CGFloat half = b.size.height / 2;
  canvas.fillVerticalGradient(CGRectMake(0, 0, b.size.width, half), UIColor::colorWithRed(0.69f, 0.74f, 0.80f, 1),
                              UIColor::colorWithRed(0.53f, 0.60f, 0.70f, 1));
  canvas.fillVerticalGradient(CGRectMake(0, half, b.size.width, b.size.height - half),
                              UIColor::colorWithRed(0.47f, 0.55f, 0.66f, 1),
                              UIColor::colorWithRed(0.43f, 0.52f, 0.64f, 1));
  canvas.fillRect(CGRectMake(0, 0, b.size.width, 1), UIColor::colorWithRed(0.80f, 0.84f, 0.89f, 1));
  canvas.fillRect(CGRectMake(0, b.size.height - 1, b.size.width, 1), UIColor::colorWithRed(0.18f, 0.22f, 0.29f, 1));
}
