#include "tests/BACController.h"
#include "app/MyView.h"
#include "foundation/SharedAs.h"
#include "foundation/StringFormat.h"
#include "tests/BorrowedBanner.h"
#include "tests/FieldLabel.h"
#include "ui/UIAlertView.h"
#include "ui/UIScreen.h"

namespace {
enum Column { kSex, kWeight, kDrinks, kHours };
constexpr int kRows = 20;  // in every column but the sex
}  // namespace

BACController::BACController(const std::shared_ptr<MyView>& main) : main(main) { setTitle("BAC Calculator"); }

std::shared_ptr<BACController> BACController::initWithMain(const std::shared_ptr<MyView>& main) {
  return std::shared_ptr<BACController>(new BACController(main));
}

void BACController::loadView() {
  if (bview) {
    setView(bview);
    return;
  }
  bview = std::make_shared<UIView>(UIScreen::mainScreen().applicationFrame());
  bview->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  setView(bview);
  bview->setBackgroundColor(UIColor::blackColor());

  bview->addSubview(fieldLabelWithFrame(CGRectMake(50, 5, 300, 30), "Sex       Weight  Drinks  Hours ",
                                        UIColor::whiteColor()));
  inputLabel = fieldLabelWithFrame(CGRectMake(10, 260, 300, 30), "", UIColor::redColor());
  bview->addSubview(inputLabel);
  inputLabel->setText("Male 100 lbs 1 drink in 1 hour");
  bacLabel = fieldLabelWithFrame(CGRectMake(10, 290, 300, 30), "", UIColor::redColor());
  bview->addSubview(bacLabel);
  bacLabel->setText("Blood Alcohol Content: 0.03");

  createPicker();
  bview->addSubview(weightPicker);

  disclaimerTextView = std::make_shared<UITextView>(CGRectMake(10, 320, 300, 120));
  disclaimerTextView->setTextColor(UIColor::whiteColor());
  disclaimerTextView->setFont(UIFont::fontWithName("Arial", 13));
  disclaimerTextView->setBackgroundColor(UIColor::blackColor());
  disclaimerTextView->setEditable(false);
  disclaimerTextView->setDelegate(this);
  disclaimerTextView->setText("This is a rough estimation of the BAC for the given inputs.");
  bview->addSubview(disclaimerTextView);

  // The button only closes the dialog.
  UIAlertView::initWithTitle("",
                             "This feature will help you determine the blood alcohol content in your body.\n"
                             "Do NOT consider this to be a guideline for how much you can drink and still drive "
                             "responsibly nor avoid being arrested.\n\nPress START to begin.",
                             nullptr, "START")
      ->show();
}

void BACController::viewWillAppear(bool) {
  borrowBanner(main, *view(), CGPointMake(0, 367));
}

void BACController::createPicker() {
  pickerArray = {"Male", "Female"};
  weightPicker = std::make_shared<UIPickerView>(CGRectMake(0, 40, 320, 100));
  weightPicker->setShowsSelectionIndicator(true);
  weightPicker->setDelegate(sharedAs<UIPickerViewDelegate>(this));
  weightPicker->setDataSource(sharedAs<UIPickerViewDataSource>(this));
}

int BACController::numberOfComponentsInPickerView(UIPickerView&) { return 4; }

int BACController::pickerViewNumberOfRowsInComponent(UIPickerView&, int component) {
  return component == kSex ? 2 : kRows;
}

CGFloat BACController::pickerViewWidthForComponent(UIPickerView&, int component) {
  return component == kSex ? 85 : component == kWeight ? 70 : 60;
}

std::optional<std::string> BACController::pickerViewTitleForRowForComponent(UIPickerView&, int row, int component) {
  if (component == kSex) {
    if (row >= 0 && row < 2) return std::string(pickerArray[row]);
    return std::nullopt;
  }
  if (row < 0 || row >= kRows) return std::nullopt;
  if (component == kWeight) return std::to_string(100 + 10 * row);
  if (component == kDrinks || component == kHours) return std::to_string(row + 1);
  return std::nullopt;
}

float BACController::estimate(int sexRow, int weightRow, int drinksRow, int hoursRow) {
  const float factor = sexRow == 0 ? 8.0f : 10.0f;
  const int drinks = drinksRow + 1;
  const int weight = 100 + 10 * weightRow;
  const float hours = static_cast<float>(hoursRow + 1);
  const float a = static_cast<float>(drinks * 0.6);
  const float b = a * factor;
  const float c = b / static_cast<float>(weight);
  const float value = static_cast<float>(static_cast<double>(c) + static_cast<double>(hours) * -0.017);
  return value < 0 ? 0 : value;
}

void BACController::pickerViewDidSelectRowInComponent(UIPickerView& picker, int, int) {
  const int sex = picker.selectedRowInComponent(kSex);
  if (sex != 0 && sex != 1) {
    inputLabel->setText("Invalid sex");
    bacLabel->setText(" ");
    return;
  }
  const int weightRow = picker.selectedRowInComponent(kWeight);
  const int drinksRow = picker.selectedRowInComponent(kDrinks);
  const int hoursRow = picker.selectedRowInComponent(kHours);
  const int hours = hoursRow + 1;
  inputLabel->setText(stringWithFormat("%s %d lbs %d %s in %d %s", pickerArray[sex], 100 + 10 * weightRow,
                                       drinksRow + 1, drinksRow == 0 ? "drink" : "drinks", hours,
                                       hours == 1 ? "hour" : "hours"));
  bacLabel->setText(stringWithFormat("Blood Alcohol Content: %0.2f",
                                     static_cast<double>(estimate(sex, weightRow, drinksRow, hoursRow))));
}
