#include "ui/UIAlertView.h"
#include <algorithm>
#include "foundation/KeptBy.h"
#include "foundation/LaunchContext.h"
#include "foundation/SharedAs.h"
#include "graphics/TextMetrics.h"
#include "ui/UIAlertButton.h"
#include "ui/UILabel.h"
#include "ui/UIWindow.h"

namespace {
constexpr CGFloat kPadding = 16;      // above the title and below the buttons
constexpr CGFloat kTextInset = 12;    // left and right of the texts
constexpr CGFloat kButtonInset = 11;  // left and right of the buttons
constexpr CGFloat kButtonHeight = 43;
constexpr CGFloat kGap = 8;
constexpr CGFloat kScreenMargin = 10;  // the dialog never comes closer to the screen's edges
constexpr double kFadeIn = 0.2;
const UIFont kTitleFont = UIFont::boldSystemFontOfSize(18);
const UIFont kMessageFont = UIFont::systemFontOfSize(16);


std::shared_ptr<UILabel> makeTextLabel(const std::string& text, const UIFont& font) {
  auto label = std::make_shared<UILabel>();
  label->setText(text);
  label->setFont(font);
  label->setTextColor(UIColor::whiteColor());
  label->setBackgroundColor(UIColor::clearColor());
  label->setTextAlignment(UITextAlignment::Center);
  label->setNumberOfLines(0);
  return label;
}
}  // namespace

UIAlertView::UIAlertView(std::string title, std::string message, std::shared_ptr<UIAlertViewDelegate> delegate,
                         std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), message_(std::move(message)), delegate_(delegate) {
  hasCancelButton_ = !cancelButtonTitle.empty();
  if (hasCancelButton_) buttonTitles_.push_back(std::move(cancelButtonTitle));
  for (auto& other : otherButtonTitles) buttonTitles_.push_back(std::move(other));
  setBackgroundColor(UIColor::clearColor());
}

std::shared_ptr<UIAlertView> UIAlertView::initWithTitle(std::string title, std::string message,
                                                        std::shared_ptr<UIAlertViewDelegate> delegate,
                                                        std::string cancelButtonTitle,
                                                        std::vector<std::string> otherButtonTitles) {
  return std::make_shared<UIAlertView>(std::move(title), std::move(message), std::move(delegate),
                                       std::move(cancelButtonTitle), std::move(otherButtonTitles));
}

void UIAlertView::layoutIn(const CGRect& container) {
  const CGFloat textWidth = kWidth - 2 * kTextInset;
  const CGFloat titleHeight = title_.empty() ? 0 : TextMetrics::sizeOf(title_, kTitleFont, textWidth).height;
  CGFloat messageHeight = message_.empty() ? 0 : TextMetrics::sizeOf(message_, kMessageFont, textWidth).height;
  const std::size_t count = buttonTitles_.size();
  const std::size_t rows = count == 2 ? 1 : count;
  const CGFloat buttonsHeight = rows == 0 ? 0 : rows * kButtonHeight + (rows - 1) * kGap;
  const CGFloat textsGap = titleHeight > 0 && messageHeight > 0 ? kGap : 0;
  const CGFloat buttonsGap = rows > 0 && titleHeight + messageHeight > 0 ? kPadding : 0;
  const CGFloat fixed = 2 * kPadding + titleHeight + textsGap + buttonsGap + buttonsHeight;
  // A message too long for the screen is cut so that the buttons stay on it.
  const CGFloat maxHeight = container.size.height - 2 * kScreenMargin;
  messageHeight = std::max<CGFloat>(0, std::min(messageHeight, maxHeight - fixed));
  const CGFloat height = fixed + messageHeight;
  setFrame(CGRectMake(container.midX() - kWidth / 2, container.midY() - height / 2, kWidth, height));
  laidOut_ = true;

  CGFloat y = kPadding;
  if (titleHeight > 0) {
    titleLabel_ = makeTextLabel(title_, kTitleFont);
    titleLabel_->setFrame(CGRectMake(kTextInset, y, textWidth, titleHeight));
    addSubview(titleLabel_);
    y += titleHeight + textsGap;
  }
  if (!message_.empty()) {
    messageLabel_ = makeTextLabel(message_, kMessageFont);
    messageLabel_->setFrame(CGRectMake(kTextInset, y, textWidth, messageHeight));
    addSubview(messageLabel_);
    y += messageHeight;
  }
  y += buttonsGap;
  const CGFloat rowWidth = kWidth - 2 * kButtonInset;
  const CGFloat buttonWidth = count == 2 ? (rowWidth - kGap) / 2 : rowWidth;
  for (std::size_t i = 0; i < count; ++i) {
    auto button = std::make_shared<UIAlertButton>(buttonTitles_[i]);
    const CGFloat x = kButtonInset + (count == 2 ? static_cast<CGFloat>(i) * (buttonWidth + kGap) : 0);
    const CGFloat rowY = y + (count == 2 ? 0 : static_cast<CGFloat>(i) * (kButtonHeight + kGap));
    button->setFrame(CGRectMake(x, rowY, buttonWidth, kButtonHeight));
    button->addTarget(keptBy(sharedAs<UIAlertView>(this), &UIAlertView::buttonTouched, static_cast<int>(i)),
                      UIControlEvents::TouchUpInside);
    addSubview(button);
    buttons_.push_back(button);
  }
}

