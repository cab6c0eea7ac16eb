#include "foundation/URLOpener.h"
#include <gtest/gtest.h>
#include <chrono>
#include <string>
#include <vector>
#include "harness/AppTester.h"
#include "support/FakeXdgOpen.h"
#include "ui/UIApplication.h"

namespace {
class URLOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    URLOpener::setHandler([this](const std::string& url) {
      opened.push_back(url);
      return answer;
    });
  }

  std::vector<std::string> opened;
  bool answer = true;
};
}  // namespace

TEST_F(URLOpenerTest, HandsOnlyWebAndMailLinksToTheDesktop) {
  const struct {
    std::string url;
    bool accepted;
  } cases[] = {
      {"http://example.org/iApps/Default.htm", true},
      {"HTTPS://example.org/app", true},
      {"mailto:a@b.c?subject=Hi%20there&body=", true},
      {"MailTo:friend@example.org", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"-h", false},
      {"--help", false},
      {"", false},
      {"example.org", false},
      {"://example.org", false},
      {"http://example.org/a b", false},
      {"http://example.org/\n--version", false},
      {"xhttp://example.org", false},
      {"http://example.org/\u202Egpj.exe", false},
      {"https://exa\u200Bmple.org", false},
      {"https://example.org/\uFEFF", false},
      {"https://example.org/caf\u00E9", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    opened.clear();
    EXPECT_EQ(URLOpener::open(c.url), c.accepted);
    EXPECT_EQ(opened, c.accepted ? std::vector<std::string>{c.url} : std::vector<std::string>{});
  }
}

TEST_F(URLOpenerTest, ReportsTheDesktopRefusing) {
  answer = false;
  EXPECT_FALSE(URLOpener::open("https://example.org"));
  EXPECT_EQ(opened.size(), 1u);
}

TEST(URLOpenerInASession, RecordsTheLinksAndCanBeToldToRefuse) {
  AppTester app;
  app.launch();
  EXPECT_TRUE(UIApplication::sharedApplication().openURL("mailto:a@b.c?subject=Hi"));
  app.setURLOpenerRefuses(true);
  EXPECT_FALSE(UIApplication::sharedApplication().openURL("https://example.org/store"));
  EXPECT_FALSE(UIApplication::sharedApplication().openURL("file:///etc/passwd"));  // never handed on
  EXPECT_EQ(app.openedURLs(), (std::vector<std::string>{"mailto:a@b.c?subject=Hi", "https://example.org/store"}));
  app.relaunch();  // the record is the session's, across launches
  EXPECT_EQ(app.openedURLs().size(), 2u);
}

// xdg-open's exit status is the desktop's answer; one still running after a few seconds has started the
// handler (a browser kept in the foreground).
TEST(URLOpenerOnTheDesktop, AnswersWithXdgOpensExitStatus) {
  const struct {
    const char* body;
    bool opened;
  } cases[] = {{"exit 0", true}, {"exit 3", false}, {"exit 4", false}, {"kill -9 $$", false}, {"sleep 5", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    FakeXdgOpen xdgOpen(c.body);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(URLOpener::open("mailto:a@b.c?subject=Hi"), c.opened);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
}
