#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <functional>
#include "app/ScoreState.h"
#include "foundation/AppHome.h"
#include "foundation/Log.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "foundation/VirtualClock.h"
#include "scores/HighScores.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "ui/UIAlertView.h"

namespace {
using Tokens = HighScores::Tokens;

// A port that takes connections and never answers.
class SilentPort {
 public:
  SilentPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd_, 4);
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~SilentPort() { ::close(fd_); }
  std::string hostAndPort() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_;
  int port_;
};

// A port that nothing listens on: connections are refused.
std::string refusedHost() {
  TestHttpServer closed;
  closed.start();
  const std::string host = closed.hostAndPort();
  closed.stop();
  return host;
}

class HighScoresNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunLoop::main().reset(std::make_shared<VirtualClock>(0));
    AppHome::setUp(home.path());
    Settings::shared().load(std::nullopt);
    Log::setSink([this](const std::string& line) { console.push_back(line); });
    isWiFiEnable = true;
    rank = 0;
    dateType = 0;
    combinedScore = 0;
    name = std::nullopt;
  }
  void TearDown() override { Log::setSink(nullptr); }
  // Serves `reply` for both paths.
  void serve(const std::string& reply, int status = 200) {
    auto answer = [reply, status](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content(reply, "text/plain");
    };
    server.server().Get("/kvorraapp/highScore.php", answer);
    server.server().Post("/kvorraapp/submitscore.php", answer);
    server.start();
    Settings::shared().set("scores.host", server.hostAndPort());
  }
  static std::string alertTitle() {
    auto alerts = UIAlertView::visibleAlerts();
    return alerts.empty() ? "" : alerts.back()->title();
  }
  static NSUserDefaults& defaults() { return NSUserDefaults::standardUserDefaults(); }

  TempDir home;
  TestHttpServer server;
  std::vector<std::string> console;
};
}  // namespace

TEST_F(HighScoresNetworkTest, SubmissionPostsTheFormEncodedNameAndScoreInQueryAndBody) {
  serve("thanks");
  combinedScore = 1234;
  for (const std::string& player : std::vector<std::string>{"Ann", "Ann Lee", "a&b=c+d", "Zoë 日本%"}) {
    SCOPED_TRACE(player);
    name = player;
    EXPECT_TRUE(HighScores::setRemoteHighScores());
    const auto request = server.requests().back();
    EXPECT_EQ(request.method, "POST");
    const std::string path = std::string("/kvorraapp/submitscore.php?");
    ASSERT_EQ(request.target.rfind(path, 0), 0u);
    const std::string query = request.target.substr(path.size());
    EXPECT_EQ(query, request.body);
    for (const std::string& form : {query, request.body}) {
      httplib::Params fields;
      httplib::detail::parse_query_text(form, fields);
      EXPECT_EQ(fields, (httplib::Params{{"name", player}, {"score", "1234"}}));
      EXPECT_TRUE(std::all_of(form.begin(), form.end(), [](unsigned char c) { return c < 0x80 && c != ' '; }));
    }
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.header("Content-Length"), std::to_string(request.body.size()));
  }
  EXPECT_EQ(console.front(), "url string : http://" + server.hostAndPort() + "/kvorraapp/submitscore.php?name=Ann&score=1234");
  EXPECT_EQ(console[1], "thanks");
  EXPECT_TRUE(defaults().boolForKey("FIRST_TIME"));
  EXPECT_TRUE(isWiFiEnable);
  EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
}

TEST_F(HighScoresNetworkTest, AFailedSubmissionClosesTheGateAndShowsNothing) {
  name = "Ann";
  for (const std::string& host : {std::string(), refusedHost()}) {
    SCOPED_TRACE(host);
    Settings::shared().set("scores.host", host);
    isWiFiEnable = true;
    EXPECT_FALSE(HighScores::setRemoteHighScores());
    EXPECT_FALSE(isWiFiEnable);
    EXPECT_FALSE(defaults().objectForKey("FIRST_TIME"));
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
  }
  EXPECT_EQ(console.front(), "url string : (no score host is set)");
}

