#include "ui/UIButton.h"

namespace {
// The value for `state`, or the normal state's, or `fallback`.
template <class T>
T lookup(const std::map<UIControlState, T>& values, UIControlState state, T fallback) {
  auto it = values.find(state);
  if (it == values.end()) it = values.find(UIControlState::Normal);
  return it == values.end() ? fallback : it->second;
}

const UIColor kRoundedTitle = UIColor::colorWithRed(0.22f, 0.33f, 0.53f, 1);
const CGSize kInfoSize{18, 19};
const CGFloat kGlowRadii[] = {20, 13, 7};  // soft white rings, the widest first
}  // namespace

std::shared_ptr<UIButton> UIButton::buttonWithType(UIButtonType type) { return std::make_shared<UIButton>(type); }

UIButton::UIButton(UIButtonType type)
    : UIControl(type == UIButtonType::InfoLight ? CGRect{{0, 0}, kInfoSize} : CGRect{}),
      type_(type),
      titleLabel_(std::make_shared<UILabel>()) {
  titleLabel_->setBackgroundColor(UIColor::clearColor());
  titleLabel_->setTextAlignment(UITextAlignment::Center);
  titleLabel_->setFont(type == UIButtonType::RoundedRect ? UIFont::boldSystemFontOfSize(15)
                                                          : UIFont::systemFontOfSize(15));
  if (type == UIButtonType::RoundedRect) titleColors_[UIControlState::Highlighted] = UIColor::whiteColor();
  titleLabel_->setFrame(bounds());
  updateTitleLabel();
}

std::string UIButton::describedImage() const {
  auto image = currentBackgroundImage();
  if (!image) image = currentImage();
  return image ? image->name() : std::string();
}

void UIButton::setTitle(const std::string& title, UIControlState state) {
  titles_[state] = title;
  updateTitleLabel();
}

void UIButton::setTitleColor(const UIColor& color, UIControlState state) {
  titleColors_[state] = color;
  updateTitleLabel();
}

void UIButton::setBackgroundImage(std::shared_ptr<UIImage> image, UIControlState state) {
  backgroundImages_[state] = std::move(image);
  setNeedsDisplay();
}

void UIButton::setImage(std::shared_ptr<UIImage> image, UIControlState state) {
  images_[state] = std::move(image);
  setNeedsDisplay();
}

std::string UIButton::titleForState(UIControlState state) const { return lookup(titles_, state, std::string()); }

UIColor UIButton::titleColorForState(UIControlState state) const {
  return lookup(titleColors_, state, type_ == UIButtonType::RoundedRect ? kRoundedTitle : UIColor::whiteColor());
}

std::shared_ptr<UIImage> UIButton::backgroundImageForState(UIControlState state) const {
  return lookup(backgroundImages_, state, std::shared_ptr<UIImage>());
}

std::shared_ptr<UIImage> UIButton::imageForState(UIControlState state) const {
  return lookup(images_, state, std::shared_ptr<UIImage>());
}

void UIButton::updateTitleLabel() {
  titleLabel_->setText(currentTitle());
  titleLabel_->setTextColor(titleColorForState(state()));
}

void UIButton::drawBackground(Canvas& canvas) {
  if (type_ != UIButtonType::RoundedRect) return;
  const CGRect b = bounds();
  canvas.fillRoundedRect(b, 9, isHighlighted() ? UIColor::colorWithRed(0.02f, 0.45f, 0.92f, 1) : UIColor::whiteColor());
  canvas.strokeRoundedRect(b, 9, UIColor::colorWithWhite(0.55f, 1), 1);
}

// Drawn at its own size in the middle of the button, whatever the frame.
CGRect UIButton::infoGlyphCircle() const {
  const CGRect b = bounds();
  return CGRectMake(b.midX() - kInfoSize.width / 2 + 1, b.midY() - kInfoSize.height / 2 + 1, kInfoSize.width - 2,
                    kInfoSize.width - 2);
}

// The picture at its own size in the middle, whatever the frame.
CGRect UIButton::imageRect() const {
  const CGRect b = bounds();
  const auto image = currentImage();
  const CGSize s = image ? image->size() : CGSize{};
  return CGRectMake(b.midX() - s.width / 2, b.midY() - s.height / 2, s.width, s.height);
}

// The phone's glow under the finger: a soft white spot at the centre.
CGRect UIButton::glowRect() const {
  const CGRect b = bounds();
  const CGFloat r = kGlowRadii[0];
  return CGRectMake(b.midX() - r, b.midY() - r, 2 * r, 2 * r);
}

void UIButton::drawInfoGlyph(Canvas& canvas) {
  const CGRect circle = infoGlyphCircle();
  const UIColor white = UIColor::colorWithWhite(1, isHighlighted() ? 0.6f : 1);
  canvas.strokeEllipse(circle, white, 2);
  canvas.fillEllipse(CGRectMake(circle.midX() - 1.5f, circle.minY() + 3, 3, 3), white);
  canvas.fillRoundedRect(CGRectMake(circle.midX() - 1.5f, circle.minY() + 7, 3, 6), 1, white);
}

void UIButton::drawRect(Canvas& canvas, const CGRect& rect) {
  const CGRect b = bounds();
  if (type_ == UIButtonType::InfoLight) return drawInfoGlyph(canvas);
  // A background picture replaces the face of the button's type.
  if (auto background = currentBackgroundImage()) {
    canvas.drawImage(*background, b);
  } else {
    drawBackground(canvas);
  }
  if (auto image = currentImage()) canvas.drawImage(*image, imageRect());
  titleLabel_->drawRect(canvas, b);
  if (showsTouchWhenHighlighted_ && isHighlighted()) {
    for (CGFloat r : kGlowRadii) {
      canvas.fillEllipse(CGRectMake(b.midX() - r, b.midY() - r, 2 * r, 2 * r), UIColor::colorWithWhite(1, 0.3f));
    }
  }
}

std::uint64_t UIButton::displayGeneration() const {
  return UIView::displayGeneration() + titleLabel_->displayGeneration();
}

std::optional<CGRect> UIButton::pictureRect(const CGRect& bounds) const {
  // Everything may reach outside the bounds a little: the faces' one-point outlines, the glyph's
  // two-point ring, a picture or glow bigger than the button.
  CGRect extent = CGRectUnion(bounds, this->bounds());  // drawRect draws at the model bounds while they animate
  if (type_ == UIButtonType::InfoLight) extent = CGRectUnion(extent, infoGlyphCircle());
  if (currentImage()) extent = CGRectUnion(extent, imageRect());
  if (showsTouchWhenHighlighted_ && isHighlighted()) extent = CGRectUnion(extent, glowRect());
  return CGRectInset(extent, -2, -2);
}
