#include "ui/UIImageView.h"
#include "foundation/NSTimer.h"
#include "graphics/ImageBitmap.h"

UIImageView::UIImageView(const CGRect& frame) : UIView(frame) { setUserInteractionEnabled(false); }

UIImageView::UIImageView(std::shared_ptr<UIImage> image)
    : UIImageView(CGRect{{0, 0}, image ? image->size() : CGSize{}}) {
  image_ = std::move(image);
}

// The timer holds only a plain pointer to the view, so it must not outlive it.
UIImageView::~UIImageView() { stopAnimating(); }

std::string UIImageView::describedImage() const {
  auto shown = displayedImage();
  return shown ? shown->name() : std::string();
}

void UIImageView::setAnimationImages(std::vector<std::shared_ptr<UIImage>> images) {
  const bool wasAnimating = isAnimating();
  stopAnimating();
  animationImages_ = std::move(images);
  if (wasAnimating) startAnimating();
}

void UIImageView::startAnimating() {
  if (isAnimating() || animationImages_.empty()) return;
  const double count = static_cast<double>(animationImages_.size());
  const double perFrame = animationDuration_ > 0 ? animationDuration_ / count : 1.0 / 30;
  frame_ = 0;
  cyclesShown_ = 0;
  setNeedsDisplay();
  // A view that is let go stops its animation (its destructor invalidates the timer).
  timer_ = NSTimer::scheduledTimerWithTimeInterval(perFrame, true, [this](NSTimer&) {
    frame_ = (frame_ + 1) % animationImages_.size();
    setNeedsDisplay();
    if (frame_ == 0 && animationRepeatCount_ > 0 && ++cyclesShown_ >= animationRepeatCount_) stopAnimating();
  });
}

void UIImageView::stopAnimating() {
  if (!timer_) return;
  timer_->invalidate();
  timer_.reset();
  setNeedsDisplay();
}

std::shared_ptr<UIImage> UIImageView::displayedImage() const {
  return isAnimating() ? animationImages_[frame_] : image_;
}

void UIImageView::drawRect(Canvas& canvas, const CGRect& rect) {
  if (auto shown = displayedImage()) canvas.drawImage(*shown, bounds());
}

std::optional<CGRect> UIImageView::opaqueRect() const {
  if (auto own = UIView::opaqueRect()) return own;
  const auto shown = displayedImage();
  if (shown && shown->bitmap() && shown->bitmap()->isOpaque() && bounds() == presentationBounds()) return bounds();
  return std::nullopt;
}

bool UIImageView::drawRectWithAlpha(Canvas& canvas, const CGRect& rect, float alpha) {
  if (auto shown = displayedImage()) canvas.drawImage(*shown, bounds(), alpha);
  return true;
}
