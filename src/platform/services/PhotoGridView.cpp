#include "services/PhotoGridView.h"
#include <algorithm>
#include "services/PhotoGridCell.h"
#include "ui/UILabel.h"

PhotoGridView::PhotoGridView(const CGRect& frame) : UIScrollView(frame), emptyLabel_(std::make_shared<UILabel>()) {
  setBackgroundColor(UIColor::whiteColor());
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
  setContentOffset(CGPoint{});
  layoutCells();
}

void PhotoGridView::removeCell(const PhotoGridCell* cell) {
  auto it = std::find_if(cells_.begin(), cells_.end(), [&](const auto& c) { return c.get() == cell; });
  if (it == cells_.end()) return;
  (*it)->removeFromSuperview();
  cells_.erase(it);
  layoutCells();
}

void PhotoGridView::setFrame(const CGRect& frame) {
  UIScrollView::setFrame(frame);
  if (emptyLabel_) layoutCells();
}

void PhotoGridView::layoutCells() {
  const CGFloat width = bounds().size.width;
  emptyLabel_->setFrame(CGRectMake(0, 0, width, 60));
  emptyLabel_->setHidden(!cells_.empty());
  const CGFloat side = (width - (kColumns + 1) * kGap) / kColumns;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    const auto row = static_cast<CGFloat>(i / kColumns), column = static_cast<CGFloat>(i % kColumns);
    cells_[i]->setFrame(CGRectMake(kGap + column * (side + kGap), kGap + row * (side + kGap), side, side));
  }
  const auto rows = static_cast<CGFloat>((cells_.size() + kColumns - 1) / kColumns);
  setContentSize(CGSizeMake(width, rows * (side + kGap) + kGap));
  showRowsInSight();
}

void PhotoGridView::showRowsInSight() {
  // Rows out of sight are not drawn at all.
  const CGRect b = bounds();
  for (const auto& cell : cells_) cell->setHidden(cell->frame().maxY() <= b.minY() || cell->frame().minY() >= b.maxY());
}

void PhotoGridView::didTap(CGPoint down, CGPoint up) {
  if (!onPick_) return;
  for (const auto& cell : cells_) {
    if (!cell->isHidden() && cell->frame().contains(down)) return onPick_(cell->path());
  }
}
