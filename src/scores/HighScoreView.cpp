#include "scores/HighScoreView.h"
#include "app/MyView.h"
#include "app/ScoreState.h"
#include "foundation/RunLoop.h"
#include "foundation/SharedAs.h"
#include "foundation/StringFormat.h"
#include "graphics/UIImage.h"
#include "ui/UIActivityIndicatorView.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILabel.h"
#include "ui/UINavigationController.h"
#include "ui/UITableView.h"
#include "ui/UITableViewCell.h"
#include "ui/UITouch.h"

namespace {
constexpr double kFetchDelay = 0.5;
constexpr int kRows = 10;
constexpr const char* kCellIdentifier = "HighScoreCell";
enum CellTag { kNameTag = 1, kScoreTag = 2, kRankTag = 3 };

struct TabArt {
  CGPoint centre;
  const char* off;
  const char* on;
};
// In the order of the Tab enumeration.
constexpr TabArt kTabArt[] = {
    {{30, 70}, "but_off_alltime.png", "but_on_alltime.png"},
    {{95, 70}, "but_off_today.png", "but_on_today.png"},
    {{165, 70}, "but_off_thisweek.png", "but_on_thisweek.png"},
    {{235, 70}, "but_off_thismonth.png", "but_on_thismonth.png"},
    {{295, 70}, "but_off_myscores.png", "but_on_myscores.png"},
};

std::shared_ptr<UILabel> label(const CGRect& frame, const UIFont& font, UITextAlignment alignment, const UIColor& color) {
  auto label = std::make_shared<UILabel>(frame);
  label->setFont(font);
  label->setTextAlignment(alignment);
  label->setTextColor(color);
  label->setBackgroundColor(UIColor::clearColor());
  return label;
}

std::shared_ptr<UILabel> fittingLabel(const CGRect& frame, const UIFont& font, UITextAlignment alignment,
                                      const UIColor& color) {
  auto fitting = label(frame, font, alignment, color);
  fitting->setAdjustsFontSizeToFitWidth(true);
  return fitting;
}

void showDashes(UILabel& nameLabel, UILabel& scoreLabel) {
  nameLabel.setText("-");
  scoreLabel.setText("-");
}
}  // namespace

std::shared_ptr<HighScoreView> HighScoreView::init() {
  std::shared_ptr<HighScoreView> screen(new HighScoreView());
  screen->setTitle("High Score");
  auto root = std::make_shared<UIView>(CGRectMake(0, 0, 320, 480));
  screen->setView(root);

  screen->bgImage = std::make_shared<UIImageView>(UIImage::imageNamed("HighScore_bg.png"));
  root->addSubview(screen->bgImage);
  screen->bar = std::make_shared<UIImageView>(CGRectMake(0, 0, 320, 40));
  screen->bar->setImage(UIImage::imageNamed("HighScoreBar.png"));
  root->addSubview(screen->bar);

  auto back = UIButton::buttonWithType(UIButtonType::Custom);
  back->setFrame(CGRectMake(0, 3, 100, 30));
  back->setBackgroundImage(UIImage::imageNamed("buttonbar.png"), UIControlState::Normal);
  back->setShowsTouchWhenHighlighted(true);
  back->addTarget(screen, &HighScoreView::backAction, UIControlEvents::TouchUpInside);
  root->addSubview(back);

  screen->backLabel = fittingLabel(CGRectMake(5, 2, 90, 30), UIFont::fontWithName("Arial-BoldMT", 13),
                                   UITextAlignment::Center, UIColor::whiteColor());
  root->addSubview(screen->backLabel);
  screen->playerRankLabel = fittingLabel(CGRectMake(80, 450, 160, 30), UIFont::fontWithName("Arial-BoldMT", 20),
                                         UITextAlignment::Center, UIColor::whiteColor());
  screen->playerRankLabel->setAlpha(0);
  root->addSubview(screen->playerRankLabel);

  if (!screen->highScoreTable_) screen->highScoreTable_ = screen->newTableView();
  screen->highScoreTable_->setBackgroundColor(UIColor::clearColor());
  screen->highScoreTable_->setScrollEnabled(false);
  root->addSubview(screen->highScoreTable_);

  for (auto* tab : {&screen->allTime, &screen->today, &screen->week, &screen->month, &screen->viewMyScore}) {
    const auto& art = kTabArt[tab - &screen->allTime];
    *tab = std::make_shared<UIImageView>(UIImage::imageNamed(tab == &screen->viewMyScore ? art.on : art.off));
    (*tab)->setCenter(art.centre);
    root->addSubview(*tab);
  }

  const UIFont headerFont = UIFont::fontWithName("Marker Felt", 20);
  for (auto [text, x] : {std::pair{"Rank", 60}, std::pair{"Name", 160}, std::pair{"Score", 290}}) {
    auto header = label(CGRectMake(0, 0, 80, 50), headerFont, UITextAlignment::Left, UIColor::whiteColor());
    header->setCenter(CGPointMake(x, 110));
    header->setText(text);
    root->addSubview(header);
  }

  screen->activityIndicator = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::WhiteLarge);
  screen->activityIndicator->setFrame(CGRectMake(0, 0, 40, 40));
  screen->activityIndicator->setCenter(CGPointMake(160, 243));
  root->addSubview(screen->activityIndicator);

  screen->loadLocalHighScores();
  return screen;
}

