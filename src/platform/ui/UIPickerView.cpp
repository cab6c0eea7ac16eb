#include "ui/UIPickerView.h"
#include <algorithm>
#include <cmath>
#include <numeric>
#include "ui/UILabel.h"

namespace {
constexpr CGFloat kEdge = 9;       // the frame left and right of the columns
constexpr CGFloat kGap = 4;        // between two columns
constexpr CGFloat kWellInset = 8;  // the frame above and below the columns
constexpr CGFloat kShade = 72;     // how far the wheel's shading reaches in from the top and bottom
constexpr CGFloat kTapSlop = 4;    // a finger that moved less than this tapped
const UIFont kRowFont = UIFont::boldSystemFontOfSize(20);
}  // namespace

UIPickerView::UIPickerView(const CGRect& frame) : UIView(frame), tracker_(kTapSlop) { setFrame(frame); }

void UIPickerView::setFrame(const CGRect& frame) {
  CGRect pinned = frame;
  pinned.size.height = kHeight;
  UIView::setFrame(pinned);
}

int UIPickerView::numberOfComponents() const {
  auto source = dataSource_.lock();
  return source ? std::max(0, source->numberOfComponentsInPickerView(const_cast<UIPickerView&>(*this))) : 0;
}

int UIPickerView::numberOfRowsInComponent(int component) const {
  auto source = dataSource_.lock();
  if (!source || component < 0 || component >= numberOfComponents()) return 0;
  return std::max(0, source->pickerViewNumberOfRowsInComponent(const_cast<UIPickerView&>(*this), component));
}

int UIPickerView::selectedRowInComponent(int component) const {
  const int rows = numberOfRowsInComponent(component);
  if (rows == 0) return -1;
  const int row = static_cast<std::size_t>(component) < selected_.size() ? selected_[component] : 0;
  return std::min(row, rows - 1);
}

void UIPickerView::selectRow(int row, int component, bool animated) {
  if (row < 0 || row >= numberOfRowsInComponent(component)) return;
  if (selected_.size() <= static_cast<std::size_t>(component)) selected_.resize(component + 1, 0);
  selected_[component] = row;
  if (drag_ && drag_->component == component) drag_.reset();
}

std::vector<std::pair<CGFloat, CGFloat>> UIPickerView::columns() const {
  const int count = numberOfComponents();
  std::vector<std::pair<CGFloat, CGFloat>> result;
  if (count == 0) return result;
  const CGFloat gaps = kGap * static_cast<CGFloat>(count - 1);
  const CGFloat share = (bounds().size.width - 2 * kEdge - gaps) / static_cast<CGFloat>(count);
  auto delegate = delegate_.lock();
  std::vector<CGFloat> widths;
  for (int c = 0; c < count; ++c) {
    const CGFloat asked = delegate ? delegate->pickerViewWidthForComponent(const_cast<UIPickerView&>(*this), c) : 0;
    widths.push_back(asked > 0 ? asked : share);
  }
  CGFloat x = (bounds().size.width - gaps - std::accumulate(widths.begin(), widths.end(), CGFloat(0))) / 2;
  for (CGFloat w : widths) {
    result.emplace_back(x, w);
    x += w + kGap;
  }
  return result;
}

int UIPickerView::componentAt(CGFloat x) const {
  const auto cols = columns();
  for (std::size_t c = 0; c < cols.size(); ++c) {
    if (x >= cols[c].first && x < cols[c].first + cols[c].second) return static_cast<int>(c);
  }
  return -1;
}

CGFloat UIPickerView::offsetOf(int component) const {
  if (drag_ && drag_->component == component) return drag_->offset;
  return static_cast<CGFloat>(std::max(0, selectedRowInComponent(component))) * kRowHeight;
}

void UIPickerView::drawRect(Canvas& canvas, const CGRect& rect) {
  const CGRect b = bounds();
  // The dark metal frame the wheels sit in.
  canvas.fillVerticalGradient(b, UIColor::colorWithRed(0.42f, 0.43f, 0.47f, 1),
                              UIColor::colorWithRed(0.15f, 0.16f, 0.19f, 1));
  auto delegate = delegate_.lock();
  const auto cols = columns();
  for (std::size_t c = 0; c < cols.size(); ++c) {
    drawColumn(canvas, static_cast<int>(c), cols[c].first, cols[c].second, delegate.get());
  }
  if (!showsSelectionIndicator_) return;
  // The glass bar over the selected rows.
  const CGRect bar = CGRectMake(b.minX() + 4, barTop(), b.size.width - 8, kRowHeight);
  canvas.fillRect(bar, UIColor::colorWithRed(0.45f, 0.50f, 0.78f, 0.35f));
  canvas.fillRect(CGRectMake(bar.minX(), bar.minY(), bar.size.width, kRowHeight / 2), UIColor::colorWithWhite(1, 0.3f));
  const UIColor rim = UIColor::colorWithRed(0.30f, 0.33f, 0.50f, 0.9f);
  canvas.strokeLine(CGPointMake(bar.minX(), bar.minY()), CGPointMake(bar.maxX(), bar.minY()), rim, 1);
  canvas.strokeLine(CGPointMake(bar.minX(), bar.maxY()), CGPointMake(bar.maxX(), bar.maxY()), rim, 1);
}

