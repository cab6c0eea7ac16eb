// A real HTTP server for tests: cpp-httplib on 127.0.0.1 with a port the system picks. Register
// handlers through server() before start(); every request that got an answer is recorded.
#pragma once
#include <httplib.h>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TestHttpServer {
 public:
  struct Recorded {
    std::string method;
    std::string target;  // path and query, as sent
    std::string body;
    std::multimap<std::string, std::string, httplib::detail::ci> headers;
    std::string header(const std::string& name) const;
  };

  TestHttpServer();
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  httplib::Server& server() { return server_; }
  // Before start(): takes GET and POST requests for `path` and answers none until the server stops.
  void neverAnswer(const std::string& path);
  // Before start(): answers GET and POST requests for `path` with a body without a length and
  // without end, in blocks of `blockBytes`; streamed() counts the bytes handed to the connections.
  void answerEndlessly(const std::string& path, std::size_t blockBytes = 64 << 10);
  std::size_t streamed() const { return streamed_; }
  // Binds to a free port and serves on a thread of its own until stop() or destruction.
  void start();
  void stop();

  int port() const { return port_; }
  std::string hostAndPort() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string url(const std::string& path) const { return "http://" + hostAndPort() + path; }
  std::vector<Recorded> requests() const;

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  mutable std::mutex mutex_;
  std::vector<Recorded> requests_;
  std::condition_variable stopping_;
  bool stopped_ = false;
  std::atomic<std::size_t> streamed_{0};
};
