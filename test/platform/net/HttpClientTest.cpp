#include "net/HttpClient.h"
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <optional>
#include <thread>
#include "foundation/NSTimer.h"
#include "foundation/RunLoop.h"
#include "foundation/SteadyClock.h"
#include "foundation/VirtualClock.h"
#include "support/TestHttpServer.h"

namespace {
using Wall = std::chrono::steady_clock;

double secondsSince(Wall::time_point start) {
  return std::chrono::duration<double>(Wall::now() - start).count();
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunLoop::main().reset(std::make_shared<VirtualClock>(0));
    auto& s = server.server();
    s.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi there", "text/plain"); });
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    s.Get("/to-hello", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    s.Post("/to-echo", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/echo", 307); });
    // Says 3 GB are coming, then sends nothing until the test ends.
    s.Get("/huge-length", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(3ull << 30, "text/plain", [this](std::size_t, std::size_t, httplib::DataSink&) {
        waitForRelease();
        return false;
      });
    });
    server.answerEndlessly("/endless");
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      waitForRelease();
      res.set_content("late", "text/plain");
    });
    server.start();
  }
  void TearDown() override {
    {
      std::lock_guard lock(gateMutex);
      released = true;
    }
    gate.notify_all();
    RunLoop::main().setWaitsForBackgroundWork(true);
  }

  void waitForRelease() {
    std::unique_lock lock(gateMutex);
    gate.wait_for(lock, std::chrono::seconds(10), [this] { return released; });
  }

  std::mutex gateMutex;
  std::condition_variable gate;
  bool released = false;
  TestHttpServer server;
};
}  // namespace

TEST_F(HttpClientTest, SynchronousRequestsReportStatusAndBody) {
  struct Case {
    const char* name;
    HttpClient::Result result;
    bool ok;
    long status;
    std::string body;
  };
  const Case cases[] = {
      {"get", HttpClient::get(server.url("/hello"), 5), true, 200, "hi there"},
      {"post", HttpClient::post(server.url("/echo"), "a=1&b=2", "application/x-www-form-urlencoded", 5), true, 200,
       "application/x-www-form-urlencoded|a=1&b=2"},
      {"404 keeps its body", HttpClient::get(server.url("/missing"), 5), false, 404, "no such page"},
      {"redirect to file: refused", HttpClient::get(server.url("/to-file"), 5), false, 0, ""},
      {"file: refused", HttpClient::get("file:///etc/passwd", 5), false, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.result.ok, c.ok);
    EXPECT_EQ(c.result.status, c.status);
    EXPECT_EQ(c.result.body, c.body);
    EXPECT_EQ(c.result.error.empty(), c.ok);
  }
}

TEST_F(HttpClientTest, SlowServerFailsWithinTheTimeOut) {
  const auto start = Wall::now();
  const auto result = HttpClient::get(server.url("/slow"), 0.3);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.status, 0);
  EXPECT_FALSE(result.error.empty());
  EXPECT_LT(secondsSince(start), 3.0);
}

TEST_F(HttpClientTest, UnreachablePortFailsFast) {
  TestHttpServer closed;
  closed.start();
  const std::string url = closed.url("/hello");
  closed.stop();
  const auto start = Wall::now();
  const auto result = HttpClient::get(url, 20);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.status, 0);
  EXPECT_LT(secondsSince(start), 5.0);
}

TEST_F(HttpClientTest, AsyncCompletionArrivesOnTheMainLoopInVirtualTime) {
  std::optional<HttpClient::Result> answer;
  std::thread::id answeredOn;
  HttpClient::Request request;
  request.url = server.url("/hello");
  request.timeout = 5;
  HttpClient::sendAsync(request, [&](const HttpClient::Result& r) {
    answer = r;
    answeredOn = std::this_thread::get_id();
  });
  EXPECT_FALSE(answer);  // returned at once
  RunLoop::main().advance(0);  // waits for the request, then runs its completion
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->ok);
  EXPECT_EQ(answer->body, "hi there");
  EXPECT_EQ(answeredOn, std::this_thread::get_id());
}

TEST_F(HttpClientTest, AsyncRequestInFlightNeverBlocksTheMainLoop) {
  auto& loop = RunLoop::main();
  loop.reset(std::make_shared<SteadyClock>());
  loop.setWaitsForBackgroundWork(false);
  int ticks = 0;
  int ticksAtAnswer = -1;
  std::optional<HttpClient::Result> answer;
  auto timer = NSTimer::scheduledTimerWithTimeInterval(0.02, true, [&](NSTimer&) { ++ticks; });
  HttpClient::Request request;
  request.url = server.url("/slow");
  request.timeout = 0.5;
  HttpClient::sendAsync(request, [&](const HttpClient::Result& r) {
    answer = r;
    ticksAtAnswer = ticks;
  });
  const auto start = Wall::now();
  while (!answer && secondsSince(start) < 5) loop.waitAndRun(0.02);
  timer->invalidate();
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->ok);
  EXPECT_GE(ticksAtAnswer, 5);  // timers kept firing while the request waited
}