void UIPickerView::drawColumn(Canvas& canvas, int component, CGFloat x, CGFloat width, UIPickerViewDelegate* delegate) {
  const CGRect well = CGRectMake(x, kWellInset, width, bounds().size.height - 2 * kWellInset);
  canvas.save();
  canvas.clipToRect(well);
  canvas.fillRect(well, UIColor::colorWithWhite(0.97f, 1));
  const int rows = numberOfRowsInComponent(component);
  const CGFloat top = barTop() - offsetOf(component);
  // Only the rows that show in the well.
  const int first = std::max(0, static_cast<int>(std::floor((well.minY() - top) / kRowHeight)));
  for (int row = first; row < rows; ++row) {
    const CGFloat rowTop = top + static_cast<CGFloat>(row) * kRowHeight;
    if (rowTop >= well.maxY()) break;
    const auto title = delegate ? delegate->pickerViewTitleForRowForComponent(*this, row, component) : std::nullopt;
    if (!title || title->empty()) continue;
    const std::string shown = UILabel::truncatedToWidth(*title, kRowFont, width - 8, canvas);
    const CGFloat height = canvas.measureText(shown, kRowFont, 0).height;
    canvas.drawText(shown, CGRectMake(x + 4, rowTop + (kRowHeight - height) / 2, width - 8, height), kRowFont,
                    UIColor::blackColor(), UITextAlignment::Center);
  }
  // The wheel turns away from the eye at the top and the bottom.
  canvas.fillVerticalGradient(CGRectMake(x, well.minY(), width, kShade), UIColor::colorWithWhite(0, 0.6f),
                              UIColor::colorWithWhite(0, 0));
  canvas.fillVerticalGradient(CGRectMake(x, well.maxY() - kShade, width, kShade), UIColor::colorWithWhite(0, 0),
                              UIColor::colorWithWhite(0, 0.6f));
  canvas.restore();
  canvas.strokeRect(well, UIColor::colorWithWhite(0.08f, 1), 1);
}

void UIPickerView::touchesBegan(const std::set<UITouch*>& touches, UIEvent* event) {
  drag_.reset();
  if (touches.empty()) return;
  const UITouch& touch = **touches.begin();
  const int component = componentAt(touch.locationInView(this).x);
  if (component < 0 || numberOfRowsInComponent(component) == 0) return;
  const CGFloat offset = offsetOf(component);
  drag_ = Drag{component, offset, offset};
  tracker_.begin(touch);
}

void UIPickerView::touchesMoved(const std::set<UITouch*>& touches, UIEvent* event) {
  if (!drag_ || touches.empty()) return;
  tracker_.move(**touches.begin());
  const CGFloat last = static_cast<CGFloat>(numberOfRowsInComponent(drag_->component) - 1) * kRowHeight;
  // The column follows the finger from where it came down: the wheel's rows land where it says.
  drag_->offset = std::clamp(drag_->startOffset - tracker_.travel(), CGFloat(0), last);
}

void UIPickerView::touchesEnded(const std::set<UITouch*>& touches, UIEvent* event) {
  if (!drag_ || touches.empty()) return;
  touchesMoved(touches, event);
  const Drag drag = *drag_;
  drag_.reset();
  int row;
  if (tracker_.isDragging()) {
    row = static_cast<int>(std::lround(drag.offset / kRowHeight));
  } else {
    // A tap on a row above or below the bar turns that row to it.
    const CGFloat y = (*touches.begin())->locationInView(this).y;
    row = selectedRowInComponent(drag.component) + static_cast<int>(std::floor((y - barTop()) / kRowHeight));
  }
  turnTo(drag.component, row);
}

bool UIPickerView::scrollWheel(CGPoint windowPoint, int notches) {
  const int component = componentAt(convertPointFromWindow(windowPoint).x);
  return component >= 0 && !drag_ && turnTo(component, selectedRowInComponent(component) + notches);
}

bool UIPickerView::turnTo(int component, int row) {
  const int rows = numberOfRowsInComponent(component);
  if (rows == 0) return false;
  row = std::clamp(row, 0, rows - 1);
  if (row == selectedRowInComponent(component)) return false;
  selectRow(row, component, true);
  if (auto delegate = delegate_.lock()) delegate->pickerViewDidSelectRowInComponent(*this, row, component);
  return true;
}

void UIPickerView::touchesCancelled(const std::set<UITouch*>& touches, UIEvent* event) { drag_.reset(); }
