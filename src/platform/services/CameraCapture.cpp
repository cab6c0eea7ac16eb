#include "services/CameraCapture.h"
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include "foundation/NSTimer.h"
#include "foundation/RunLoop.h"
#include "services/VideoCaptureSource.h"

// What the main thread and the capture thread share; it outlives whichever ends first.
struct CameraCapture::Shared {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::shared_ptr<BackgroundWork>> requests;  // one per frame asked for
  bool stopped = false;
  bool inFlight = false;  // a frame is being read; no second request until it is back
  bool ended = false;     // the thread has ended: nothing reads requests any more
  std::unique_ptr<VideoCaptureSource::Capture> capture;
  FrameHandler onFrame;
  FailureHandler onFailure;
};

namespace {
void captureThread(std::shared_ptr<CameraCapture::Shared> shared, std::shared_ptr<VideoCaptureSource> source);
}

CameraCapture::CameraCapture(std::shared_ptr<VideoCaptureSource> source, FrameHandler onFrame, FailureHandler onFailure)
    : shared_(std::make_shared<Shared>()) {
  shared_->onFrame = std::move(onFrame);
  shared_->onFailure = std::move(onFailure);
  std::thread(captureThread, shared_, std::move(source)).detach();
  requestFrame();
  timer_ = NSTimer::scheduledTimerWithTimeInterval(kFrameInterval, true, [this](NSTimer&) { requestFrame(); });
}

CameraCapture::~CameraCapture() { stop(); }

void CameraCapture::requestFrame() {
  std::lock_guard lock(shared_->mutex);
  if (shared_->stopped || shared_->ended || shared_->inFlight) return;
  shared_->inFlight = true;
  shared_->requests.push_back(RunLoop::main().beginBackgroundWork());
  shared_->wake.notify_all();
}

void CameraCapture::stop() {
  if (timer_) timer_->invalidate();
  timer_.reset();
  std::deque<std::shared_ptr<BackgroundWork>> dropped;
  std::lock_guard lock(shared_->mutex);
  if (shared_->stopped) return;
  shared_->stopped = true;
  shared_->onFrame = nullptr;
  shared_->onFailure = nullptr;
  if (shared_->capture) shared_->capture->cancel();
  dropped.swap(shared_->requests);
  shared_->wake.notify_all();
}

namespace {
// Runs the handler on the main thread unless the capture has been stopped meanwhile.
template <class Call>
void deliver(const std::shared_ptr<BackgroundWork>& work, const std::shared_ptr<CameraCapture::Shared>& shared, Call call) {
  work->post([shared, call] {
    std::unique_lock lock(shared->mutex);
    if (shared->stopped) return;
    shared->inFlight = false;
    lock.unlock();
    call(*shared);
  });
}

void captureThread(std::shared_ptr<CameraCapture::Shared> shared, std::shared_ptr<VideoCaptureSource> source) {
  bool started = false;
  for (;;) {
    std::shared_ptr<BackgroundWork> work;
    {
      std::unique_lock lock(shared->mutex);
      shared->wake.wait(lock, [&] { return shared->stopped || !shared->requests.empty(); });
      if (shared->stopped) break;
      work = std::move(shared->requests.front());
      shared->requests.pop_front();
    }
    std::string error;
    if (!started) {
      // Opened here: a camera can take its time to start.
      auto capture = source->startCapture(error);
      std::lock_guard lock(shared->mutex);
      if (capture) shared->capture = std::move(capture);
      started = true;
    }
    VideoCaptureSource::Capture* capture = nullptr;
    {
      std::lock_guard lock(shared->mutex);
      capture = shared->capture.get();
    }
    std::shared_ptr<UIImage> frame = capture ? capture->read(error) : nullptr;
    if (work->cancelled()) break;
    if (!frame) {
      deliver(work, shared, [error](CameraCapture::Shared& s) {
        // A copy: the handler may stop the capture, which drops the handlers.
        if (auto handler = s.onFailure) handler(error);
      });
      break;
    }
    deliver(work, shared, [frame](CameraCapture::Shared& s) {
      if (auto handler = s.onFrame) handler(frame);
    });
  }
  // The capture closes here, on its own thread, after its last read.
  std::unique_ptr<VideoCaptureSource::Capture> capture;
  std::deque<std::shared_ptr<BackgroundWork>> dropped;
  std::lock_guard lock(shared->mutex);
  shared->ended = true;
  capture.swap(shared->capture);
  dropped.swap(shared->requests);
}
}  // namespace
