// A spinning-wheel picker: columns (components) of rows from a data source, titles and widths from a
// delegate, drawn in the phone's style with its selection bar across the middle. A finger drags a
// column or taps a row above or below the bar; the column settles on the row nearest the bar and the
// delegate is told. Like the phone's, it is always 216 points tall, whatever height its frame asks for.
#pragma once
#include <memory>
#include <optional>
#include <vector>
#include "ui/DragTracker.h"
#include "ui/UIPickerViewDataSource.h"
#include "ui/UIPickerViewDelegate.h"
#include "ui/UIView.h"

class UIPickerView : public UIView {
 public:
  explicit UIPickerView(const CGRect& frame = {});
  const char* className() const override { return "UIPickerView"; }
  void setFrame(const CGRect& frame) override;

  // Neither is kept alive by the picker.
  void setDataSource(const std::shared_ptr<UIPickerViewDataSource>& dataSource) { dataSource_ = dataSource; }
  void setDelegate(const std::shared_ptr<UIPickerViewDelegate>& delegate) { delegate_ = delegate; }
  bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
  void setShowsSelectionIndicator(bool shows) { showsSelectionIndicator_ = shows; }

  int numberOfComponents() const;
  int numberOfRowsInComponent(int component) const;
  // -1 for a column that does not exist or has no rows.
  int selectedRowInComponent(int component) const;
  // Rows out of range are ignored; the delegate is not told. The column jumps there at once.
  void selectRow(int row, int component, bool animated);
  // Turns the column under the pointer a row a notch, as a finger would, telling the delegate; false
  // when there is no column there or it cannot turn that way.
  bool scrollWheel(CGPoint windowPoint, int notches) override;

  void drawRect(Canvas& canvas, const CGRect& rect) override;
  void touchesBegan(const std::set<UITouch*>& touches, UIEvent* event) override;
  void touchesMoved(const std::set<UITouch*>& touches, UIEvent* event) override;
  void touchesEnded(const std::set<UITouch*>& touches, UIEvent* event) override;
  void touchesCancelled(const std::set<UITouch*>& touches, UIEvent* event) override;

  static constexpr CGFloat kHeight = 216;
  static constexpr CGFloat kRowHeight = 44;

 private:
  struct Drag {
    int component;
    CGFloat startOffset;
    CGFloat offset;  // how far the column is scrolled: the row at the bar times the row height
  };

  // The columns' left edges and widths, centred in the picker.
  std::vector<std::pair<CGFloat, CGFloat>> columns() const;
  int componentAt(CGFloat x) const;
  // Selects `row` (kept in range) and tells the delegate when it changed.
  bool turnTo(int component, int row);
  CGFloat offsetOf(int component) const;
  CGFloat barTop() const { return (bounds().size.height - kRowHeight) / 2; }
  void drawColumn(Canvas& canvas, int component, CGFloat x, CGFloat width, UIPickerViewDelegate* delegate);

  std::weak_ptr<UIPickerViewDataSource> dataSource_;
  std::weak_ptr<UIPickerViewDelegate> delegate_;
  bool showsSelectionIndicator_ = false;
  std::vector<int> selected_;  // per column; missing entries are row 0
  std::optional<Drag> drag_;
  DragTracker tracker_;
};
