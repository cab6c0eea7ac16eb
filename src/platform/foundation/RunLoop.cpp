#include "foundation/RunLoop.h"
#include <chrono>
#include "foundation/LaunchContext.h"
#include "foundation/SteadyClock.h"

RunLoop& RunLoop::main() { return LaunchContext::current().part<RunLoop>(); }

RunLoop::RunLoop() : clock_(std::make_shared<SteadyClock>()), channel_(std::make_shared<BackgroundWork::Channel>()) {
  channel_->loop = this;
}

RunLoop::~RunLoop() {
  // Work still running on its thread finds no loop to post to.
  std::lock_guard lock(channel_->mutex);
  channel_->cancelled = true;
  channel_->loop = nullptr;
}

void RunLoop::reset(std::shared_ptr<Clock> clock) {
  std::map<Key, Task> dropped;
  std::vector<Task> droppedPosts;
  {
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
    dropped.swap(tasks_);
    droppedPosts.swap(posted_);
    keys_.clear();
  }
  // The dropped tasks may own objects whose destructors schedule again: let them go unlocked.
}

RunLoop::TaskId RunLoop::schedule(double delay, Task task) {
  std::lock_guard lock(mutex_);
  if (delay < 0) delay = 0;
  Key key{clock_->now() + delay, nextSeq_++};
  tasks_.emplace(key, std::move(task));
  keys_.emplace(key.seq, key);
  wake_.notify_all();
  return key.seq;
}

void RunLoop::cancel(TaskId id) {
  Task dropped;
  std::lock_guard lock(mutex_);
  auto it = keys_.find(id);
  if (it == keys_.end()) return;
  auto task = tasks_.find(it->second);
  dropped = std::move(task->second);
  tasks_.erase(task);
  keys_.erase(it);
}

void RunLoop::post(Task task) {
  std::lock_guard lock(mutex_);
  posted_.push_back(std::move(task));
  wake_.notify_all();
}

std::shared_ptr<BackgroundWork> RunLoop::beginBackgroundWork() {
  {
    std::lock_guard lock(mutex_);
    ++backgroundWork_;
  }
  const auto virtualStart = clock_->movesByItself() ? std::nullopt : std::optional<double>(clock_->now());
  return std::make_shared<BackgroundWork>(channel_, virtualStart);
}

void RunLoop::backgroundWorkEnded() {
  std::lock_guard lock(mutex_);
  --backgroundWork_;
  wake_.notify_all();
}

bool RunLoop::endBackgroundWork(double limit) {
  channel_->cancelled = true;
  std::unique_lock lock(mutex_);
  const bool ended = wake_.wait_for(lock, std::chrono::duration<double>(limit), [this] { return backgroundWork_ == 0; });
  std::vector<Task> dropped;
  dropped.swap(posted_);
  lock.unlock();
  return ended;
}

void RunLoop::waitForBackgroundWork() {
  if (!waitsForBackground_) return;
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [this] { return backgroundWork_ == 0 || !posted_.empty(); });
}

bool RunLoop::runPosted() {
  std::vector<Task> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(posted_);
  }
  for (auto& task : batch) task();
  tasksRun_ += batch.size();
  return !batch.empty();
}

bool RunLoop::runOneDue(double limit) {
  Task task;
  {
    std::lock_guard lock(mutex_);
    if (tasks_.empty() || tasks_.begin()->first.deadline > limit) return false;
    auto it = tasks_.begin();
    clock_->stepTo(it->first.deadline);
    task = std::move(it->second);
    keys_.erase(it->first.seq);
    tasks_.erase(it);
  }
  ++tasksRun_;
  task();
  return true;
}

void RunLoop::advance(double seconds) {
  const double target = now() + seconds;
  for (;;) {
    do {
      while (runPosted()) {
      }
      waitForBackgroundWork();
    } while (runPosted());
    if (!runOneDue(target)) break;
  }
  clock_->stepTo(target);
  while (runPosted()) {
  }
}

void RunLoop::runDue() {
  runPosted();
  const double limit = now();
  while (runOneDue(limit)) runPosted();
}

void RunLoop::waitAndRun(double maxWait) {
  {
    std::unique_lock lock(mutex_);
    double wait = maxWait;
    if (!tasks_.empty()) wait = std::min(wait, tasks_.begin()->first.deadline - clock_->now());
    if (wait > 0 && posted_.empty()) {
      wake_.wait_for(lock, std::chrono::duration<double>(wait), [this] { return !posted_.empty(); });
    }
  }
  runDue();
}

std::size_t RunLoop::pendingTaskCount() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}
