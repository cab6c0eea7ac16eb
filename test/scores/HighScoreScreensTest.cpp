#include <gtest/gtest.h>
#include "app/KvorraAppDelegate.h"
#include "app/MyView.h"
#include "app/ScoreState.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/Settings.h"
#include "graphics/FrameBuffer.h"
#include "harness/AppTester.h"
#include "scores/HighScoreSetting.h"
#include "scores/HighScoreView.h"
#include "scores/HighScores.h"
#include "support/GoldenImage.h"
#include "support/TestHttpServer.h"
#include "tests/MenuRoad.h"
#include "ui/UIActivityIndicatorView.h"
#include "ui/UIAlertView.h"
#include "ui/UIApplication.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILabel.h"
#include "ui/UITableView.h"
#include "ui/UITableViewCell.h"
#include "ui/UITextField.h"

namespace {
using Row = std::pair<std::string, std::string>;  // name, score
const Row kDash{"-", "-"};
const char* const kSuccess = "Local and Online score submitted !";
const char* const kFailure = "Network connection not available.Only local score submitted.";

// A score service on 127.0.0.1 that answers every leaderboard with `reply` and every submission "ok".
struct ScoreService {
  explicit ScoreService(std::string reply) : reply(std::move(reply)) {
    server.server().Get("/kvorraapp/highScore.php", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(this->reply, "text/plain");
    });
    server.server().Post("/kvorraapp/submitscore.php", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("ok", "text/plain");
    });
    server.start();
  }
  void use() const { Settings::shared().set("scores.host", server.hostAndPort()); }
  std::string reply;
  TestHttpServer server;
};

std::shared_ptr<MyView> menu() {
  return std::dynamic_pointer_cast<KvorraAppDelegate>(UIApplication::sharedApplication().delegate())->contentView();
}

// Launched past the disclaimer and the launch picture, with `score` as the combined score.
void launch(AppTester& app, int score) {
  app.launch();
  app.tapAlertButton("START");
  app.advance(5.5);
  combinedScore = score;
}

std::shared_ptr<HighScoreSetting> openSetting(AppTester& app) {
  auto screen = std::dynamic_pointer_cast<HighScoreSetting>(app.open("HighScoreSetting"));
  app.advance(0.5);
  return screen;
}

void submit(AppTester& app) {
  app.tap(Finder::byText("Submit Score and Reset My Score"));
  app.advance(0.5);
}

std::string labelText(UITableViewCell& cell, int tag) {
  auto label = std::dynamic_pointer_cast<UILabel>(cell.contentView()->viewWithTag(tag));
  return label ? label->text() : "<no label>";
}

// The ten rows' names and scores, checking the rank column on the way.
std::vector<Row> rows(UITableView& table) {
  std::vector<Row> result;
  for (int r = 0; r < 10; ++r) {
    auto cell = table.cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(r, 0));
    if (!cell) return result;
    EXPECT_EQ(labelText(*cell, 3), std::to_string(r + 1));
    result.emplace_back(labelText(*cell, 1), labelText(*cell, 2));
  }
  return result;
}
std::vector<Row> rows(AppTester& app) {
  auto table = std::dynamic_pointer_cast<UITableView>(app.find(Finder::byClass("UITableView")));
  return table ? rows(*table) : std::vector<Row>{};
}
std::vector<Row> padded(std::vector<Row> filled) {
  filled.resize(10, kDash);
  return filled;
}

// A tab's picture centre in window coordinates.
CGPoint tab(AppTester& app, const std::string& prefix, const std::string& key) {
  for (const auto& state : {"but_off_", "but_on_"}) {
    if (prefix.empty() || prefix == state) {
      for (const auto& view : app.findAll(Finder::byImage(std::string(state) + key + ".png"))) {
        return view->convertPointToWindow(CGPointMake(view->bounds().midX(), view->bounds().midY()));
      }
    }
  }
  ADD_FAILURE() << "no tab " << key;
  return {};
}
void touchTab(AppTester& app, const std::string& key) {
  app.tap(tab(app, "", key));
  app.advance(0.5);
}
bool selected(AppTester& app, const std::string& key) { return app.exists(Finder::byImage("but_on_" + key + ".png")); }

std::string rankLine(AppTester& app) {
  for (const auto& view : app.findAll(Finder::byClass("UILabel"))) {
    if (view->describedText().rfind("Your rank is", 0) == 0 && view->alpha() > 0) return view->describedText();
  }
  return {};
}

void showLeaderboard(AppTester& app) {
  menu()->viewHighScore();
  app.advance(0.1);
}
}  // namespace

