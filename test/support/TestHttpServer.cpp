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

void TestHttpServer::neverAnswer(const std::string& path) {
  auto hold = [this](const httplib::Request&, httplib::Response&) {
    std::unique_lock lock(mutex_);
    stopping_.wait(lock, [this] { return stopped_; });
  };
  server_.Get(path, hold);
  server_.Post(path, hold);
}

void TestHttpServer::answerEndlessly(const std::string& path, std::size_t blockBytes) {
  auto stream = [this, blockBytes](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [this, block = std::string(blockBytes, 'x')](std::size_t, httplib::DataSink& sink) {
      streamed_ += block.size();
      return sink.write(block.data(), block.size());
    });
  };
  server_.Get(path, stream);
  server_.Post(path, stream);
}

void TestHttpServer::stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  stopping_.notify_all();
  if (!thread_.joinable()) return;
  server_.stop();
  thread_.join();
}

std::vector<TestHttpServer::Recorded> TestHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}
