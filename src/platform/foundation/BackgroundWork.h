// Work that runs on another thread for one launch (a download, a recording's file writes). It hands
// its results to the main run loop that began it, never to a later launch's, and learns when that
// launch ends so it can give up. The work counts as outstanding until the last copy of its handle goes.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class RunLoop;

class BackgroundWork {
 public:
  // What a run loop and the works it began share; the loop detaches itself when it goes.
  struct Channel {
    std::mutex mutex;
    RunLoop* loop = nullptr;
    std::atomic<bool> cancelled{false};
  };

  explicit BackgroundWork(std::shared_ptr<Channel> channel);
  ~BackgroundWork();
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  // Any thread: runs `task` on the launch's main loop; dropped once that launch is over.
  void post(std::function<void()> task);
  // True once the launch has ended (or is ending): stop as soon as possible.
  bool cancelled() const { return channel_->cancelled.load(); }

 private:
  std::shared_ptr<Channel> channel_;
};