TEST(HighScoreSetting, ShowsTheScoreAndTheRememberedNameWithTheKeyboardUp) {
  AppTester app;
  launch(app, 2750);
  NSUserDefaults::standardUserDefaults().setObjectForKey("Zoë", "PLAYER_NAME");
  auto screen = openSetting(app);
  ASSERT_TRUE(screen);
  EXPECT_EQ(road::topClass(app), "HighScoreSetting");
  EXPECT_EQ(app.navigation()["screens"].back()["title"], "High Score Setting");
  EXPECT_TRUE(app.exists(Finder::byText("Your current score is: 2750")));
  EXPECT_TRUE(app.exists(Finder::byText("Enter your name to post your score on the leaderboards")));
  auto field = std::dynamic_pointer_cast<UITextField>(app.find(Finder::byClass("UITextField")));
  ASSERT_TRUE(field);
  EXPECT_EQ(field->text(), "Zoë");
  EXPECT_TRUE(field->isFirstResponder());
  EXPECT_EQ(name.get(), std::optional<std::string>("Zoë"));
  EXPECT_FALSE(isLocalStored);
  EXPECT_TRUE(GoldenImage::matches(app.screenshot(), "scores/golden/score_submission.png"));
  app.pressReturn();
  EXPECT_FALSE(field->isFirstResponder());
}

TEST(HighScoreSetting, WithTheServiceUpStoresPostsAndLeadsToTheLeaderboard) {
  ScoreService service("x:1|Ann Lee,1234|");
  AppTester app;
  launch(app, 1234);
  service.use();
  openSetting(app);
  app.type("Ann Lee");
  app.tap(Finder::byText("Submit Score and Reset My Score"));
  auto spinner = std::dynamic_pointer_cast<UIActivityIndicatorView>(app.find(Finder::byClass("UIActivityIndicatorView")));
  ASSERT_TRUE(spinner);
  EXPECT_TRUE(spinner->isAnimating());
  EXPECT_TRUE(service.server.requests().empty());  // half a second later
  app.advance(0.5);
  EXPECT_FALSE(spinner->isAnimating());
  ASSERT_EQ(service.server.requests().size(), 1u);
  EXPECT_EQ(service.server.requests()[0].body, "name=Ann%20Lee&score=1234");
  EXPECT_EQ(road::alertMessage(app), kSuccess);
  EXPECT_EQ(app.alert()["buttons"], nlohmann::json::array({"OK"}));
  EXPECT_FALSE(std::dynamic_pointer_cast<UIButton>(app.find(Finder::byText("Submit Score and Reset My Score")))->isEnabled());
  auto& defaults = NSUserDefaults::standardUserDefaults();
  EXPECT_EQ(defaults.integerForKey("PLAYER_SCORE"), 1234);
  EXPECT_TRUE(defaults.boolForKey("FIRST_TIME"));
  EXPECT_EQ(defaults.stringForKey("PLAYER_NAME"), "Ann Lee");
  ASSERT_EQ(HighScores::getLocalHighScores().size(), 1u);
  EXPECT_EQ(HighScores::getLocalHighScores()[0]->name(), "Ann Lee");

  app.tapAlertButton("OK");
  app.advance(0.5);
  EXPECT_EQ(road::topClass(app), "MyView");
  EXPECT_TRUE(app.navigation()["barHidden"]);
  EXPECT_TRUE(isLocalStored);  // the screen went away
  EXPECT_TRUE(selected(app, "myscores"));
  EXPECT_EQ(rows(app), padded({{"Ann Lee", "1234"}}));
  EXPECT_EQ(rankLine(app), "");
}

TEST(HighScoreSetting, WithTheServiceDownStoresLocallyAndKeepsTheLastPostedScore) {
  AppTester app;
  launch(app, 300);
  NSUserDefaults::standardUserDefaults().setIntegerForKey(77, "PLAYER_SCORE");
  openSetting(app);  // no name: "Player"
  submit(app);
  EXPECT_EQ(app.alert()["title"], kFailure);
  EXPECT_EQ(app.alert()["buttons"], nlohmann::json::array({"Ok"}));
  EXPECT_TRUE(std::dynamic_pointer_cast<UIButton>(app.find(Finder::byText("Submit Score and Reset My Score")))->isEnabled());
  auto& defaults = NSUserDefaults::standardUserDefaults();
  EXPECT_EQ(defaults.integerForKey("PLAYER_SCORE"), 77);
  EXPECT_EQ(defaults.stringForKey("PLAYER_NAME"), "Player");
  EXPECT_FALSE(isWiFiEnable);
  app.tapAlertButton("Ok");
  app.advance(0.5);
  EXPECT_EQ(rows(app), padded({{"Player", "300"}}));

  // Back shows the menu with its bar again; the next screen remembers the name.
  app.tap(Finder::byImage("buttonbar.png"));
  app.advance(0.1);
  EXPECT_FALSE(app.exists(Finder::byClass("UITableView")));
  EXPECT_TRUE(app.openedURLs().empty());  // the banner stayed under the leaderboard
  EXPECT_FALSE(app.navigation()["barHidden"]);
  EXPECT_TRUE(app.exists(Finder::byImage("but_on_balancetest.png")));
  openSetting(app);
  EXPECT_EQ(std::dynamic_pointer_cast<UITextField>(app.find(Finder::byClass("UITextField")))->text(), "Player");
}

