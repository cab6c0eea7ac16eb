#include "services/PhotoGridView.h"
#include <algorithm>
#include <cmath>
#include "services/PhotoGridCell.h"
#include "ui/UILabel.h"

PhotoGridView::PhotoGridView(const CGRect& frame) : UIView(frame), emptyLabel_(std::make_shared<UILabel>()) {
  setBackgroundColor(UIColor::whiteColor());
  setClipsToBounds(true);
  emptyLabel_->setText("No photos in this folder");
  emptyLabel_->setTextAlignment(UITextAlignment::Center);
  emptyLabel_->setTextColor(UIColor::colorWithWhite(0.45f, 1));
  emptyLabel_->setFont(UIFont::boldSystemFontOfSize(17));
  emptyLabel_->setBackgroundColor(UIColor::clearColor());
  addSubview(emptyLabel_);
  layoutCells();
}

void PhotoGridView::setCells(std::vector<std::shared_ptr<PhotoGridCell>> cells) {
  for (const auto& cell : cells_) cell->removeFromSuperview();
  cells_ = std::move(cells);
  for (const auto& cell : cells_) addSubview(cell);
  offset_ = 0;
  layoutCells();
}

void PhotoGridView::removeCell(const PhotoGridCell* cell) {
  auto it = std::find_if(cells_.begin(), cells_.end(), [&](const auto& c) { return c.get() == cell; });
  if (it == cells_.end()) return;
  (*it)->removeFromSuperview();
  cells_.erase(it);
  setContentOffset(offset_);
}

CGFloat PhotoGridView::contentHeight() const {
  const CGFloat side = (bounds().size.width - (kColumns + 1) * kGap) / kColumns;
  const auto rows = static_cast<CGFloat>((cells_.size() + kColumns - 1) / kColumns);
  return rows * (side + kGap) + kGap;
}

void PhotoGridView::setContentOffset(CGFloat offset) {
  offset_ = std::clamp<CGFloat>(offset, 0, std::max<CGFloat>(0, contentHeight() - bounds().size.height));
  layoutCells();
}

void PhotoGridView::setFrame(const CGRect& frame) {
  UIView::setFrame(frame);
  if (emptyLabel_) setContentOffset(offset_);
}

void PhotoGridView::layoutCells() {
  const CGRect b = bounds();
  emptyLabel_->setFrame(CGRectMake(0, 0, b.size.width, 60));
  emptyLabel_->setHidden(!cells_.empty());
  const CGFloat side = (b.size.width - (kColumns + 1) * kGap) / kColumns;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    const auto row = static_cast<CGFloat>(i / kColumns), column = static_cast<CGFloat>(i % kColumns);
    const CGRect frame = CGRectMake(kGap + column * (side + kGap), kGap + row * (side + kGap) - offset_, side, side);
    cells_[i]->setFrame(frame);
    // Rows out of sight are not drawn at all.
    cells_[i]->setHidden(frame.maxY() <= 0 || frame.minY() >= b.size.height);
  }
}

void PhotoGridView::touchesBegan(const std::set<UITouch*>& touches, UIEvent*) {
  touchStart_ = (*touches.begin())->locationInView(this);
  offsetAtTouch_ = offset_;
  dragged_ = false;
}

void PhotoGridView::touchesMoved(const std::set<UITouch*>& touches, UIEvent*) {
  const CGPoint p = (*touches.begin())->locationInView(this);
  if (std::fabs(p.y - touchStart_.y) > kTapSlop || std::fabs(p.x - touchStart_.x) > kTapSlop) dragged_ = true;
  if (dragged_) setContentOffset(offsetAtTouch_ - (p.y - touchStart_.y));
}

void PhotoGridView::touchesEnded(const std::set<UITouch*>& touches, UIEvent* event) {
  touchesMoved(touches, event);
  if (dragged_ || !onPick_) return;
  for (const auto& cell : cells_) {
    if (!cell->isHidden() && cell->frame().contains(touchStart_)) return onPick_(cell->path());
  }
}

void PhotoGridView::touchesCancelled(const std::set<UITouch*>&, UIEvent*) { dragged_ = true; }