// The dimmed screen behind a dialog: it takes every touch, and hands the keys to its dialog.
class UIAlertView::Backdrop : public UIView {
 public:
  using UIView::UIView;
  UIResponder* keyResponder() override { return subviews().empty() ? nullptr : subviews().front().get(); }
};

void UIAlertView::show() {
  if (isVisible()) return;
  auto self = sharedAs<UIAlertView>(this);
  auto window = UIWindow::keyWindow();
  const CGRect screen = window ? window->bounds() : CGRectMake(0, 0, 320, 480);
  if (!laidOut_) layoutIn(screen);
  backdrop_ = std::make_shared<Backdrop>(screen);
  backdrop_->setBackgroundColor(UIColor::colorWithWhite(0, 0.45f));
  backdrop_->addSubview(self);
  if (window) window->addSubview(backdrop_);
  // A short fade in; the dialog takes touches at once.
  backdrop_->setAlpha(0);
  // The fade must not keep a dialog alive that was dismissed before it ended.
  std::weak_ptr<UIAlertView> weak = self;
  UIView::animateWithDuration(kFadeIn, [backdrop = backdrop_] { backdrop->setAlpha(1); }, [weak](bool) {
    auto alert = weak.lock();
    if (alert && alert->isVisible() && alert->shownDelegate_) alert->shownDelegate_->didPresentAlertView(*alert);
  });
  shownDelegate_ = delegate_.lock();
  shown().push_back(self);
  updateVisibility();
}

// The dialogs on screen in this launch, the frontmost last. When the launch ends, a dialog still shown
// lets go of its delegate and its backdrop, which would otherwise keep each other and the window alive.
struct UIAlertView::Shown {
  std::vector<std::shared_ptr<UIAlertView>> alerts;
  ~Shown() {
    for (const auto& alert : alerts) {
      alert->shownDelegate_.reset();
      alert->detach();
    }
  }
};

std::vector<std::shared_ptr<UIAlertView>>& UIAlertView::shown() { return LaunchContext::current().part<Shown>().alerts; }

void UIAlertView::remove() {
  auto& alerts = shown();
  alerts.erase(std::remove(alerts.begin(), alerts.end(), shared_from_this()), alerts.end());
  detach();
}

void UIAlertView::detach() {
  removeFromSuperview();
  if (backdrop_) backdrop_->removeFromSuperview();
  backdrop_.reset();
}

void UIAlertView::dismissWithClickedButtonIndex(int buttonIndex, bool animated) {
  if (!isVisible()) return;
  auto self = shared_from_this();  // the list of shown dialogs may hold the last reference
  remove();
  updateVisibility();
  auto delegate = std::move(shownDelegate_);
  if (delegate) delegate->alertViewDidDismissWithButtonIndex(*this, buttonIndex);
}

void UIAlertView::buttonTouched(int buttonIndex) {
  if (!isVisible()) return;
  auto self = shared_from_this();
  if (auto delegate = shownDelegate_) delegate->alertViewClickedButtonAtIndex(*this, buttonIndex);
  dismissWithClickedButtonIndex(buttonIndex, true);
}

bool UIAlertView::tapButtonWithTitle(const std::string& title) {
  auto it = std::find(buttonTitles_.begin(), buttonTitles_.end(), title);
  return it != buttonTitles_.end() && tapButtonAtIndex(static_cast<int>(it - buttonTitles_.begin()));
}

bool UIAlertView::tapButtonAtIndex(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= buttons_.size() || !isVisible()) return false;
  buttons_[static_cast<std::size_t>(index)]->sendActionsForControlEvents(UIControlEvents::TouchUpInside);
  return true;
}

bool UIAlertView::keyPressed(UIKey key) {
  if (key == UIKey::Escape) return tapButtonAtIndex(cancelButtonIndex());
  if (key != UIKey::Return && key != UIKey::Space) return false;
  return tapButtonAtIndex(buttons_.size() == 1 ? 0 : cancelButtonIndex());
}

std::vector<std::shared_ptr<UIAlertView>> UIAlertView::visibleAlerts() { return shown(); }

void UIAlertView::updateVisibility() {
  const auto& alerts = shown();
  for (std::size_t i = 0; i < alerts.size(); ++i) {
    const bool front = i + 1 == alerts.size();
    alerts[i]->backdrop_->setHidden(!front);
    if (front) {
      if (auto window = alerts[i]->backdrop_->superview()) window->bringSubviewToFront(alerts[i]->backdrop_.get());
    }
  }
}

void UIAlertView::drawRect(Canvas& canvas, const CGRect& rect) {
  const CGRect b = bounds();
  canvas.fillRoundedRect(b, 10, UIColor::colorWithRed(0.03f, 0.09f, 0.30f, 0.86f));
  // The gloss over the top of the panel and the light rim.
  const CGFloat glossHeight = std::min<CGFloat>(b.size.height / 2, 40);
  canvas.fillRoundedRect(CGRectMake(b.minX() + 2, b.minY() + 2, b.size.width - 4, glossHeight), 8,
                         UIColor::colorWithWhite(1, 0.12f));
  canvas.strokeRoundedRect(CGRectMake(b.minX() + 1, b.minY() + 1, b.size.width - 2, b.size.height - 2), 9,
                           UIColor::colorWithWhite(1, 0.85f), 2);
}
