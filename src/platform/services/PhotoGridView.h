// The library's photos as a grid of square thumbnails, four to a row, scrolled as a scroll view is. A
// tap picks the photo under it. Only the rows in sight are drawn.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "ui/UIScrollView.h"

class PhotoGridCell;
class UILabel;

class PhotoGridView : public UIScrollView {
 public:
  using PickHandler = std::function<void(const std::string& path)>;

  explicit PhotoGridView(const CGRect& frame);
  const char* className() const override { return "PhotoGridView"; }

  // Empty: the line saying there are no photos shows instead.
  void setCells(std::vector<std::shared_ptr<PhotoGridCell>> cells);
  const std::vector<std::shared_ptr<PhotoGridCell>>& cells() const { return cells_; }
  // Takes a cell out (a photo that turned out unreadable); the ones after it move up.
  void removeCell(const PhotoGridCell* cell);
  void setPickHandler(PickHandler handler) { onPick_ = std::move(handler); }

  void setFrame(const CGRect& frame) override;
  // Its own content is its white background: while it and the cells in sight stand still, they are
  // copied in as one picture.
  std::optional<CGRect> pictureRect(const CGRect& bounds) const override { return CGRectUnion(bounds, this->bounds()); }

  static constexpr int kColumns = 4;
  static constexpr CGFloat kGap = 4;

 protected:
  void didScroll() override { showRowsInSight(); }
  void didTap(CGPoint down, CGPoint up) override;

 private:
  void layoutCells();
  void showRowsInSight();

  std::vector<std::shared_ptr<PhotoGridCell>> cells_;
  std::shared_ptr<UILabel> emptyLabel_;
  PickHandler onPick_;
};
