#include "foundation/BackgroundJob.h"
#include <exception>
#include <system_error>
#include <thread>
#include "foundation/RunLoop.h"

namespace {
// The text of the exception being handled.
std::string whatIsThrown() {
  try {
    throw;
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "an unknown exception";
  }
}

// Hands what was thrown to `caught`; should that throw too (memory ran out again), the work ends
// with nothing to hand on.
void handOver(const std::function<void(BackgroundWork&, const std::string&)>& caught, BackgroundWork& work) noexcept {
  try {
    caught(work, whatIsThrown());
  } catch (...) {
  }
}
}  // namespace

void BackgroundJob::onThread(std::function<void(BackgroundWork&)> body,
                             std::function<void(BackgroundWork&, const std::string&)> caught) {
  auto work = RunLoop::main().beginBackgroundWork();
  try {
    std::thread([work, body = std::move(body), caught]() noexcept {
      try {
        body(*work);
      } catch (...) {
        handOver(caught, *work);
      }
    }).detach();
  } catch (...) {
    handOver(caught, *work);
  }
}
