// The main run loop: timers, delayed calls, frames and work posted from other threads all run here,
// on the main thread, in deadline order. Its clock is real in the desktop host and virtual in tests.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>
#include "foundation/BackgroundWork.h"
#include "foundation/Clock.h"

class RunLoop {
 public:
  using Task = std::function<void()>;
  using TaskId = std::uint64_t;

  // The current launch's loop (real time until a host or test gives it another clock).
  static RunLoop& main();

  RunLoop();
  ~RunLoop();
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  // Replaces the clock and drops every pending task.
  void reset(std::shared_ptr<Clock> clock);
  Clock& clock() const { return *clock_; }
  double now() const { return clock_->now(); }

  // Main thread: runs `task` `delay` seconds from now (ties run in the order they were scheduled).
  TaskId schedule(double delay, Task task);
  void cancel(TaskId id);
  // Any thread: runs `task` on the main thread at the loop's next turn.
  void post(Task task);

  // Work running on another thread that will post its result back through the handle. While any is
  // outstanding, a virtual run loop waits for it (in real time) before moving its clock, so that
  // network answers arrive at the same virtual moment in every run.
  std::shared_ptr<BackgroundWork> beginBackgroundWork();
  void setWaitsForBackgroundWork(bool waits) { waitsForBackground_ = waits; }
  // The launch ends: tells every outstanding work to give up, waits for it up to `limit` seconds of
  // real time, and from then on drops whatever it posts. True when all of it ended in time.
  bool endBackgroundWork(double limit);

  // Virtual time: runs everything due within the next `seconds`, moving the clock to each deadline.
  void advance(double seconds);
  // Runs posted work and whatever is due now, without moving the clock.
  void runDue();
  // Real time: waits until the next deadline, a post, or `maxWait` seconds, then runs what is due.
  void waitAndRun(double maxWait);

  std::size_t pendingTaskCount() const;
  // Timers, delayed calls and posts run so far: what a host asks to know whether anything happened.
  std::uint64_t tasksRun() const { return tasksRun_; }

 private:
  struct Key {
    double deadline;
    std::uint64_t seq;
    bool operator<(const Key& o) const { return deadline != o.deadline ? deadline < o.deadline : seq < o.seq; }
  };
  bool runPosted();
  bool runOneDue(double limit);
  void waitForBackgroundWork();
  friend class BackgroundWork;
  void backgroundWorkEnded();

  std::shared_ptr<Clock> clock_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::map<Key, Task> tasks_;
  std::unordered_map<TaskId, Key> keys_;
  std::vector<Task> posted_;
  std::uint64_t nextSeq_ = 1;
  int backgroundWork_ = 0;
  bool waitsForBackground_ = true;
  std::uint64_t tasksRun_ = 0;
  std::shared_ptr<BackgroundWork::Channel> channel_;
};