TEST_F(HighScoresNetworkTest, TheSubmissionsReplyIsLoggedOnOneLineEscapedAndCut) {
  const struct {
    const char* what;
    std::string reply;
    std::string logged;
  } cases[] = {
      {"control bytes and backslash", std::string("ok\0\n\r\tnext\\\x7f", 12), "ok\\x00\\x0a\\x0d\\x09next\\x5c\\x7f"},
      {"beyond ASCII", "Zo\u00eb", "Zo??"},
      {"1,000 characters", std::string(1000, 'a'), std::string(1000, 'a')},
      {"longer", std::string(999, 'a') + "\n" + std::string(100000, 'b'),
       std::string(999, 'a') + "\\x0a... (101000 bytes in all)"},
  };
  name = "Ann";
  std::string reply;
  server.server().Post(HighScores::kSubmitPath, [&reply](const httplib::Request&, httplib::Response& res) {
    res.set_content(reply, "text/plain");
  });
  server.start();
  Settings::shared().set("scores.host", server.hostAndPort());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reply = c.reply;
    console.clear();
    EXPECT_TRUE(HighScores::setRemoteHighScores());
    ASSERT_EQ(console.size(), 2u);
    EXPECT_EQ(console[1], c.logged);
  }
}

TEST_F(HighScoresNetworkTest, FetchesSendThePeriodAndTheLastSubmittedScore) {
  serve("x:7|A,120|B,95|");
  const Tokens list{"7", "A", "120", "B", "95", ""};
  // Before any submission: score 0 and no rank, whatever the reply says.
  dateType = 6;
  EXPECT_EQ(HighScores::getRemoteHighScores(), list);
  EXPECT_EQ(rank, -1);
  EXPECT_EQ(HighScores::getRemoteHighScoresForAll(), list);
  EXPECT_EQ(rank, -1);
  defaults().setIntegerForKey(4321, "PLAYER_SCORE");
  defaults().setBoolForKey(true, "FIRST_TIME");
  dateType = 30;
  EXPECT_EQ(HighScores::getRemoteHighScores(), list);
  EXPECT_EQ(rank, 7);
  rank = 0;
  EXPECT_EQ(HighScores::getRemoteHighScoresForAll(), list);
  EXPECT_EQ(rank, 7);

  std::vector<std::string> targets;
  for (const auto& request : server.requests()) {
    EXPECT_EQ(request.method, "GET");
    targets.push_back(request.target);
  }
  EXPECT_EQ(targets, (std::vector<std::string>{"/kvorraapp/highScore.php?type=6&score=0",
                                               "/kvorraapp/highScore.php?type=&score=0",
                                               "/kvorraapp/highScore.php?type=30&score=4321",
                                               "/kvorraapp/highScore.php?type=&score=4321"}));
  EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
}

