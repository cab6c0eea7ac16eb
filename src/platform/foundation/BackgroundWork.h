// Work that runs on another thread for one launch (a download, a recording's file writes). It hands
// its results to the main run loop that began it, never to a later launch's, and learns when that
// launch ends so it can give up. The work counts as outstanding until the last copy of its handle goes.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class RunLoop;

class BackgroundWork {
 public:
  // What a run loop and the works it began share; the loop detaches itself when it goes.
  struct Channel {
    std::mutex mutex;
    RunLoop* loop = nullptr;
    std::atomic<bool> cancelled{false};
  };

  // `virtualStart`: the loop's time when the work began, under a clock that moves only when told.
  BackgroundWork(std::shared_ptr<Channel> channel, std::optional<double> virtualStart);
  ~BackgroundWork();
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  // Any thread: runs `task` on the launch's main loop; dropped once that launch is over. Under virtual
  // time it runs once the loop's clock has reached the virtual time the work has passed.
  void post(std::function<void()> task);
  // True once the launch has ended (or is ending): stop as soon as possible.
  bool cancelled() const { return channel_->cancelled.load(); }

  // Whether the launch's clock moves only when told: a wait then costs no more real time than it must,
  // and the time it stands for passes in the launch's time instead (passVirtualTime).
  bool inVirtualTime() const { return virtualStart_.has_value(); }
  // The work has waited `seconds` of the launch's time (a time-out that fell): what it posts from now
  // on runs that much later on the loop's clock.
  void passVirtualTime(double seconds);

 private:
  std::shared_ptr<Channel> channel_;
  const std::optional<double> virtualStart_;
  std::atomic<double> virtualPassed_{0};
};
