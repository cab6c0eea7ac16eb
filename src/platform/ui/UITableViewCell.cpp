#include "ui/UITableViewCell.h"
#include <nlohmann/json.hpp>
#include "ui/UILabel.h"

namespace {
constexpr CGFloat kCornerRadius = 8;
constexpr CGFloat kLabelInset = 10;
const UIColor kSeparator = UIColor::colorWithWhite(0.88f, 1);
const UIColor kGroupBorder = UIColor::colorWithWhite(0.67f, 1);
const UIColor kChevron = UIColor::colorWithWhite(0.5f, 1);

// The highlight of the content's labels follows the cell's selection, as the phone's does.
void highlightLabels(UIView& view, bool highlighted) {
  if (auto* label = dynamic_cast<UILabel*>(&view)) label->setHighlighted(highlighted);
  for (const auto& child : view.subviews()) highlightLabels(*child, highlighted);
}
}  // namespace

UITableViewCell::UITableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(CGRectMake(0, 0, 320, 44), std::move(reuseIdentifier)) {}

UITableViewCell::UITableViewCell(const CGRect& frame, std::string reuseIdentifier)
    : UIView(frame), reuseIdentifier_(std::move(reuseIdentifier)), contentView_(std::make_shared<UIView>()) {
  setClipsToBounds(true);
  contentView_->setUserInteractionEnabled(false);
  layoutContent();
}

std::string UITableViewCell::describedText() const { return textLabel_ ? textLabel_->text() : std::string(); }

void UITableViewCell::describeProperties(nlohmann::json& node) const {
  node["accessory"] = accessoryType_ == UITableViewCellAccessoryType::DisclosureIndicator ? "disclosureIndicator" : "none";
  node["selected"] = selected_;
}

void UITableViewCell::setFrame(const CGRect& frame) {
  UIView::setFrame(frame);
  layoutContent();
}

const std::shared_ptr<UILabel>& UITableViewCell::textLabel() {
  if (!textLabel_) {
    textLabel_ = std::make_shared<UILabel>();
    textLabel_->setFont(UIFont::boldSystemFontOfSize(20));
    textLabel_->setBackgroundColor(UIColor::clearColor());
    textLabel_->setHighlightedTextColor(UIColor::whiteColor());
    textLabel_->setHighlighted(selected_);
    contentView_->addSubview(textLabel_);
    layoutContent();
  }
  return textLabel_;
}

void UITableViewCell::setAccessoryType(UITableViewCellAccessoryType type) {
  change(accessoryType_, type);
  layoutContent();
}

void UITableViewCell::setSelected(bool selected) {
  change(selected_, selected);
  highlightLabels(*contentView_, selected && selectionStyle_ != UITableViewCellSelectionStyle::None);
}

void UITableViewCell::layoutContent() {
  if (!contentView_->superview()) addSubview(contentView_);
  const CGSize size = bounds().size;
  const CGFloat accessory = accessoryType_ == UITableViewCellAccessoryType::None ? 0 : kAccessoryWidth;
  contentView_->setFrame(CGRectMake(0, 0, std::max<CGFloat>(0, size.width - accessory), size.height));
  if (textLabel_) {
    textLabel_->setFrame(CGRectMake(kLabelInset, 0, std::max<CGFloat>(0, contentView_->bounds().size.width - 2 * kLabelInset),
                                    size.height));
  }
}

void UITableViewCell::fillShape(Canvas& canvas, const CGRect& b, const UIColor& color, bool stroke) {
  // A rounded rectangle reaching past the cut edges, clipped to the row, rounds only the corners
  // at the group's ends.
  CGRect shape = b;
  if (groupPosition_ == GroupPosition::Top || groupPosition_ == GroupPosition::Middle) shape.size.height += 2 * kCornerRadius;
  if (groupPosition_ == GroupPosition::Bottom || groupPosition_ == GroupPosition::Middle) {
    shape.origin.y -= 2 * kCornerRadius;
    shape.size.height += 2 * kCornerRadius;
  }
  canvas.save();
  canvas.clipToRect(b);
  if (stroke) {
    const CGRect line = CGRectMake(shape.minX() + 0.5f, shape.minY() + 0.5f, shape.size.width - 1, shape.size.height - 1);
    canvas.strokeRoundedRect(line, kCornerRadius, color, 1);
  } else {
    canvas.fillRoundedRect(shape, kCornerRadius, color);
  }
  canvas.restore();
}

std::optional<CGRect> UITableViewCell::opaqueRect() const {
  if (auto own = UIView::opaqueRect()) return own;
  CGRect b = bounds();
  if (!(b == presentationBounds())) return std::nullopt;  // drawn at its model bounds while they animate
  if (groupPosition_ == GroupPosition::Top || groupPosition_ == GroupPosition::Single) {
    b.origin.y += kCornerRadius;
    b.size.height -= kCornerRadius;
  }
  if (groupPosition_ == GroupPosition::Bottom || groupPosition_ == GroupPosition::Single) b.size.height -= kCornerRadius;
  if (b.size.height <= 0) return std::nullopt;
  return b;
}

void UITableViewCell::drawRect(Canvas& canvas, const CGRect& rect) {
  const CGRect b = bounds();
  const bool highlighted = selected_ && selectionStyle_ != UITableViewCellSelectionStyle::None;
  const bool blue = selectionStyle_ == UITableViewCellSelectionStyle::Blue;
  if (groupPosition_ == GroupPosition::Plain) {
    if (highlighted) {
      canvas.fillVerticalGradient(b, blue ? UIColor::colorWithRed(0.02f, 0.55f, 0.96f, 1) : UIColor::colorWithWhite(0.73f, 1),
                                  blue ? UIColor::colorWithRed(0.00f, 0.37f, 0.90f, 1) : UIColor::colorWithWhite(0.60f, 1));
    } else {
      canvas.fillRect(b, UIColor::whiteColor());
    }
    canvas.fillRect(CGRectMake(b.minX(), b.maxY() - 1, b.size.width, 1), kSeparator);
  } else {
    const UIColor fill = !highlighted ? UIColor::whiteColor()
                         : blue       ? UIColor::colorWithRed(0.02f, 0.45f, 0.93f, 1)
                                      : UIColor::colorWithWhite(0.67f, 1);
    fillShape(canvas, b, fill, false);
    fillShape(canvas, b, kGroupBorder, true);
    if (groupPosition_ == GroupPosition::Top || groupPosition_ == GroupPosition::Middle) {
      canvas.fillRect(CGRectMake(b.minX() + 1, b.maxY() - 1, b.size.width - 2, 1), kGroupBorder);
    }
  }
  if (accessoryType_ == UITableViewCellAccessoryType::DisclosureIndicator) {
    // The chevron of the phone's disclosure indicator.
    const CGFloat x = b.maxX() - kAccessoryWidth + 10, y = b.minY() + b.size.height / 2;
    const UIColor color = highlighted ? UIColor::whiteColor() : kChevron;
    canvas.strokeLine(CGPointMake(x, y - 6.5f), CGPointMake(x + 6, y), color, 3);
    canvas.strokeLine(CGPointMake(x + 6, y), CGPointMake(x, y + 6.5f), color, 3);
  }
}
