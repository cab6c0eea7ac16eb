#include "foundation/BackgroundWork.h"
#include "foundation/RunLoop.h"

BackgroundWork::BackgroundWork(std::shared_ptr<Channel> channel, std::optional<double> virtualStart)
    : channel_(std::move(channel)), virtualStart_(virtualStart) {}

BackgroundWork::~BackgroundWork() {
  std::lock_guard lock(channel_->mutex);
  if (channel_->loop) channel_->loop->backgroundWorkEnded();
}

void BackgroundWork::passVirtualTime(double seconds) {
  if (!inVirtualTime()) return;
  double passed = virtualPassed_.load();
  while (!virtualPassed_.compare_exchange_weak(passed, passed + seconds)) {
  }
}

void BackgroundWork::post(std::function<void()> task) {
  std::lock_guard lock(channel_->mutex);
  if (!channel_->loop || channel_->cancelled) return;
  const double passed = virtualPassed_.load();
  if (passed <= 0) return channel_->loop->post(std::move(task));
  // Scheduled from the main thread, which owns the loop's deadlines.
  RunLoop* loop = channel_->loop;
  loop->post([loop, due = *virtualStart_ + passed, task = std::move(task)]() mutable {
    loop->schedule(due - loop->now(), std::move(task));
  });
}
