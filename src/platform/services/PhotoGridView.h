// The library's photos as a grid of square thumbnails, four to a row, scrolled by dragging. A
// touch that ends where it began (give or take a few points) picks the photo under it. Only the
// rows in sight are drawn.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "ui/UIView.h"

class PhotoGridCell;
class UILabel;

class PhotoGridView : public UIView {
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

  CGFloat contentOffset() const { return offset_; }
  void setContentOffset(CGFloat offset);
  CGFloat contentHeight() const;

  void setFrame(const CGRect& frame) override;
  void touchesBegan(const std::set<UITouch*>& touches, UIEvent* event) override;
  void touchesMoved(const std::set<UITouch*>& touches, UIEvent* event) override;
  void touchesEnded(const std::set<UITouch*>& touches, UIEvent* event) override;
  void touchesCancelled(const std::set<UITouch*>& touches, UIEvent* event) override;

  static constexpr int kColumns = 4;
  static constexpr CGFloat kGap = 4;
  static constexpr CGFloat kTapSlop = 8;

 private:
  void layoutCells();

  std::vector<std::shared_ptr<PhotoGridCell>> cells_;
  std::shared_ptr<UILabel> emptyLabel_;
  PickHandler onPick_;
  CGFloat offset_ = 0;
  CGPoint touchStart_;
  CGFloat offsetAtTouch_ = 0;
  bool dragged_ = false;
};
