#include "support/TestAdServer.h"
#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

TestAdServer::TestAdServer() {
  http_.server().Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    Answer found{404, ""};
    {
      std::lock_guard lock(mutex_);
      if (auto it = answers_.find(request.path); it != answers_.end()) found = it->second;
    }
    if (found.delay > 0) std::this_thread::sleep_for(std::chrono::duration<double>(found.delay));
    response.status = found.status;
    response.set_content(found.body, found.contentType);
  });
  http_.start();
}

void TestAdServer::answer(const std::string& path, Answer answer) {
  std::lock_guard lock(mutex_);
  answers_[path] = std::move(answer);
}

std::vector<std::string> TestAdServer::requests(const std::string& path) const {
  std::vector<std::string> targets;
  for (const auto& request : http_.requests()) {
    if (request.target.substr(0, request.target.find('?')) == path) targets.push_back(request.target);
  }
  return targets;
}

std::string TestAdServer::textAd(const std::string& headline, const std::string& clickUrl) {
  return nlohmann::json{{"ad",
                         {{"kind", "text"},
                          {"headline", headline},
                          {"line", "Two for one until midnight"},
                          {"displayUrl", "ads.example"},
                          {"clickUrl", clickUrl}}}}
      .dump();
}

std::string TestAdServer::imageAd(const std::string& picture, const std::string& clickUrl) const {
  return nlohmann::json{{"ad", {{"kind", "image"}, {"imageUrl", url(picture)}, {"clickUrl", clickUrl}}}}.dump();
}
