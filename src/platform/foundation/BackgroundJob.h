// The one way the platform runs work off the main thread and comes back: a job of this launch on a
// thread of its own, its results handed to the launch's main loop. Nothing the job throws leaves its
// thread (an exception there would end the program): it becomes the job's failure.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include "foundation/BackgroundWork.h"

class BackgroundJob {
 public:
  template <class Result>
  using Hand = std::function<void(Result)>;
  template <class Result>
  using Done = std::function<void(const Result&)>;
  template <class Result>
  using Failed = std::function<Result(const std::string& what)>;

  // Runs `job(work, hand)` on a new thread; each `hand(result)` runs `done(result)` on the main loop of
  // this launch (never a later one's). Whatever the job throws ends it as `hand(failed(what))` would.
  template <class Result>
  static void start(std::function<void(BackgroundWork&, const Hand<Result>&)> job, Done<Result> done,
                    Failed<Result> failed) {
    auto deliver = [done = std::move(done)](BackgroundWork& work, Result result) {
      work.post([done, result = std::make_shared<const Result>(std::move(result))] { done(*result); });
    };
    onThread([job = std::move(job), deliver](
                 BackgroundWork& work) { job(work, [&work, &deliver](Result result) { deliver(work, std::move(result)); }); },
             [deliver, failed = std::move(failed)](BackgroundWork& work, const std::string& what) {
               deliver(work, failed(what));
             });
  }

  // The same for a job with one result.
  template <class Result>
  static void run(std::function<Result(BackgroundWork&)> job, Done<Result> done, Failed<Result> failed) {
    start<Result>([job = std::move(job)](BackgroundWork& work, const Hand<Result>& hand) { hand(job(work)); },
                  std::move(done), std::move(failed));
  }

 private:
  // Runs `body` on a new thread as work of this launch; an exception it lets out (or a thread that
  // cannot start) is handed to `caught` with its text.
  static void onThread(std::function<void(BackgroundWork&)> body,
                       std::function<void(BackgroundWork&, const std::string&)> caught);
};
