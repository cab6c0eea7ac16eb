#include "support/TestHttpServer.h"
#include <stdexcept>

std::string TestHttpServer::Recorded::header(const std::string& name) const {
  auto it = headers.find(name);
  return it == headers.end() ? std::string() : it->second;
}

TestHttpServer::TestHttpServer() {
  // Runs before the answer is written, so a client that has its answer finds the request recorded.
  server_.set_post_routing_handler([this](const httplib::Request& request, httplib::Response&) {
    std::lock_guard lock(mutex_);
    requests_.push_back({request.method, request.target, request.body, {request.headers.begin(), request.headers.end()}});
  });
}

TestHttpServer::~TestHttpServer() { stop(); }

void TestHttpServer::start() {
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("TestHttpServer: cannot bind 127.0.0.1");
  // The socket listens from here on: clients may connect before the thread starts accepting.
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // stop() only takes effect once the server runs.
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void TestHttpServer::stop() {
  if (!thread_.joinable()) return;
  server_.stop();
  thread_.join();
}

std::vector<TestHttpServer::Recorded> TestHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}