TEST(HttpClientEscape, EncodesEverythingButUnreservedCharacters) {
  EXPECT_EQ(HttpClient::escape("Az09-._~"), "Az09-._~");
  EXPECT_EQ(HttpClient::escape("a b&c=d/+%\xC3\xA9"), "a%20b%26c%3Dd%2F%2B%25%C3%A9");
}

TEST_F(HttpClientTest, ABodyOverItsLimitFailsTheExchange) {
  HttpClient::Request request;
  request.url = server.url("/hello");
  request.timeout = 5;
  for (std::size_t limit : {8u, 7u}) {
    request.maxBodyBytes = limit;
    const auto result = HttpClient::send(request);
    EXPECT_EQ(result.ok, limit == 8) << limit;
    EXPECT_EQ(result.body, limit == 8 ? "hi there" : "") << limit;
    EXPECT_EQ(result.error, limit == 8 ? "" : "reply body over 7 bytes") << limit;
  }
}

TEST_F(HttpClientTest, EveryBodyHasALimitCheckedByItsLengthAndWhileItStreams) {
  // Neither names a limit: the default one holds. The declared length is refused before any body
  // comes (the server sends none), not by waiting for the time-out.
  for (const char* path : {"/huge-length", "/endless"}) {
    SCOPED_TRACE(path);
    const auto result = HttpClient::get(server.url(path), 5);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failure, HttpClient::Failure::TooLarge);
    EXPECT_EQ(result.error, "reply body over 1048576 bytes");
    EXPECT_EQ(result.body, "");
  }
}

TEST_F(HttpClientTest, PostsFollowNoRedirectAndGetsFollowOnlyWhenAllowed) {
  HttpClient::Request post;
  post.method = HttpClient::Method::Post;
  post.url = server.url("/to-echo");
  post.body = "a=1";
  post.timeout = 5;
  HttpClient::Request get;
  get.url = server.url("/to-hello");
  get.timeout = 5;
  HttpClient::Request held = get;
  held.followRedirects = false;
  const struct {
    const char* name;
    HttpClient::Request request;
    long status;
    HttpClient::Failure failure;
    std::string location;
  } cases[] = {
      {"post", post, 307, HttpClient::Failure::Redirected, "/echo"},
      {"get", get, 200, HttpClient::Failure::None, ""},
      {"get told not to follow", held, 302, HttpClient::Failure::Redirected, "/hello"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = HttpClient::send(c.request);
    EXPECT_EQ(result.ok, c.status == 200);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.failure, c.failure);
    EXPECT_EQ(result.location, c.location.empty() ? "" : server.url(c.location));
  }
  for (const auto& request : server.requests()) EXPECT_NE(request.target, "/echo");
}

TEST_F(HttpClientTest, UnderVirtualTimeAThreadWaitsAtMostTwoSecondsAndItsTimeOutPassesInVirtualTime) {
  std::optional<double> answeredAt;
  HttpClient::Request request;
  request.url = server.url("/slow");
  request.timeout = 15;
  RunLoop::main().advance(3);
  HttpClient::sendAsync(request, [&](const HttpClient::Result& r) {
    EXPECT_EQ(r.failure, HttpClient::Failure::TimedOut);
    EXPECT_EQ(r.error, "no answer within 15 s");  // whatever real time it took
    answeredAt = RunLoop::main().now();
  });
  const auto start = Wall::now();
  RunLoop::main().advance(14.9);
  EXPECT_FALSE(answeredAt);
  RunLoop::main().advance(0.2);
  EXPECT_EQ(answeredAt, 18.0);
  EXPECT_LT(secondsSince(start), 5.0);  // 2 s of real waiting, not 15
}

namespace {
// Fetches an endless body with no limit of its own under an address-space limit 256 MB above what
// the process uses: true when the request fails.
bool fetchUnderAMemoryLimitFails() {
  TestHttpServer server;
  server.answerEndlessly("/endless", 1 << 20);
  server.start();
  std::ifstream status("/proc/self/status");
  rlim_t used = 0;
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmSize:", 0) == 0) used = std::stoull(line.substr(7)) * 1024;
  }
  const rlimit limit{used + (256u << 20), used + (256u << 20)};
  setrlimit(RLIMIT_AS, &limit);
  HttpClient::Request request;
  request.url = server.url("/endless");
  request.timeout = 30;
  request.maxBodyBytes = std::size_t(3) << 30;
  const auto result = HttpClient::send(request);
  std::fprintf(stderr, "%s\n", result.error.c_str());
  return !result.ok && result.failure != HttpClient::Failure::None;
}
}  // namespace

// A reply larger than the memory left fails the request; it once ended the program (std::bad_alloc
// thrown through curl). Run in a process of its own.
TEST(HttpClientDeathTest, RunningOutOfMemoryForABodyFailsTheRequest) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::_Exit(fetchUnderAMemoryLimitFails() ? 0 : 1), ::testing::ExitedWithCode(0), "[Oo]ut of memory");
}