TEST(HighScoreSetting, BackBeforeSubmittingSendsAndStoresNothing) {
  ScoreService service("x:1|A,1");
  AppTester app;
  launch(app, 500);
  service.use();
  openSetting(app);
  road::back(app);
  EXPECT_EQ(road::topClass(app), "MyView");
  app.advance(1);
  EXPECT_TRUE(service.server.requests().empty());
  EXPECT_TRUE(HighScores::getLocalHighScores().empty());
  EXPECT_TRUE(isLocalStored);
  EXPECT_FALSE(app.navigation()["barHidden"]);
}

TEST(HighScoreSetting, TakesOneSubmissionAtATimeUntilItsDialogIsDismissed) {
  for (bool online : {true, false}) {
    SCOPED_TRACE(online ? "service up" : "service down");
    ScoreService service("x:1|A,1");
    AppTester app;
    launch(app, 640);
    if (online) service.use();
    openSetting(app);
    app.tap(Finder::byText("Submit Score and Reset My Score"));
    app.advance(0.1);
    app.tap(Finder::byText("Submit Score and Reset My Score"));
    app.advance(1);
    EXPECT_EQ(service.server.requests().size(), online ? 1u : 0u);
    EXPECT_EQ(HighScores::getLocalHighScores().size(), 1u);
    EXPECT_EQ(UIAlertView::visibleAlerts().size(), 1u);
    app.tapAlertButton(online ? "OK" : "Ok");
    app.advance(0.5);
    EXPECT_EQ(app.findAll(Finder::byClass("UITableView")).size(), 1u);
    // Its back button takes the one leaderboard away and the menu answers again.
    app.tap(Finder::byImage("buttonbar.png"));
    app.advance(0.1);
    EXPECT_FALSE(app.exists(Finder::byClass("UITableView")));
    app.tap(road::kBalance);
    app.advance(0.5);
    EXPECT_EQ(road::topClass(app), "BalanceController");
  }
}

TEST(HighScoreSetting, LeavingWithTheKeyboardUpTakesTheKeyboardAway) {
  AppTester app;
  launch(app, 0);
  openSetting(app);
  ASSERT_NE(app.session().describeTree().dump().find("UIKeyboard"), std::string::npos);
  road::back(app);
  EXPECT_EQ(app.session().describeTree().dump().find("UIKeyboard"), std::string::npos);
}

