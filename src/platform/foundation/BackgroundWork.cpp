#include "foundation/BackgroundWork.h"
#include "foundation/RunLoop.h"

BackgroundWork::BackgroundWork(std::shared_ptr<Channel> channel) : channel_(std::move(channel)) {}

BackgroundWork::~BackgroundWork() {
  std::lock_guard lock(channel_->mutex);
  if (channel_->loop) channel_->loop->backgroundWorkEnded();
}

void BackgroundWork::post(std::function<void()> task) {
  std::lock_guard lock(channel_->mutex);
  if (channel_->loop && !channel_->cancelled) channel_->loop->post(std::move(task));
}
