#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>
#include "RecordingCanvas.h"
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"
#include "graphics/FrameBuffer.h"
#include "support/GoldenImage.h"
#include "ui/UILabel.h"
#include "ui/UITableView.h"
#include "ui/UIWindow.h"
#include "ui/ViewTreeDescription.h"

namespace {
constexpr int kNameTag = 7;

// Sections of rows "Row S.R": logs which rows it was asked for, reuses cells by identifier (when it
// has one) and keeps a label of its own in each cell, found again by its tag.
class Rows : public UITableViewDataSource, public UITableViewDelegate {
 public:
  explicit Rows(std::vector<int> sections) : sections(std::move(sections)) {}
  int numberOfSectionsInTableView(UITableView&) override { return static_cast<int>(sections.size()); }
  int tableViewNumberOfRowsInSection(UITableView&, int section) override { return sections[section]; }
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath path) override {
    asked.push_back(path.row);
    auto cell = table.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
      cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, identifier);
      auto name = std::make_shared<UILabel>(CGRectMake(100, 5, 100, 15));
      name->setTag(kNameTag);
      name->setBackgroundColor(UIColor::clearColor());
      name->setFont(UIFont::systemFontOfSize(12));
      cell->contentView()->addSubview(name);
      ++made;
    }
    const std::string text = "Row " + std::to_string(path.section) + "." + std::to_string(path.row);
    cell->textLabel()->setText(text);
    std::static_pointer_cast<UILabel>(cell->viewWithTag(kNameTag))->setText("name " + text);
    return cell;
  }
  std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath) override { return height; }
  std::optional<UITableViewCellAccessoryType> tableViewAccessoryTypeForRowWithIndexPath(UITableView&, NSIndexPath) override {
    return accessory;
  }
  void tableViewDidSelectRowAtIndexPath(UITableView&, NSIndexPath path) override { selections.push_back(path); }

  std::vector<int> sections;
  std::string identifier = "Cell";
  std::optional<CGFloat> height;
  std::optional<UITableViewCellAccessoryType> accessory;
  std::vector<int> asked;
  int made = 0;
  std::vector<NSIndexPath> selections;
};

// A plain table of 100 rows filling 440 points of a window: ten rows of 44 in view.
struct UITableViewTest : ::testing::Test {
  UITableViewTest() {
    RunLoop::main().reset(std::make_shared<VirtualClock>(0));
    table->setDataSource(rows);
    table->setDelegate(rows);
  }
  void show() { window->addSubview(table); }
  std::vector<std::string> texts() {
    std::vector<std::string> shown;
    for (const auto& cell : table->visibleCells()) shown.push_back(cell->textLabel()->text());
    return shown;
  }
  void touch(UITouchPhase phase, CGFloat y) { window->sendTouch(phase, CGPointMake(160, y), RunLoop::main().now()); }
  // A finger drag in steps of 1/60 s, released at once (a fling) or after resting.
  void drag(CGFloat fromY, CGFloat toY, int steps, bool rest = false) {
    touch(UITouchPhase::Began, fromY);
    for (int i = 1; i <= steps; ++i) {
      RunLoop::main().advance(1.0 / 60);
      touch(UITouchPhase::Moved, fromY + (toY - fromY) * static_cast<CGFloat>(i) / static_cast<CGFloat>(steps));
    }
    if (rest) RunLoop::main().advance(0.3);
    touch(UITouchPhase::Ended, toY);
  }

  std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
  std::shared_ptr<Rows> rows = std::make_shared<Rows>(std::vector<int>{100});
  std::shared_ptr<UITableView> table = std::make_shared<UITableView>(CGRectMake(0, 0, 320, 440), UITableViewStyle::Plain);
};
}  // namespace

TEST_F(UITableViewTest, AsksOnlyForTheRowsInViewAndReusesCellsThatScrollAway) {
  EXPECT_TRUE(rows->asked.empty());  // nothing before it is in a window
  show();
  EXPECT_EQ(rows->asked, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(table->contentSize().height, 4400);
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 3})->frame(), CGRectMake(0, 132, 320, 44));

  rows->asked.clear();
  table->setContentOffset(CGPointMake(0, 44 * 20 + 22));  // rows 20 (half) to 30 (half)
  EXPECT_EQ(rows->asked, (std::vector<int>{20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}));
  EXPECT_EQ(rows->made, 11);  // ten cells came back, one more is in view
  EXPECT_EQ(texts().front(), "Row 0.20");
  EXPECT_EQ(texts().back(), "Row 0.30");
  auto cell = table->cellForRowAtIndexPath({0, 25});
  EXPECT_EQ(std::static_pointer_cast<UILabel>(cell->viewWithTag(kNameTag))->text(), "name Row 0.25");
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 3}), nullptr);

  // Cells without an identifier are made anew for every row.
  rows->identifier = "";
  rows->made = 0;
  table->reloadData();
  table->setContentOffset(CGPointMake(0, 0));
  EXPECT_EQ(rows->made, 21);
  EXPECT_EQ(table->dequeueReusableCellWithIdentifier(""), nullptr);

  table->setContentOffset(CGPointMake(0, 99999));  // kept within the content
  EXPECT_EQ(table->contentOffset().y, 4400 - 440);
}