std::shared_ptr<UITableView> HighScoreView::newTableView() {
  auto table = std::make_shared<UITableView>(CGRectMake(0, 130, 320, 350), UITableViewStyle::Grouped);
  table->setDelegate(sharedAs<UITableViewDelegate>(this));
  table->setDataSource(sharedAs<UITableViewDataSource>(this));
  table->setBackgroundColor(UIColor::whiteColor());
  table->setClipsToBounds(true);
  return table;
}

void HighScoreView::loadLocalHighScores() { highScoreData_ = HighScores::getLocalHighScores(); }

// The menu's bar comes back with the menu: the leaderboard hid it.
void HighScoreView::backAction() {
  auto menu = my_.lock();
  if (menu) menu->setMyTitle();
  view()->removeFromSuperview();
  if (auto nav = menu ? menu->navigationController() : nullptr) nav->setNavigationBarHidden(false, false);
}

void HighScoreView::selectTab(Tab selected) {
  int index = 0;
  for (auto* tab : {&allTime, &today, &week, &month, &viewMyScore}) {
    const auto& art = kTabArt[index];
    (*tab)->setImage(UIImage::imageNamed(index == static_cast<int>(selected) ? art.on : art.off));
    ++index;
  }
}

void HighScoreView::MyScoreAction() {
  selectTab(Tab::MyScores);
  playerRankLabel->setAlpha(0);
  online = false;
  isWiFiEnable = true;
  highScoreTable_->reloadData();
}

void HighScoreView::touchOnlineTab(Tab tab, void (HighScoreView::*step)()) {
  selectTab(tab);
  activityIndicator->startAnimating();
  RunLoop::main().schedule(kFetchDelay, [screen = sharedAs<HighScoreView>(this), step] { (screen.get()->*step)(); });
}

void HighScoreView::touchesBegan(const std::set<UITouch*>& touches, UIEvent*) {
  if (touches.empty()) return;
  const CGPoint point = (*touches.begin())->locationInView(view().get());
  if (CGRectContainsPoint(viewMyScore->frame(), point)) MyScoreAction();
  if (CGRectContainsPoint(allTime->frame(), point)) touchOnlineTab(Tab::AllTime, &HighScoreView::callAllTime);
  if (CGRectContainsPoint(today->frame(), point)) touchOnlineTab(Tab::Today, &HighScoreView::callToday);
  if (CGRectContainsPoint(week->frame(), point)) touchOnlineTab(Tab::Week, &HighScoreView::callWeek);
  if (CGRectContainsPoint(month->frame(), point)) touchOnlineTab(Tab::Month, &HighScoreView::callMonth);
}

void HighScoreView::callAllTime() { fetchStep(std::nullopt); }
void HighScoreView::callToday() { fetchStep(0); }
void HighScoreView::callWeek() { fetchStep(6); }
void HighScoreView::callMonth() { fetchStep(30); }