TEST_F(HighScoresNetworkTest, RepliesAreReadByTheTokenRules) {
  struct Case {
    const char* what;
    std::string reply;
    bool firstTime;
    Tokens tokens;
    int rank;
    bool firstTimeAfter;
  };
  const std::vector<Case> cases{
      {"example", "x:7|A,120|B,95|", true, {"7", "A", "120", "B", "95", ""}, 7, true},
      {"example before a submission", "x:7|A,120|B,95|", false, {"7", "A", "120", "B", "95", ""}, -1, false},
      {"no separators", "nothing", true, {}, -1, false},
      {"empty", "", true, {}, -1, false},
      {"invalid UTF-8 reads as empty", "x:7|A\xff,1", true, {}, -1, false},
      {"empty tokens", ":|A", true, {"", "A"}, 0, true},
      {"leading integer with sign", "x:-12th|Zoë,3", true, {"-12th", "Zoë", "3"}, -12, true},
      {"blanks separate too", "x 5 Ann Lee,40", true, {"5", "Ann", "Lee", "40"}, 5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    defaults().removeObjectForKey("FIRST_TIME");
    rank = 99;
    EXPECT_EQ(HighScores::readReply(c.reply, c.firstTime), c.tokens);
    EXPECT_EQ(rank, c.rank);
    EXPECT_EQ(defaults().boolForKey("FIRST_TIME"), c.firstTimeAfter);
  }
  console.clear();
  HighScores::readReply("x:7|A", true);
  EXPECT_EQ(console, (std::vector<std::string>{"Xml data received   ->x:7|A", "Xml data received   ->x 7 A",
                                               "Xml data received   ->x 7 A", "0 ==== x", "1 ==== 7", "2 ==== A",
                                               "String =====7"}));
}

TEST_F(HighScoresNetworkTest, AClosedGateSendsNothing) {
  serve("x:7|A,120");
  isWiFiEnable = false;
  rank = 3;
  EXPECT_FALSE(HighScores::getRemoteHighScores());
  EXPECT_FALSE(HighScores::getRemoteHighScoresForAll());
  EXPECT_EQ(rank, 3);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
}

TEST_F(HighScoresNetworkTest, AFailedFetchShowsTheDialogAndLeavesNoRank) {
  // An HTTP error status still brings a reply: it is read like any other.
  serve("x:3|A,1", 500);
  defaults().setBoolForKey(true, "FIRST_TIME");
  EXPECT_EQ(HighScores::getRemoteHighScores(), (Tokens{"3", "A", "1"}));
  EXPECT_TRUE(UIAlertView::visibleAlerts().empty());

  TestHttpServer huge;
  huge.server().Get("/kvorraapp/highScore.php", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(HighScores::kMaxReplyBytes + 1, 'A'), "text/plain");
  });
  huge.start();
  for (const std::string& host : {std::string(), refusedHost(), huge.hostAndPort()}) {
    SCOPED_TRACE(host);
    Settings::shared().set("scores.host", host);
    isWiFiEnable = true;
    rank = 5;
    EXPECT_FALSE(HighScores::getRemoteHighScoresForAll());
    EXPECT_FALSE(isWiFiEnable);
    EXPECT_EQ(rank, -1);
    ASSERT_EQ(alertTitle(), "Network Connection Not Available");
    EXPECT_EQ(UIAlertView::visibleAlerts().back()->message(), "");
    EXPECT_EQ(UIAlertView::visibleAlerts().back()->buttonTitles(), std::vector<std::string>{"Ok"});
    UIAlertView::visibleAlerts().back()->dismissWithClickedButtonIndex(0, false);
  }
}

TEST_F(HighScoresNetworkTest, AServerThatNeverAnswersTimesOutInVirtualTime) {
  SilentPort silent;
  Settings::shared().set("scores.host", silent.hostAndPort());
  struct Case {
    const char* what;
    std::function<bool()> request;
    double timeout;
    std::string dialog;
  };
  const std::string dialog = "Network Connection Not Available";
  const std::vector<Case> cases{
      {"period list", [] { return HighScores::getRemoteHighScores().has_value(); }, 30, dialog},
      {"all-time list: the platform's default", [] { return HighScores::getRemoteHighScoresForAll().has_value(); }, 60,
       dialog},
      {"submission: its caller shows the dialog", [] { return HighScores::setRemoteHighScores(); }, 30, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    isWiFiEnable = true;
    const double before = RunLoop::main().now();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(c.request());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_DOUBLE_EQ(RunLoop::main().now() - before, c.timeout);
    EXPECT_FALSE(isWiFiEnable);
    EXPECT_EQ(alertTitle(), c.dialog);
    for (const auto& alert : UIAlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
  }
}

TEST_F(HighScoresNetworkTest, ARedirectedSubmissionFailsAndTheOtherHostHearsNothing) {
  TestHttpServer other;
  other.server().Get(HighScores::kSubmitPath, [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
  other.server().Post(HighScores::kSubmitPath, [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
  other.start();
  server.server().Post(HighScores::kSubmitPath, [&other](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(other.url(HighScores::kSubmitPath));
  });
  server.start();
  Settings::shared().set("scores.host", server.hostAndPort());
  name = "Ann";
  EXPECT_FALSE(HighScores::setRemoteHighScores());
  EXPECT_FALSE(isWiFiEnable);
  EXPECT_FALSE(defaults().objectForKey("FIRST_TIME"));
  EXPECT_TRUE(other.requests().empty());
}
