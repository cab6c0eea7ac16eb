// What a picker asks its data source: how many columns (components) and how many rows in each.
#pragma once

class UIPickerView;

class UIPickerViewDataSource {
 public:
  virtual ~UIPickerViewDataSource() = default;
  virtual int numberOfComponentsInPickerView(UIPickerView& pickerView) = 0;
  virtual int pickerViewNumberOfRowsInComponent(UIPickerView& pickerView, int component) = 0;
};