TEST_F(UITableViewTest, ATapSelectsARowThatStaysSelectedUntilDeselected) {
  rows->accessory = UITableViewCellAccessoryType::DisclosureIndicator;
  show();
  touch(UITouchPhase::Began, 100);
  touch(UITouchPhase::Ended, 100);
  ASSERT_EQ(rows->selections, (std::vector<NSIndexPath>{{0, 2}}));
  RunLoop::main().advance(5);
  auto cell = table->cellForRowAtIndexPath({0, 2});
  EXPECT_TRUE(cell->isSelected());
  EXPECT_TRUE(cell->textLabel()->isHighlighted());
  EXPECT_EQ(table->indexPathForSelectedRow(), (NSIndexPath{0, 2}));
  EXPECT_EQ(cell->accessoryType(), UITableViewCellAccessoryType::DisclosureIndicator);
  EXPECT_EQ(cell->contentView()->frame().size.width, 290);  // the disclosure indicator takes 30 points

  // Selecting another row moves the highlight; scrolled away and back, it is still there.
  touch(UITouchPhase::Began, 10);
  touch(UITouchPhase::Ended, 10);
  EXPECT_FALSE(cell->isSelected());
  table->setContentOffset(CGPointMake(0, 2000));
  table->setContentOffset(CGPointMake(0, 0));
  EXPECT_TRUE(table->cellForRowAtIndexPath({0, 0})->isSelected());
  const auto cells = table->visibleCells();
  EXPECT_EQ(std::count_if(cells.begin(), cells.end(), [](auto& c) { return c->isSelected(); }), 1);

  table->deselectRowAtIndexPath({0, 0}, true);
  EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0})->isSelected());
  EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);

  // The tree shows the cells in view with their text, accessory and selection.
  table->selectRowAtIndexPath({0, 1});
  const auto tree = ViewTreeDescription::describe(*table);
  EXPECT_EQ(tree["style"], "plain");
  ASSERT_EQ(tree["subviews"].size(), 10u);
  EXPECT_EQ(tree["subviews"][1]["text"], "Row 0.1");
  EXPECT_EQ(tree["subviews"][1]["accessory"], "disclosureIndicator");
  EXPECT_EQ(tree["subviews"][1]["selected"], true);
  EXPECT_EQ(tree["subviews"][2]["selected"], false);

  // A reload asks again and drops the selection.
  rows->asked.clear();
  table->reloadData();
  EXPECT_EQ(rows->asked.size(), 10u);
  EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
}

TEST_F(UITableViewTest, ADragScrollsWithTheFingerAndAFlingDeceleratesAsThePhonesDoes) {
  show();
  // Dragged up 200 points and held: no selection, no deceleration.
  drag(400, 200, 10, true);
  EXPECT_TRUE(rows->selections.empty());
  EXPECT_NEAR(table->contentOffset().y, 180, 0.01);  // from the first move past the slop, 20 points on
  EXPECT_FALSE(table->isDecelerating());

  // Flung up at 1800 points a second: it glides on and slows down with the phone's rate.
  drag(400, 100, 10);
  const double released = table->contentOffset().y;
  EXPECT_TRUE(table->isDecelerating());
  RunLoop::main().advance(0.5);
  const double halfSecond = table->contentOffset().y - released;
  RunLoop::main().advance(10);
  EXPECT_FALSE(table->isDecelerating());
  const double travel = table->contentOffset().y - released;
  // Speed v decays by 0.998 per millisecond: v / (1000 ln(1 / 0.998)) = 900 points in all, 63% in 0.5 s.
  EXPECT_NEAR(travel, 900, 30);
  EXPECT_NEAR(halfSecond / travel, 0.63, 0.03);
  EXPECT_EQ(RunLoop::main().pendingTaskCount(), 0u);  // no more frames asked for

  // A touch on the moving list stops it and is no tap.
  drag(400, 100, 10);
  RunLoop::main().advance(0.1);
  touch(UITouchPhase::Began, 200);
  const double caught = table->contentOffset().y;
  touch(UITouchPhase::Ended, 200);
  RunLoop::main().advance(2);
  EXPECT_EQ(table->contentOffset().y, caught);
  EXPECT_TRUE(rows->selections.empty());
}

