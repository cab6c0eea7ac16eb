// A loopback ad server for the advertising clients' tests: answers each path with what the test set
// (status, body, a delay), serves pictures, and counts what was asked.
#pragma once
#include <map>
#include <mutex>
#include <string>
#include "support/TestHttpServer.h"

class TestAdServer {
 public:
  struct Answer {
    int status = 200;
    std::string body;
    double delay = 0;  // seconds of real time before answering
    std::string contentType = "application/json";
  };

  TestAdServer();

  // From now on, GET `path` (without its query) gets `answer`; unknown paths get 404.
  void answer(const std::string& path, Answer answer);
  void answer(const std::string& path, const std::string& json) { answer(path, Answer{200, json}); }
  // The requests for `path` so far, their targets with the query.
  std::vector<std::string> requests(const std::string& path) const;
  std::string host() const { return http_.hostAndPort(); }
  std::string url(const std::string& path) const { return http_.url(path); }

  // An ad reply with a text ad, and one with an image ad whose picture this server serves at `picture`.
  static std::string textAd(const std::string& headline, const std::string& clickUrl = "https://ads.example/click");
  std::string imageAd(const std::string& picture, const std::string& clickUrl = "https://ads.example/click") const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Answer> answers_;
  TestHttpServer http_;
};