TEST(HighScoreView, FillsOnlineRowsByTheTokenRules) {
  struct Case {
    const char* what;
    std::string reply;
    const char* tab;
    std::vector<Row> filled;
    std::string rank;
  };
  const std::vector<Case> cases{
      {"six tokens", "x:7|A,120|B,95|", "thisweek", {{"A", "120"}, {"B", "95"}}, "Your rank is 7"},
      {"five tokens", "x:7|A,120|B,95", "thismonth", {{"A", "120"}}, "Your rank is 7"},
      {"today, three tokens", "x:7|A,1", "today", {}, "Your rank is 7"},
      {"all time, three tokens", "x:7|A,1", "alltime", {{"A", "1"}}, "Your rank is 7"},
      {"no rank token", "nothing", "alltime", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScoreService service(c.reply);
    AppTester app;
    launch(app, 0);
    service.use();
    NSUserDefaults::standardUserDefaults().setBoolForKey(true, "FIRST_TIME");
    showLeaderboard(app);
    app.tap(tab(app, "", c.tab));
    EXPECT_TRUE(selected(app, c.tab));
    EXPECT_FALSE(selected(app, "myscores"));
    EXPECT_TRUE(std::dynamic_pointer_cast<UIActivityIndicatorView>(app.find(Finder::byClass("UIActivityIndicatorView")))
                    ->isAnimating());
    app.advance(0.5);
    EXPECT_FALSE(app.exists(Finder::byClass("UIActivityIndicatorView")));  // stopped: hidden
    EXPECT_EQ(rows(app), padded(c.filled));
    EXPECT_EQ(rankLine(app), c.rank);
    ASSERT_EQ(service.server.requests().size(), 1u);
  }
}

TEST(HighScoreView, TabsSwitchBetweenTheLocalAndTheLastFetchedList) {
  ScoreService service("x:7|A,120|B,95|");
  AppTester app;
  launch(app, 0);
  service.use();
  for (int total : {40, 90, 10}) HighScores::addNewHighScore(HighScoreRecord::initWithScore("P" + std::to_string(total), total));
  NSUserDefaults::standardUserDefaults().setBoolForKey(true, "FIRST_TIME");
  showLeaderboard(app);
  EXPECT_TRUE(app.navigation()["barHidden"]);
  const auto local = padded({{"P90", "90"}, {"P40", "40"}, {"P10", "10"}});
  EXPECT_EQ(rows(app), local);
  EXPECT_EQ(rankLine(app), "");
  EXPECT_TRUE(GoldenImage::matches(app.screenshot(), "scores/golden/leaderboard_local.png"));

  // A touch outside every tab changes nothing.
  app.tap(CGPointMake(160, tab(app, "", "today").y + 45));
  app.advance(1);
  EXPECT_TRUE(service.server.requests().empty());
  EXPECT_TRUE(selected(app, "myscores"));

  touchTab(app, "today");
  EXPECT_EQ(rows(app), padded({{"A", "120"}, {"B", "95"}}));
  EXPECT_EQ(rankLine(app), "Your rank is 7");
  EXPECT_EQ(dateType, 0);
  EXPECT_TRUE(GoldenImage::matches(app.screenshot(), "scores/golden/leaderboard_online.png"));
  touchTab(app, "myscores");
  EXPECT_EQ(rows(app), local);
  EXPECT_EQ(rankLine(app), "");
  EXPECT_TRUE(selected(app, "myscores"));
  EXPECT_FALSE(selected(app, "today"));
  EXPECT_EQ(service.server.requests().size(), 1u);

  // A failed fetch: its dialog, "-" in every row, no rank line.
  Settings::shared().set("scores.host", "");
  touchTab(app, "thisweek");
  EXPECT_EQ(app.alert()["title"], "Network Connection Not Available");
  app.tapAlertButton("Ok");
  EXPECT_EQ(rows(app), padded({}));
  EXPECT_EQ(rankLine(app), "");
  EXPECT_EQ(dateType, 6);
}

TEST(HighScoreView, RowsAskedBottomUpFillFromTheBackAndGiveTheSameTable) {
  ScoreService service("R:7|A,50|B,40|C,30");  // N = 7
  AppTester app;
  launch(app, 0);
  service.use();
  const auto expected = padded({{"A", "50"}, {"B", "40"}});
  for (bool bottomUp : {true, false}) {
    SCOPED_TRACE(bottomUp ? "bottom up" : "top down");
    // Not in a window: the table asks for no row until we do.
    auto screen = HighScoreView::init();
    screen->callWeek();
    auto& table = *screen->highScoreTable();
    std::vector<Row> shown(10);
    for (int k = 0; k < 10; ++k) {
      const int r = bottomUp ? 9 - k : k;
      auto cell = screen->tableViewCellForRowAtIndexPath(table, NSIndexPath::indexPathForRowInSection(r, 0));
      shown[r] = {labelText(*cell, 1), labelText(*cell, 2)};
    }
    EXPECT_EQ(shown, expected);
  }
}

TEST(HighScoreScripts, OpenHighScoreSettingRunsToTheLeaderboardAndShowsItsTree) {
  ScoreService service("x:3|Ann,120|Bob,95|");
  AppTester app;
  app.launch();
  service.use();
  const auto run = app.runScript(
      "alert START\n"
      "wait 5.5\n"
      "open HighScoreSetting\n"
      "wait 0.5\n"
      "type Ann\n"
      "tap 155 251\n"
      "wait 0.5\n"
      "show alert\n"
      "show defaults\n"
      "alert OK\n"
      "wait 0.5\n"
      "show nav\n"
      "tap 95 90\n"
      "show tree\n"
      "wait 0.5\n"
      "show tree\n"
      "tap 50 38\n"
      "show nav\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.answers.size(), 6u);
  EXPECT_EQ(run.answers[0]["message"], kSuccess);
  EXPECT_EQ(run.answers[1], nlohmann::json({{"PLAYER_NAME", "Ann"}, {"PLAYER_SCORE", 0}, {"FIRST_TIME", true}}));
  EXPECT_EQ(run.answers[2]["barHidden"], true);
  const std::string fetching = run.answers[3].dump();
  EXPECT_NE(fetching.find("\"but_on_today.png\""), std::string::npos);
  EXPECT_NE(fetching.find("\"but_off_myscores.png\""), std::string::npos);
  EXPECT_NE(fetching.find("\"animating\":true"), std::string::npos) << fetching;
  const std::string shown = run.answers[4].dump();
  EXPECT_EQ(shown.find("\"animating\":true"), std::string::npos);
  for (const char* text : {"\"Ann\"", "\"120\"", "\"Bob\"", "\"95\"", "\"10\"", "\"Your rank is 3\"", "\"UITableViewCell\""}) {
    EXPECT_NE(shown.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(run.answers[5]["barHidden"], false);
  EXPECT_EQ(service.server.requests().size(), 2u);
}
