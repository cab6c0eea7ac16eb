// A scrolling list of rows in sections, in the phone's plain style (white rows with grey separators)
// or grouped style (rounded white groups on the striped grey-blue background). Rows are asked of the
// data source only when they come into view; cells that scroll away are kept for reuse by their
// identifier. It scrolls as a scroll view does; a tap selects a row, which stays highlighted until
// deselected.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>
#include "ui/UITableViewCell.h"
#include "ui/UITableViewDataSource.h"
#include "ui/UITableViewDelegate.h"
#include "ui/UIScrollView.h"

enum class UITableViewStyle { Plain, Grouped };

class UITableView : public UIScrollView {
 public:
  UITableView(const CGRect& frame, UITableViewStyle style);
  ~UITableView() override;
  const char* className() const override { return "UITableView"; }
  void describeProperties(nlohmann::json& node) const override;
  void setFrame(const CGRect& frame) override;

  UITableViewStyle style() const { return style_; }
  // Neither is kept alive by the table.
  void setDataSource(const std::shared_ptr<UITableViewDataSource>& dataSource);
  void setDelegate(const std::shared_ptr<UITableViewDelegate>& delegate);
  CGFloat rowHeight() const { return rowHeight_; }
  void setRowHeight(CGFloat height);

  // Asks the data source again for the sections, rows and visible cells (at once when the table is in
  // a window, else when it joins one or is drawn); drops the selection.
  void reloadData();
  int numberOfSections();
  int numberOfRowsInSection(int section);
  // A cell that scrolled away with this identifier, or null: the data source then makes one.
  std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
  // The cell shown for the row, or null when the row is not in view.
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(NSIndexPath indexPath);
  // The cells in view, top to bottom.
  std::vector<std::shared_ptr<UITableViewCell>> visibleCells();
  // In the table's content coordinates.
  std::optional<NSIndexPath> indexPathForRowAtPoint(CGPoint point);
  CGRect rectForRowAtIndexPath(NSIndexPath indexPath);

  std::optional<NSIndexPath> indexPathForSelectedRow() const { return selected_; }
  // Rows that do not exist are ignored. Neither tells the delegate.
  void selectRowAtIndexPath(NSIndexPath indexPath);
  void deselectRowAtIndexPath(NSIndexPath indexPath, bool animated);

  void drawRect(Canvas& canvas, const CGRect& rect) override;
  std::optional<CGRect> contentReach() const override;
  // Until the rows are loaded again, the cells shown are the old ones.
  bool subviewsLaidOut() const override { return loaded_; }
  // Cells take no touches of their own: the table scrolls and selects.
  std::shared_ptr<UIView> hitTest(CGPoint point) override;

  static constexpr CGFloat kDefaultRowHeight = 44;

 protected:
  void didMoveToWindow() override;
  void didScroll() override { layoutCells(); }
  void layoutContentIfNeeded() override { loadIfNeeded(); }
  // Selects the row when the touch lifted over the one it came down on.
  void didTap(CGPoint down, CGPoint up) override;

 private:
  struct Row {
    CGFloat top;
    CGFloat height;
  };
  void loadIfNeeded();
  void computeGeometry();
  // Puts cells in view for the rows that show and takes back the others.
  void layoutCells();
  void recycle(const std::shared_ptr<UITableViewCell>& cell);
  bool exists(NSIndexPath indexPath) const;

  UITableViewStyle style_;
  std::weak_ptr<UITableViewDataSource> dataSource_;
  std::weak_ptr<UITableViewDelegate> delegate_;
  CGFloat rowHeight_ = kDefaultRowHeight;
  bool loaded_ = false;
  std::vector<std::vector<Row>> sections_;
  CGFloat contentHeight_ = 0;
  std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> visible_;
  std::unordered_map<std::string, std::vector<std::shared_ptr<UITableViewCell>>> reusable_;
  std::optional<NSIndexPath> selected_;
};
