// The leaderboard: ten rows (rank, name, score) under five tabs: this device's top ten and the score
// service's lists of all time, today, this week and this month, with the player's rank in a line
// under the table. Laid over the menu's view by the menu's `viewHighScore`; its back button takes
// it away again.
#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include "scores/HighScores.h"
#include "ui/UINavigationControllerDelegate.h"
#include "ui/UITableViewDataSource.h"
#include "ui/UITableViewDelegate.h"
#include "ui/UIViewController.h"

class MyView;
class UIActivityIndicatorView;
class UIImageView;
class UILabel;
class UITableView;

class HighScoreView : public UIViewController,
                      public UITableViewDelegate,
                      public UITableViewDataSource,
                      public UINavigationControllerDelegate {
 public:
  static std::shared_ptr<HighScoreView> init();
  const char* className() const override { return "HighScoreView"; }

  void setHighScoreTable(std::shared_ptr<UITableView> table) { highScoreTable_ = std::move(table); }
  const std::shared_ptr<UITableView>& highScoreTable() const { return highScoreTable_; }
  void setHighScoreData(HighScores::List list) { highScoreData_ = std::move(list); }
  const HighScores::List& highScoreData() const { return highScoreData_; }
  // The menu, which keeps the shown leaderboard: held weakly, so the two do not keep each other.
  void setMy(const std::shared_ptr<MyView>& menu) { my_ = menu; }
  std::shared_ptr<MyView> my() const { return my_.lock(); }

  void backAction();
  void callMonth();
  void callWeek();
  void callToday();
  void callAllTime();
  void MyScoreAction();
  // The tabs' own hit test: every tab whose frame holds the touch acts.
  void touchesBegan(const std::set<UITouch*>& touches, UIEvent* event) override;

  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                 NSIndexPath indexPath) override;
  std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
  int tableViewNumberOfRowsInSection(UITableView& tableView, int section) override;

  void loadLocalHighScores();
  std::shared_ptr<UITableView> newTableView();

 private:
  enum class Tab { AllTime, Today, Week, Month, MyScores };
  HighScoreView() = default;
  // The touched tab shows its selected picture, the other four their unselected ones.
  void selectTab(Tab tab);
  void touchOnlineTab(Tab tab, void (HighScoreView::*step)());
  // The fetch step of an online tab: the period in days, or all time.
  void fetchStep(std::optional<int> period);
  void fillOnlineRow(int row, UILabel& nameLabel, UILabel& scoreLabel);

  std::shared_ptr<UITableView> highScoreTable_;
  HighScores::List highScoreData_;
  std::shared_ptr<UIImageView> bgImage;
  std::shared_ptr<UILabel> backLabel;
  std::shared_ptr<UILabel> playerRankLabel;
  std::shared_ptr<UIImageView> allTime, today, week, month, viewMyScore;
  bool online = false;
  bool isFirstTime = true;
  bool isRowAscend = false;
  int i = 1;  // cursor of the ascending online fill
  int j = 0;  // cursor of the descending online fill
  std::optional<HighScores::Tokens> onlineData;
  std::shared_ptr<UIImageView> bar;
  std::weak_ptr<MyView> my_;
  std::shared_ptr<UIActivityIndicatorView> activityIndicator;
};
