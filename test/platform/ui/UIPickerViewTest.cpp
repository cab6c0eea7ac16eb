#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "graphics/FrameBuffer.h"
#include "support/GoldenImage.h"
#include "ui/UIPickerView.h"
#include "ui/UIWindow.h"

namespace {
// Two columns: five letters in a wide one, three numbers in a narrow one; logs what it is told.
class Letters : public UIPickerViewDataSource, public UIPickerViewDelegate {
 public:
  int numberOfComponentsInPickerView(UIPickerView&) override { return 2; }
  int pickerViewNumberOfRowsInComponent(UIPickerView&, int component) override { return component == 0 ? 5 : 3; }
  CGFloat pickerViewWidthForComponent(UIPickerView&, int component) override { return component == 0 ? 180 : 100; }
  std::optional<std::string> pickerViewTitleForRowForComponent(UIPickerView&, int row, int component) override {
    return component == 0 ? std::string(1, static_cast<char>('A' + row)) : std::to_string(row + 1);
  }
  void pickerViewDidSelectRowInComponent(UIPickerView&, int row, int component) override {
    selections.push_back(std::to_string(component) + ":" + std::to_string(row));
  }
  std::vector<std::string> selections;
};

// A picker at the top of a window; the columns are centred: the letters from x 16, the numbers from 200.
struct UIPickerViewTest : ::testing::Test {
  std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
  std::shared_ptr<Letters> letters = std::make_shared<Letters>();
  std::shared_ptr<UIPickerView> picker = std::make_shared<UIPickerView>(CGRectMake(0, 0, 320, 100));
  double time = 0;

  UIPickerViewTest() {
    picker->setDataSource(letters);
    picker->setDelegate(letters);
    picker->setShowsSelectionIndicator(true);
    window->addSubview(picker);
  }
  void drag(CGFloat x, CGFloat fromY, CGFloat toY) {
    window->sendTouch(UITouchPhase::Began, CGPointMake(x, fromY), time += 0.1);
    window->sendTouch(UITouchPhase::Moved, CGPointMake(x, (fromY + toY) / 2), time += 0.1);
    window->sendTouch(UITouchPhase::Ended, CGPointMake(x, toY), time += 0.1);
  }
  void tap(CGFloat x, CGFloat y) { drag(x, y, y); }
};
}  // namespace

TEST_F(UIPickerViewTest, IsAlwaysThePhonesHeightAndStartsOnTheFirstRows) {
  EXPECT_EQ(picker->frame(), CGRectMake(0, 0, 320, 216));
  picker->setFrame(CGRectMake(0, 40, 320, 50));
  EXPECT_EQ(picker->frame(), CGRectMake(0, 40, 320, 216));
  picker->setFrame(CGRectMake(0, 0, 320, 216));
  EXPECT_EQ(picker->numberOfComponents(), 2);
  EXPECT_EQ(picker->selectedRowInComponent(0), 0);
  EXPECT_EQ(picker->selectedRowInComponent(1), 0);
  EXPECT_EQ(picker->selectedRowInComponent(2), -1);
}

TEST_F(UIPickerViewTest, ADragSettlesOnTheNearestRowAndTellsTheDelegate) {
  // Up by two rows and a bit.
  drag(100, 150, 150 - 2 * 44 - 10);
  EXPECT_EQ(picker->selectedRowInComponent(0), 2);
  EXPECT_EQ(picker->selectedRowInComponent(1), 0);
  // Past the last row: the last.
  drag(250, 200, 0);
  EXPECT_EQ(picker->selectedRowInComponent(1), 2);
  // Down past the first.
  drag(100, 20, 210);
  EXPECT_EQ(picker->selectedRowInComponent(0), 0);
  EXPECT_EQ(letters->selections, (std::vector<std::string>{"0:2", "1:2", "0:0"}));
  // A drag that ends where it began changes nothing and tells nothing.
  drag(100, 100, 100 - 15);
  EXPECT_EQ(letters->selections.size(), 3u);
}

TEST_F(UIPickerViewTest, ATapTurnsTheRowTappedToTheBar) {
  const CGFloat bar = (216 - 44) / 2;
  tap(100, bar + 44 + 10);  // the row below the bar
  EXPECT_EQ(picker->selectedRowInComponent(0), 1);
  tap(100, bar + 2 * 44 + 5);
  EXPECT_EQ(picker->selectedRowInComponent(0), 3);
  tap(100, bar - 10);  // the row above
  EXPECT_EQ(picker->selectedRowInComponent(0), 2);
  tap(100, bar + 20);  // the bar itself
  tap(8, bar + 60);    // the frame, between no columns
  EXPECT_EQ(letters->selections, (std::vector<std::string>{"0:1", "0:3", "0:2"}));
}

TEST_F(UIPickerViewTest, SelectRowMovesTheColumnWithoutTellingTheDelegate) {
  picker->selectRow(4, 0, true);
  picker->selectRow(3, 1, false);  // no such row
  picker->selectRow(1, 5, false);  // no such column
  EXPECT_EQ(picker->selectedRowInComponent(0), 4);
  EXPECT_EQ(picker->selectedRowInComponent(1), 0);
  EXPECT_TRUE(letters->selections.empty());
}

TEST_F(UIPickerViewTest, DrawsLikeThePhonesPicker) {
  picker->selectRow(2, 0, false);
  FrameBuffer frame(320, 216, 1);
  picker->composeInto(frame);
  EXPECT_TRUE(GoldenImage::matches(frame, "platform/ui/golden/picker.png"));
}
