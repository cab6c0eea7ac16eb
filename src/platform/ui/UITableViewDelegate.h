// What a table asks its delegate (row heights, accessories) and tells it (the user chose a row).
#pragma once
#include <optional>
#include "foundation/NSIndexPath.h"
#include "graphics/Geometry.h"

class UITableView;
enum class UITableViewCellAccessoryType;

class UITableViewDelegate {
 public:
  virtual ~UITableViewDelegate() = default;
  // Nothing: the table's rowHeight.
  virtual std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    return std::nullopt;
  }
  // Nothing: the cell's own accessory type.
  virtual std::optional<UITableViewCellAccessoryType> tableViewAccessoryTypeForRowWithIndexPath(
      UITableView& tableView, NSIndexPath indexPath) {
    return std::nullopt;
  }
  // Told when a tap has selected a row; the row stays selected until deselected.
  virtual void tableViewDidSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {}
};