TEST_F(UITableViewTest, PulledOrFlungPastAnEndItBouncesBack) {
  show();
  drag(100, 300, 10, true);  // pulled down 180 at the top: the list follows half as far
  EXPECT_NEAR(table->contentOffset().y, -90, 0.01);
  RunLoop::main().advance(1);
  EXPECT_EQ(table->contentOffset().y, 0);
  EXPECT_FALSE(table->isDecelerating());

  table->setContentOffset(CGPointMake(0, 3700));
  drag(400, 100, 5);  // a hard fling near the bottom
  double deepest = 0;
  for (int i = 0; i < 120; ++i) {
    RunLoop::main().advance(1.0 / 60);
    deepest = std::max<double>(deepest, table->contentOffset().y);
  }
  EXPECT_GT(deepest, 3960);  // it went past the end ...
  EXPECT_EQ(table->contentOffset().y, 3960);  // ... and came back to it
  EXPECT_FALSE(table->isDecelerating());
}

TEST_F(UITableViewTest, WithScrollingOffADragMovesNothingAndATapStillSelects) {
  table->setScrollEnabled(false);
  show();
  drag(400, 100, 10);
  EXPECT_EQ(table->contentOffset().y, 0);
  EXPECT_FALSE(table->isDecelerating());
  EXPECT_TRUE(rows->selections.empty());  // lifted over another row than it came down on
  drag(100, 120, 2);
  EXPECT_EQ(rows->selections, (std::vector<NSIndexPath>{{0, 2}}));
}

TEST_F(UITableViewTest, AGroupedTableSetsItsSectionsApartInRoundedGroups) {
  rows = std::make_shared<Rows>(std::vector<int>{3, 0, 1});
  rows->height = 30;
  table = std::make_shared<UITableView>(CGRectMake(0, 130, 320, 350), UITableViewStyle::Grouped);
  table->setDataSource(rows);
  table->setDelegate(rows);
  show();
  ASSERT_EQ(table->visibleCells().size(), 4u);
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->frame(), CGRectMake(10, 10, 300, 30));
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 2})->frame(), CGRectMake(10, 70, 300, 30));
  EXPECT_EQ(table->cellForRowAtIndexPath({2, 0})->frame(), CGRectMake(10, 120, 300, 30));  // the empty section takes no room
  EXPECT_EQ(table->contentSize().height, 160);
  EXPECT_EQ(table->indexPathForRowAtPoint(CGPointMake(160, 45)), (NSIndexPath{0, 1}));
  EXPECT_EQ(table->indexPathForRowAtPoint(CGPointMake(5, 45)), std::nullopt);  // the margin
  EXPECT_EQ(table->indexPathForRowAtPoint(CGPointMake(160, 110)), std::nullopt);  // between the groups
  EXPECT_EQ(ViewTreeDescription::describe(*table)["style"], "grouped");
}

TEST_F(UITableViewTest, LooksLikeThePhonesPlainAndGroupedTables) {
  rows = std::make_shared<Rows>(std::vector<int>{8});
  rows->accessory = UITableViewCellAccessoryType::DisclosureIndicator;
  table = std::make_shared<UITableView>(CGRectMake(0, 20, 320, 200), UITableViewStyle::Plain);
  table->setDataSource(rows);
  table->setDelegate(rows);
  show();
  table->selectRowAtIndexPath({0, 1});
  auto grouped = std::make_shared<Rows>(std::vector<int>{3, 1});
  auto groupedTable = std::make_shared<UITableView>(CGRectMake(0, 220, 320, 260), UITableViewStyle::Grouped);
  groupedTable->setDataSource(grouped);
  groupedTable->setDelegate(grouped);
  window->addSubview(groupedTable);
  groupedTable->selectRowAtIndexPath({0, 2});
  FrameBuffer frame(320, 480, 1);
  window->composeInto(frame);
  EXPECT_TRUE(GoldenImage::matches(frame, "platform/ui/golden/tables.png"));
}

// The rows hide what the table draws under them, and nothing of a grouped table over a clear
// background, which then draws them without cutting them out of anything.
TEST_F(UITableViewTest, RowsAreCutOutOfTheTablesOwnDrawingOnlyWhereThereIsSome) {
  const struct {
    UITableViewStyle style;
    std::optional<UIColor> background;
    int holes;
  } cases[] = {
      {UITableViewStyle::Grouped, UIColor::clearColor(), 0},
      {UITableViewStyle::Grouped, std::nullopt, 3},  // pinstripes
      {UITableViewStyle::Grouped, UIColor::whiteColor(), 3},
      {UITableViewStyle::Plain, UIColor::clearColor(), 3},  // separators
  };
  for (const auto& c : cases) {
    rows = std::make_shared<Rows>(std::vector<int>{3});
    table = std::make_shared<UITableView>(CGRectMake(0, 0, 320, 440), c.style);
    table->setBackgroundColor(c.background);
    table->setDataSource(rows);
    RecordingCanvas canvas;
    table->render(canvas);
    EXPECT_EQ(canvas.texts.size(), 6u);  // each row's text and name
    EXPECT_EQ(canvas.holes, c.holes) << static_cast<int>(c.style) << " " << c.background.has_value();
  }
}
