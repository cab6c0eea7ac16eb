#include "foundation/RunLoop.h"
#include <chrono>
#include "foundation/SteadyClock.h"
#include "foundation/VirtualClock.h"

RunLoop& RunLoop::main() {
  // Real time until a host or test says otherwise.
  static RunLoop loop;
  static const bool clocked = (loop.clock_ = std::make_shared<SteadyClock>(), true);
  (void)clocked;
  return loop;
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

std::shared_ptr<void> RunLoop::beginBackgroundWork() {
  {
    std::lock_guard lock(mutex_);
    ++backgroundWork_;
  }
  return std::shared_ptr<void>(nullptr, [this](void*) {
    std::lock_guard lock(mutex_);
    --backgroundWork_;
    wake_.notify_all();
  });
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
  return !batch.empty();
}

bool RunLoop::runOneDue(double limit) {
  Task task;
  {
    std::lock_guard lock(mutex_);
    if (tasks_.empty() || tasks_.begin()->first.deadline > limit) return false;
    auto it = tasks_.begin();
    if (auto* virtualClock = dynamic_cast<VirtualClock*>(clock_.get());
        virtualClock && it->first.deadline > virtualClock->now()) {
      virtualClock->setNow(it->first.deadline);
    }
    task = std::move(it->second);
    keys_.erase(it->first.seq);
    tasks_.erase(it);
  }
  task();
  return true;
}

void RunLoop::advance(double seconds) {
  auto* virtualClock = dynamic_cast<VirtualClock*>(clock_.get());
  const double target = now() + seconds;
  for (;;) {
    do {
      while (runPosted()) {
      }
      waitForBackgroundWork();
    } while (runPosted());
    if (!runOneDue(target)) break;
  }
  if (virtualClock && virtualClock->now() < target) virtualClock->setNow(target);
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