void HighScoreView::fetchStep(std::optional<int> period) {
  online = true;
  if (period) dateType = *period;
  isWiFiEnable = true;
  onlineData = period ? HighScores::getRemoteHighScores() : HighScores::getRemoteHighScoresForAll();
  const int n = onlineData ? static_cast<int>(onlineData->size()) : 0;
  // Today's list of exactly three tokens starts past its end.
  i = period == 0 && n == 3 ? 4 : 1;
  j = n - 3;
  highScoreTable_->reloadData();
  if (rank != -1) {
    playerRankLabel->setText(stringWithFormat("Your rank is %d", rank.get()));
    playerRankLabel->setAlpha(1);
  } else {
    playerRankLabel->setAlpha(0);
  }
  activityIndicator->stopAnimating();
}

int HighScoreView::tableViewNumberOfRowsInSection(UITableView&, int) { return kRows; }

std::optional<CGFloat> HighScoreView::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath) { return 30.0; }

std::shared_ptr<UITableViewCell> HighScoreView::tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                               NSIndexPath indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (!cell) {
    cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, kCellIdentifier);
    const UIFont marker = UIFont::fontWithName("Marker Felt", 16);
    const std::pair<CellTag, std::shared_ptr<UILabel>> labels[] = {
        {kRankTag, fittingLabel(CGRectMake(10, 5, 24, 15), marker, UITextAlignment::Center, UIColor::blackColor())},
        {kNameTag, fittingLabel(CGRectMake(100, 5, 100, 15), marker, UITextAlignment::Left, UIColor::blackColor())},
        {kScoreTag, fittingLabel(CGRectMake(200, 5, 70, 15), UIFont::systemFontOfSize(16), UITextAlignment::Right,
                                 UIColor::darkGrayColor())},
    };
    for (const auto& [tag, cellLabel] : labels) {
      cellLabel->setTag(tag);
      cellLabel->setAutoresizingMask(UIViewAutoresizingFlexibleRightMargin);
      cell->contentView()->addSubview(cellLabel);
    }
  }
  auto& content = *cell->contentView();
  auto& rankLabel = static_cast<UILabel&>(*content.viewWithTag(kRankTag));
  auto& nameLabel = static_cast<UILabel&>(*content.viewWithTag(kNameTag));
  auto& scoreLabel = static_cast<UILabel&>(*content.viewWithTag(kScoreTag));
  const int r = indexPath.row;
  rankLabel.setText(std::to_string(r + 1));
  if (online) {
    fillOnlineRow(r, nameLabel, scoreLabel);
  } else if (r < static_cast<int>(highScoreData_.size())) {
    const auto& record = *highScoreData_[r];
    nameLabel.setText(record.name().value_or(""));
    scoreLabel.setText(std::to_string(record.totalScore().value_or(0)));
  } else {
    showDashes(nameLabel, scoreLabel);
  }
  return cell;
}

// One pair of tokens per row, taken in the order the table asks for its rows: from the front when the
// first row asked was row 1, else from the back.
void HighScoreView::fillOnlineRow(int r, UILabel& nameLabel, UILabel& scoreLabel) {
  if (!onlineData) return showDashes(nameLabel, scoreLabel);
  const auto& list = *onlineData;
  const int n = static_cast<int>(list.size());
  if (isFirstTime) {
    isFirstTime = false;
    isRowAscend = r == 0;
  }
  if (!isRowAscend && j == 0) return showDashes(nameLabel, scoreLabel);
  if (n >= 4 && r > (n - 4) / 2) return showDashes(nameLabel, scoreLabel);
  if (isRowAscend) {
    if (i + 1 < n) {
      nameLabel.setText(list[i]);
      scoreLabel.setText(list[i + 1]);
      i += 2;
    } else {
      showDashes(nameLabel, scoreLabel);
    }
  } else if (j > 0) {
    scoreLabel.setText(list[j]);
    nameLabel.setText(list[j - 1]);
    j -= 2;
  } else {
    // A list of fewer than three tokens: no data for this row, shown as for every other such row.
    showDashes(nameLabel, scoreLabel);
  }
}
