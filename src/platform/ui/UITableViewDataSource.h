// What a table asks its data source: how many sections and rows, and the cell for a row.
#pragma once
#include <memory>
#include "foundation/NSIndexPath.h"

class UITableView;
class UITableViewCell;

class UITableViewDataSource {
 public:
  virtual ~UITableViewDataSource() = default;
  virtual int numberOfSectionsInTableView(UITableView& tableView) { return 1; }
  virtual int tableViewNumberOfRowsInSection(UITableView& tableView, int section) = 0;
  // Asked only for rows coming into view; a null cell leaves the row empty.
  virtual std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                         NSIndexPath indexPath) = 0;
};
