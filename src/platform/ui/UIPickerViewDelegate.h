// What a picker asks its delegate (column widths, row titles) and tells it (the user chose a row).
#pragma once
#include <optional>
#include <string>
#include "graphics/Geometry.h"

class UIPickerView;

class UIPickerViewDelegate {
 public:
  virtual ~UIPickerViewDelegate() = default;
  // 0 lets the columns share the picker's width equally.
  virtual CGFloat pickerViewWidthForComponent(UIPickerView& pickerView, int component) { return 0; }
  // No title leaves the row empty.
  virtual std::optional<std::string> pickerViewTitleForRowForComponent(UIPickerView& pickerView, int row,
                                                                       int component) {
    return std::nullopt;
  }
  // Told when a drag or a tap has settled a column on another row; not for selectRow.
  virtual void pickerViewDidSelectRowInComponent(UIPickerView& pickerView, int row, int component) {}
};
