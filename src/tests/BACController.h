// The blood alcohol calculator: a four-column picker (sex, weight, drinks, hours) whose every change
// recomputes a rough estimate, shown under it with the inputs in words. No score, no test.
#pragma once
#include <array>
#include <memory>
#include <string>
#include "ui/UILabel.h"
#include "ui/UIPickerView.h"
#include "ui/UITextView.h"
#include "ui/UITextViewDelegate.h"
#include "ui/UIViewController.h"

class MyView;

class BACController : public UIViewController,
                      public UIPickerViewDataSource,
                      public UIPickerViewDelegate,
                      public UITextViewDelegate {
 public:
  static std::shared_ptr<BACController> initWithMain(const std::shared_ptr<MyView>& main);
  const char* className() const override { return "BACController"; }

  void loadView() override;
  void viewWillAppear(bool animated) override;
  void createPicker();

  int numberOfComponentsInPickerView(UIPickerView& pickerView) override;
  int pickerViewNumberOfRowsInComponent(UIPickerView& pickerView, int component) override;
  CGFloat pickerViewWidthForComponent(UIPickerView& pickerView, int component) override;
  std::optional<std::string> pickerViewTitleForRowForComponent(UIPickerView& pickerView, int row,
                                                               int component) override;
  void pickerViewDidSelectRowInComponent(UIPickerView& pickerView, int row, int component) override;

  // The estimate for the picker's rows: drinks x 0.6 x (8 for a man, 10 for a woman) / pounds
  // - 0.017 x hours, not below 0.
  static float estimate(int sexRow, int weightRow, int drinksRow, int hoursRow);

 private:
  explicit BACController(const std::shared_ptr<MyView>& main);

  std::shared_ptr<UIPickerView> weightPicker;
  std::shared_ptr<UILabel> inputLabel;
  std::shared_ptr<UILabel> bacLabel;
  std::array<const char*, 2> pickerArray{};
  std::shared_ptr<UITextView> disclaimerTextView;
  std::weak_ptr<MyView> main;
  std::shared_ptr<UIView> bview;  // built once and kept
};
